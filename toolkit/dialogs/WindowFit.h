// Windows and fields sized from what they show, in the font they are shown
// in. The program's dialogs (CTqDlg) fit themselves; the other windows
// that the program shows as dialogs (Qt's print dialogs, the boxes made on
// a plain QDialog) are kept fitted here.
//
// A fitted window has the size its layout and its title need and cannot be
// resized, as the program's dialogs always were: a resizable window gets
// the window manager's sizing handle, an empty band under its buttons. It
// follows its contents (a text grown, a part shown or hidden). A field kept
// whole grows with its text, so that a long file name is not cut at its
// start, up to half the screen's width; a combo box kept whole is as wide
// as its widest item is drawn (Qt sizes it by the ink of the texts, which
// a full-width bracket at the end leaves narrower). GUI thread only.
#pragma once

#include <QObject>

class QComboBox;
class QLineEdit;
class QWidget;

class WindowFit final : public QObject
{
public:
    // Fixes the window's size to what its layout and its title need.
    static void Fit(QWidget *window);
    // Fits the window whenever it shows or its contents change. What
    // watches the window, field or combo box belongs to it.
    static void KeepFitted(QWidget *window);
    static void KeepTextWhole(QLineEdit *field);
    static void KeepItemsWhole(QComboBox *combo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WindowFit(QObject *watched);
    static void FitField(QLineEdit *field);
    static void FitCombo(QComboBox *combo);
};
