// Paints a dialog's background picture (tiled, stretched or centred) and
// gives the controls that cannot be see-through (read-only or disabled
// edits, labels with an id, a frame or right-aligned text) the colour of
// the picture under their corner. Labels without an id, buttons, check
// boxes and group boxes paint no background of their own, so the picture
// shows through them.
#pragma once

class CDibImage;
class QPainter;
class QRect;
class QWidget;

class CTqDlgBackground
{
public:
    // `mode` as CTqDlg::BackgroundMode; any other value tiles.
    static void Paint(QPainter &painter, const CDibImage &picture, int mode, const QRect &client);
    // Colours the dialog's controls from the picture, or gives them back
    // their own colours when there is no picture.
    static void ApplyControlColors(QWidget *dialog, const CDibImage &picture, int mode);
};
