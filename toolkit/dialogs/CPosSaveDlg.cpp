#include "CPosSaveDlg.h"

#include "CWinPosStore.h"
#include "WindowPlace.h"

CPosSaveDlg::CPosSaveDlg(int dialogId, QWidget *parent, IconId icon) : CTqDlg(dialogId, parent, icon)
{
    WindowPlace::KeepOnScreen(this);
}

bool CPosSaveDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    CWinPosStore &store = CWinPosStore::Instance();
    if (m_nPlacement == CWinPosStore::PlaceStoredOnly)
        store.Restore(DialogId(), this);
    else
        store.RestoreNear(DialogId(), this, m_nPlacement, false, nullptr);
    // A dialog left where Qt places it is centred over its parent anyway.
    if (testAttribute(Qt::WA_Moved))
        KeepInsideMainWindow();
    if (testAttribute(Qt::WA_Moved))
        KeepOverParentDialog();
    return true;
}

// A dialog opened from another dialog comes up over it: the place it was
// left at, taken where that dialog stood elsewhere (the login at start-up
// and from the menu), would hang over that dialog's edge. Qt centres it.
void CPosSaveDlg::KeepOverParentDialog()
{
    const QWidget *over = parentWidget() ? parentWidget()->window() : nullptr;
    QRect stored;
    if (!qobject_cast<const QDialog *>(over) || CWinPosStore::Instance().Find(DialogId(), &stored) < 0)
        return;
    if (!over->frameGeometry().contains(QRect(pos(), stored.size())))
        setAttribute(Qt::WA_Moved, false);
}

// A position left on a screen that is gone (or far outside the main
// window) is replaced by the middle of the main window's size.
void CPosSaveDlg::KeepInsideMainWindow()
{
    const QWidget *main = CWinPosStore::MainWindow();
    if (!main)
        return;
    const QRect area = main->frameGeometry();
    if (!area.contains(frameGeometry().topLeft()))
        move(area.width() / 2, area.height() / 2);
}

void CPosSaveDlg::OnOK()
{
    if (!CheckData())
        return;
    CWinPosStore::Instance().Remember(DialogId(), this);
    QDialog::accept();
}

void CPosSaveDlg::OnCancel()
{
    if (m_bRememberOnCancel)
        CWinPosStore::Instance().Remember(DialogId(), this);
    QDialog::reject();
}
