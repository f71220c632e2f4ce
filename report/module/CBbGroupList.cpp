/*
 * Shows the group entries and keeps them in m_entries in row order, so the editor and OnDelete can
 * use a row index to reach the entry. The base class decides when RunEditor is called and fills
 * the list again afterwards.
 */
#include "CBbGroupList.h"

#include "CBbGroupEditDlg.h"

#include "ui/ControlIds.h"

CBbGroupList::CBbGroupList(CDatabase *db, QWidget *parent) : CBbGroupListBase(db, parent)
{
    SetControlId(this, IdList);
}

void CBbGroupList::SetUp()
{
    Initialize();
    AddExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    SetViewType(LVS_REPORT);
    InsertColumns({QStringLiteral("序号"), QStringLiteral("表名"), QStringLiteral("组格式"), QStringLiteral("路径格式")},
                  {50, 200, 80, 300});
    Fill();
}

void CBbGroupList::Fill()
{
    // Rows and m_entries are replaced together; otherwise a row would lead to another entry's
    // number.
    DeleteAllItems();
    m_entries = CBbGroupEntry::ReadListed(Database());
    for (const CBbGroupEntry &entry : std::as_const(m_entries))
        AddRow({QString::number(entry.nNo), entry.sNa, entry.sFormatName, entry.sPth}, 0);
    setFocus();
}

bool CBbGroupList::RunEditor(bool add, int row, int &saved)
{
    CBbGroupEditDlg editor(this, add, row);
    if (editor.DoModal() != QDialog::Accepted)
        return false;
    saved = editor.SavedNumber();
    return true;
}

void CBbGroupList::OnDelete()
{
    const int row = GetSelectedItem();
    // Nothing is deleted without a selected row.
    if (row < 0 || row >= m_entries.size())
        return;
    CBbGroupEntry::Delete(Database(), m_entries[row].nNo);
    FillAfterDelete(row);
}
