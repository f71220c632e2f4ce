#include "ResourceIcon.h"

#include <QFile>

QIcon LoadResourceIcon(int id)
{
    const QString file = QStringLiteral(":/icons/%1.png").arg(id);
    return QFile::exists(file) ? QIcon(file) : QIcon();
}
