// Tells from the icon caches of the installed themes (icon-theme.cache, the
// hash table of icon names that gtk-update-icon-cache writes into a theme's
// folder) that QIcon::fromTheme would find no icon of a name, without asking
// Qt's icon loader: that loader reads the whole index of every theme it
// searches before looking a name up, and a name that no theme has sends it
// through all of them down to hicolor, whose index alone has thousands of
// lines (milliseconds at start-up). GUI thread only.
#pragma once

#include <QString>

class IconThemeCache
{
public:
    // True only when QIcon::fromTheme(name) is surely null: Qt's loader
    // answers for the platform's theme, every theme it would search (the
    // current one, the themes it inherits, the fallback theme and hicolor,
    // in every folder of the search paths) has a valid cache that lists
    // neither `name` nor the shorter names cut at its dashes, and no folder
    // of the fallback search paths holds the picture. False when in doubt.
    static bool surelyLacks(const QString &name);
};
