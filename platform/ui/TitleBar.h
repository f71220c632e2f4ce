// The room a window's title bar needs for the window's title: window
// managers write titles in a bold face of about the program's size, beside
// the window's icon and its three buttons. Dialogs and message boxes are
// made at least that wide, so that no title is cut. GUI thread only.
#pragma once

#include <QString>

class TitleBar
{
public:
    // The width a window needs to show the title whole in its title bar.
    static int Width(const QString &title);
    // True when the title surely fits a title bar `width` wide, told without
    // loading the bold face; false when it may not.
    static bool SurelyFits(const QString &title, int width);
};
