// A dialog that comes back where the user left it: its rectangle is kept in
// the program's CWinPosStore under the dialog id when it closes with OK
// (after CheckData() allowed it) and, unless switched off, with Cancel. It
// comes up whole on the screen, and one opened from another dialog over
// that dialog (centred, when the place it was left at is not over it).
#pragma once

#include "CTqDlg.h"

class CPosSaveDlg : public CTqDlg
{
    Q_OBJECT

public:
    explicit CPosSaveDlg(int dialogId, QWidget *parent = nullptr, IconId icon = IconId::Program);

    void OnOK() override;
    void OnCancel() override;

protected:
    bool OnInitDialog() override;

    // 0: only a stored position is restored; CWinPosStore::PlaceBottomRight
    // or PlaceBelow: with nothing stored, placed relative to the main window.
    int m_nPlacement = 0;
    bool m_bRememberOnCancel = true;

private:
    void KeepInsideMainWindow();
    void KeepOverParentDialog();
};
