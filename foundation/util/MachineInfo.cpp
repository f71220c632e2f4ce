/*
 * Asks the system for the host name and the login name.
 */
#include "MachineInfo.h"

#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

QString GetComputerNameText()
{
    return QSysInfo::machineHostName().left(15);
}

QString GetLoginNameText()
{
    // Read once: every set of connection settings starts from it.
    static const QString name = [] {
        passwd entry{};
        passwd *found = nullptr;
        char buffer[4096];
        // The effective user id is looked up; `found` stays null when it has no entry, and USER is
        // used.
        if (getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found)
            return QString::fromLocal8Bit(found->pw_name);
        return qEnvironmentVariable("USER");
    }();
    return name;
}
