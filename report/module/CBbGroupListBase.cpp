/*
 * Drives add, modify and the refill after a delete, while derived lists supply Fill and RunEditor.
 * A saved row is found again by its number, since its position may have changed.
 */
#include "CBbGroupListBase.h"

#include "res/CommandIds.h"

CBbGroupListBase::CBbGroupListBase(CDatabase *db, QWidget *parent) : CTqListCtrl(parent), m_pDatabase(db) {}

bool CBbGroupListBase::CanDoCommand(int id)
{
    switch (id) {
    case Cmd::Modify:
        return GetSelectedCount() < 2;
    case Cmd::Open:
    case Cmd::EditCopy:
    case Cmd::EditCut:
    case Cmd::EditPaste:
        return false;
    default:
        return true;
    }
}

void CBbGroupListBase::GetIcons(QList<IconId> &ids)
{
    ids.append(kIcon);
}

void CBbGroupListBase::FillAndSelect(int number)
{
    Fill();
    SelectItemByText(QString::number(number), false);
}

void CBbGroupListBase::OnAdd()
{
    // An empty list gives -1, the editor's sign for no row.
    const int last = GetItemCount() - 1;
    int saved = 0;
    while (RunEditor(true, last, saved))
        FillAndSelect(saved);
}

void CBbGroupListBase::OnModify()
{
    const int row = GetSelectedItem();
    int saved = 0;
    if (row >= 0 && RunEditor(false, row, saved))
        FillAndSelect(saved);
}

void CBbGroupListBase::FillAfterDelete(int row)
{
    Fill();
    const int count = GetItemCount();
    if (count > 0)
        SelectOnly(qMin(row, count - 1));
}
