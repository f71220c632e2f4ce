/*
 * Works out the folder anew on each call from the environment or the shared internal name, so
 * changing either moves the paths given later.
 */
#include "ProgramFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString &internalNameStore()
{
    static QString name = QStringLiteral("Wexdol");
    return name;
}

} // namespace

void ProgramFolder::setInternalName(const QString &name)
{
    internalNameStore() = name;
}

QString ProgramFolder::internalName()
{
    return internalNameStore();
}

QString ProgramFolder::path()
{
    QString folder = qEnvironmentVariable("TQ_PROGRAM_FOLDER");
    // The variable's folder is taken as it is: the internal name is not appended to it.
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' + internalName();
    // mkpath also succeeds on a folder that is already there.
    if (!QDir().mkpath(folder))
        return {};
    return QDir(folder).absolutePath();
}

QString ProgramFolder::filePath(const QString &name)
{
    const QString folder = path();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}
