// The icons of the tool bars and of the program's windows come from an icon
// theme by their freedesktop names ("document-open", ...): the desktop's
// own theme, and where it has none or lacks an icon, Adwaita (Debian:
// adwaita-icon-theme, which the set-up installs). GUI thread only.
#pragma once

#include <QIcon>

class IconTheme
{
public:
    // The largest icon a window manager shows for a window (title bars,
    // task bars and switchers take 16 to 64 pixels).
    static constexpr int kLargestWindowIcon = 64;

    // Makes the installed themes searchable and Adwaita the theme of last
    // resort; safe to call again.
    static void install();

    // The theme's icon `name`, else its `fallback`, for windows. A window
    // hands every size of its icon to the window manager as pixels: a
    // theme's large sizes (512) would cost a megabyte and the time to decode
    // and send it for each window, so only the sizes up to
    // kLargestWindowIcon are kept where the theme has any.
    static QIcon windowIcon(const QString &name, const QString &fallback);
};
