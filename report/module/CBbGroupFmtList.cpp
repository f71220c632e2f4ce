/*
 * Shows one level of the group formats and rebuilds its table object from the selections above
 * each time it is needed, so reads, edits and deletes follow the current choice. m_items holds the
 * rows in display order, and a row index is also an index into it. Fill must therefore renew both
 * together.
 */
#include "CBbGroupFmtList.h"

#include "CBbGroupFmtEditDlg.h"

#include "core/MessageBox.h"

CBbGroupFmtList::CBbGroupFmtList(CDatabase *db, CBbGroupFmtTable::Level level, CBbGroupFmtList *above,
                                 QWidget *parent)
    : CBbGroupListBase(db, parent), m_level(level), m_above(above)
{
}

void CBbGroupFmtList::SetUp(int nameWidth)
{
    Initialize();
    AddExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    SetViewType(LVS_REPORT);
    InsertColumns({QStringLiteral("序号"), QStringLiteral("名称")}, {50, nameWidth});
    Fill();
}

int CBbGroupFmtList::Selection() const
{
    const int row = GetSelectedItem();
    return row >= 0 && row < m_items.size() ? m_items[row].nNo : -1;
}

// A level passes on only the numbers it depends on; the others stay -1. With format 2 and key 5
// selected, the values list asks for format 2, key 5, while the keys list asks for format 2 alone.
CBbGroupFmtTable CBbGroupFmtList::Table() const
{
    int format = -1;
    int key = -1;
    if (m_level == CBbGroupFmtTable::Keys) {
        format = m_above->Selection();
    } else if (m_level == CBbGroupFmtTable::Values) {
        format = m_above->m_above->Selection();
        key = m_above->Selection();
    }
    return CBbGroupFmtTable(Database(), m_level, format, key);
}

void CBbGroupFmtList::Fill()
{
    DeleteAllItems();
    m_items = Table().Read();
    for (const CBbGroupFmtTable::Item &item : std::as_const(m_items))
        AddRow({QString::number(item.nNo), item.sNa}, 0);
    setFocus();
}

bool CBbGroupFmtList::RunEditor(bool add, int row, int &saved)
{
    CBbGroupFmtEditDlg editor(this, add, row);
    if (editor.DoModal() != QDialog::Accepted)
        return false;
    saved = editor.SavedNumber();
    return true;
}

void CBbGroupFmtList::OnDelete()
{
    const int row = GetSelectedItem();
    if (row < 0 || row >= m_items.size())
        return;
    const BbGroupResult result = Table().Delete(m_items[row].nNo);
    // Only a format in use is explained to the user; rows are read again only after a successful
    // delete.
    if (result == BbGroupResult::FormatInUse) {
        ShowMessage(BbGroupMessage(result));
        return;
    }
    if (result == BbGroupResult::Ok)
        FillAfterDelete(row);
}
