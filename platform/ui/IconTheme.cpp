#include "IconTheme.h"

#include "IconThemeCache.h"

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

QIcon IconTheme::windowIcon(const QString &name, const QString &fallback)
{
    // A name that no theme has (the program's own before its icon is
    // installed) is not looked up through every theme.
    const QIcon fallbackIcon = QIcon::fromTheme(fallback);
    const QIcon themed = IconThemeCache::surelyLacks(name) ? fallbackIcon : QIcon::fromTheme(name, fallbackIcon);
    QIcon icon;
    for (const QSize &size : themed.availableSizes()) {
        if (size.width() <= kLargestWindowIcon && size.height() <= kLargestWindowIcon)
            icon.addPixmap(themed.pixmap(size, 1.0));
    }
    return icon.isNull() ? themed : icon;
}
