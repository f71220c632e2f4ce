#include "IconTheme.h"

#include <QIcon>
#include <QStandardPaths>

namespace {

const QString kFallbackTheme = QStringLiteral("Adwaita");

} // namespace

void IconTheme::install()
{
    // Platforms without a desktop (offscreen, a bare X server) look in no
    // theme folder, or only in hicolor, which has no tool bar icons.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString &folder :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                   QStandardPaths::LocateDirectory)) {
        if (!paths.contains(folder))
            paths.append(folder);
    }
    QIcon::setThemeSearchPaths(paths);
    QIcon::setFallbackThemeName(kFallbackTheme);
    const QString theme = QIcon::themeName();
    if (theme.isEmpty() || theme == QLatin1String("hicolor"))
        QIcon::setThemeName(kFallbackTheme);
}
