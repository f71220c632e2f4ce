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
    // Whose reader must take the chosen file: the main frame's (CDib) or a
    // dialog's (CDibImage).
    enum Reader { FramePicture, DialogPicture };

    // Asks for a picture in a dialog titled `title` and copies it over
    // `target`. True when `target` now holds the chosen picture; choosing
    // the target itself or cancelling changes nothing. A file that the
    // picture's reader cannot read is not copied: the old picture stays and
    // the user is told why. A failed copy shows "拷贝文件失败！" and keeps
    // the old file whole.
    static bool ChooseAndReplace(QWidget *parent, const QString &target, const QString &title,
                                 Reader reader = FramePicture);

private:
    // Whether the reader takes the file's bytes; when not, the user has
    // been told why.
    static bool IsReadable(const QByteArray &bytes, const QString &path, Reader reader);
};
