#include "MachineInfo.h"

#include <QSysInfo>

QString GetComputerNameText()
{
    return QSysInfo::machineHostName().left(15);
}
