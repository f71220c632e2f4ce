// Replacing a background picture file beside the program (a dialog's or
// the main frame's) with a bitmap the user chooses.
//
// GUI thread only.
#pragma once

#include <QString>

class QWidget;

class BackgroundPictureFile
{
public:
    // Asks for a picture in a dialog titled `title` and copies it over
    // `target`. True when `target` now holds the chosen picture; choosing
    // the target itself or cancelling changes nothing. A failed copy shows
    // "拷贝文件失败！" and keeps the old file whole.
    static bool ChooseAndReplace(QWidget *parent, const QString &target, const QString &title);
};
