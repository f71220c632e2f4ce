// The list of the card books in the card-book dialog: code and name of one
// business office's card books. Its commands are allowed by the card-book
// right ("0054") for new, modify, delete and, in maintenance, open, and by
// the right to merge account sets ("0065") for cut and paste; copy never.
// Cut card books travel under their own clipboard format with the open
// year database's name, so that a paste in another account set's list
// moves them. Open chooses in the picker modes and modifies in
// maintenance; the other commands go to the dialog.
#pragma once

#include "toolkit/lists/CTqListCtrl.h"

class CCardBookListDlg;

class CCardBookList : public CTqListCtrl
{
    Q_OBJECT

public:
    static constexpr int kClipboardFormat = 543;

    CCardBookList(int mode, CCardBookListDlg *dialog);

    // Whether the operator may add, change and delete card books.
    static bool MayEdit();

    void OnPrepareContextMenu(QMenu *popup) override;
    bool CanDoCommand(int id) override;
    QString GetClipboardFormat() const override;
    QString GetListIdentity() const override;
    void GetIcons(QList<IconId> &ids) override { ids.append(IconId::Book); }
    void OnAdd() override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;
    void OnPaste() override;

private:
    int m_nMode;
    CCardBookListDlg *m_dialog;
};
