#include "ResourceIcon.h"

#include <QFile>
#include <QHash>

namespace {

// Icons the program draws with the desktop's theme, by their freedesktop
// names: the folders and tables of the trees, and the states of checks.
const QHash<int, QString> &ThemeNames()
{
    static const QHash<int, QString> names = {
        {304, QStringLiteral("x-office-spreadsheet")}, {600, QStringLiteral("folder")},
        {601, QStringLiteral("folder-open")},          {625, QStringLiteral("text-x-generic")},
        {700, QStringLiteral("window-close")},         {701, QStringLiteral("object-select-symbolic")},
        {702, QStringLiteral("dialog-error")},         {703, QStringLiteral("view-reveal-symbolic")},
    };
    return names;
}

} // namespace

QIcon LoadResourceIcon(int id)
{
    const QString file = QStringLiteral(":/icons/%1.png").arg(id);
    if (QFile::exists(file))
        return QIcon(file);
    const QString name = ThemeNames().value(id);
    return name.isEmpty() ? QIcon() : QIcon::fromTheme(name);
}
