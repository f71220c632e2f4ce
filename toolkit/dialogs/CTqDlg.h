// The base of the program's dialogs: Enter moves to the next field unless a
// dialog switches that off, OK runs CheckData() before the dialog closes, a
// right-button menu (301) offers help, the calculator (also F12) and a
// change of the background picture, and a picture the user chose is painted
// behind the controls. Help has no help file to open here and does nothing.
//
// A dialog has the size its controls and its title need and cannot be
// resized, as the program's dialogs always were; it grows when a text of
// it grows.
//
// Buttons with the ids 1 (OK) and 2 (Cancel) are connected to OnOK() and
// OnCancel() when the dialog initialises. OnInitDialog() runs once, before
// the dialog is first shown or from InitDialog(); DoModal() runs the
// initialised dialog through the modal runner (ModalRunner), which tests
// replace to answer it without a modal loop. GUI thread only.
#pragma once

#include "res/IconIds.h"
#include "toolkit/pictures/CDibImage.h"
#include "ui/CommandTarget.h"

#include <QDialog>

class QDialogButtonBox;
class QKeyEvent;
class QMenu;

class CTqDlg : public QDialog, public CommandTarget
{
    Q_OBJECT

public:
    // How the background picture is painted.
    enum BackgroundMode { Tiled = 0, Stretched = 1, Centred = 2 };

    explicit CTqDlg(int dialogId, QWidget *parent = nullptr, IconId icon = IconId::Program);

    int DialogId() const { return m_nDialogId; }

    // Runs OnInitDialog() unless it ran already.
    void InitDialog();
    // Initialises and runs the dialog modally; QDialog::Accepted or Rejected,
    // at once and unshown when its initialisation ended it (EndUnshown).
    int DoModal();

    // Reads the picture and sets the painting mode; false (and no picture)
    // when the file cannot be read.
    bool LoadBackground(const QString &file, int mode);
    const CDibImage &Background() const { return m_background; }
    int BackgroundMode() const { return m_nBackgroundMode; }

    // The program's path without extension, from which the picture files
    // are named; empty when the program folder cannot be had.
    static QString PictureStem();
    // The dialog's own picture file; empty without a stem.
    QString OwnPictureFile() const;

    // Enter in a field: the next field or OK, or the default button.
    void OnEnterKey();
    // The button that Enter presses instead of moving on (3: none).
    void SetDefaultId(int id);

    // The right-button menu as it would show at that screen point; null
    // when the point lies outside the dialog's client area. Caller owns it.
    QMenu *BuildContextMenu(const QPoint &globalPos);

    virtual void OnOK();
    virtual void OnCancel();

    void accept() override;
    void reject() override;
    void setVisible(bool visible) override;

protected:
    virtual bool OnInitDialog();
    // From OnInitDialog(): what the dialog would show could not be had (a
    // read that failed, its notice given), so it ends as cancelled without
    // showing an empty or a made-up picture.
    void EndUnshown() { m_bEndedUnshown = true; }
    virtual bool CheckData() { return true; }
    virtual void OnPrepareContextMenu(QMenu *popup) {}
    virtual bool IsCommandEnabled(int commandId) { return true; }

    // A button box with OK (id 1) and Cancel (id 2) under these captions.
    QDialogButtonBox *CreateOkCancelBox(const QString &okText, const QString &cancelText);

    // Return or Enter without modifiers, as the dialog takes it.
    static bool IsEnterKey(const QKeyEvent *event);

    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    bool m_bEnterMovesFocus = true;

private:
    void LoadPictureFromFolder();
    void OnCalculator();
    void OnChangeBackground();
    void ConnectStandardButtons();
    void UpdateControlColors();

    int m_nDialogId;
    IconId m_icon;
    int m_nDefaultId;
    bool m_bInitialised = false;
    bool m_bEndedUnshown = false;
    CDibImage m_background;
    int m_nBackgroundMode = Tiled;
};
