// The list control of the hierarchical list dialog: a CTqListCtrl whose
// hooks are answered by its dialog (columns, icons, clipboard, menu,
// command enabling and the commands themselves). Its identity in clipboard
// texts is the name of its database. Commands from menus and keys reach it
// only when the dialog's CanDoCommand allows them. GUI thread only.
#pragma once

#include "CTqListCtrl.h"

class CDatabase;
class CHierListDlg;

class CHierList : public CTqListCtrl
{
    Q_OBJECT

public:
    CHierList(CHierListDlg *dialog, QWidget *parent);

    // The list's own clipboard operations, which the dialog's defaults use.
    void CopyOwnKeys(bool bCut);
    int TakeOwnKeys(QStringList &keys, bool *pbCut);

    bool executeCommand(int id) override;

    void CopyToClipboard(bool bCut) override;
    int GetClipboardItems(QStringList &keys, bool *pbCut) override;
    void OnPrepareContextMenu(QMenu *popup) override;
    bool CanDoCommand(int id) override;
    QString GetClipboardFormat() const override;
    QString GetListIdentity() const override;
    int GetColumnFormat(int column) const override;
    void GetIcons(QList<IconId> &ids) override;
    void OnAdd() override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;
    void OnCut() override;
    void OnCopy() override;
    void OnPaste() override;
    void OnBack() override;
    void OnForward() override;

    // The column-0 text of the one selected row; empty unless exactly one.
    QString SelectedKey() const;

    CDatabase *m_pDatabase = nullptr;

private:
    CHierListDlg *m_pDlg;
};
