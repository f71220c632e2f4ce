// The icons of the tool bars and of the program's windows come from an icon
// theme by their freedesktop names ("document-open", ...): the desktop's
// own theme, and where it has none or lacks an icon, Adwaita (Debian:
// adwaita-icon-theme, which the set-up installs). GUI thread only.
#pragma once

class IconTheme
{
public:
    // Makes the installed themes searchable and Adwaita the theme of last
    // resort; safe to call again.
    static void install();
};
