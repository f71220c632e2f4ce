/*
 * Shows the working copy's columns as checkable rows and keeps each check box in step with the
 * column's nType. Fill rebuilds the rows from the form, and OnChecksChanged carries a click back
 * into it or undoes the click. Both set m_bFilling so that changes made by the code itself are not
 * taken for clicks. Row numbers double as indexes into the form's columns, so code that adds,
 * moves or removes a column has to refill the grid.
 */
#include "CColumnAttrList.h"

#include "CColumnAttrDlg.h"
#include "forms/document/CFormColumnTexts.h"
#include "forms/document/CFormStruct.h"
#include "forms/document/CTqDoc.h"

#include "res/CommandIds.h"
#include "ui/ControlIds.h"

#include <QAbstractItemView>

CColumnAttrList::CColumnAttrList(CTqDoc *doc, CFormStruct *form, QWidget *parent)
    : CPropertiesGrid(doc, form,
                      {Cmd::Open, Cmd::EditCut, Cmd::EditCopy, Cmd::EditPaste, Cmd::EditSelectAll,
                       Cmd::InvertSelection},
                      parent)
{
    SetControlId(this, kControlId);
    SetUp(CFormColumnTexts::Captions(true), CFormColumnTexts::Widths(true), true, true);
    connect(CurrentView()->model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &from, const QModelIndex &to) { OnChecksChanged(from.row(), to.row()); });
    Fill();
}

// nType is this id plus kChosen when the column is chosen, so 7 and kChosen + 7 both give 7; 0
// means no document field.
int CColumnAttrList::FieldId(int column) const
{
    return Form()->m_columns[column].nType % CFormColumn::kChosen;
}

// A column of the document's fields takes the document's choice each time
// the grid fills.
void CColumnAttrList::Fill()
{
    m_bFilling = true;
    DeleteAllItems();
    QList<CFormColumn> &columns = Form()->m_columns;
    for (int i = 0; i < columns.size(); ++i) {
        const int id = FieldId(i);
        if (id != 0 && Doc()) {
            const int answer = Doc()->IsDefaultColumn(*Form(), i);
            // Answer 1 chooses the column and 2 keeps its present state; other answers unchoose
            // it. This changes the working copy, not just the display.
            if (answer != 2)
                columns[i].nType = id + (answer == 1 ? CFormColumn::kChosen : 0);
        }
        AddRow(CFormColumnTexts::RowTexts(columns[i], i + 1, true), 0);
        SetCheck(i, columns[i].nType >= CFormColumn::kChosen);
    }
    m_bFilling = false;
}

void CColumnAttrList::OnChecksChanged(int first, int last)
{
    if (m_bFilling)
        return;
    // Putting a check back changes the model and would call this handler again from within the
    // loop.
    m_bFilling = true;
    QList<CFormColumn> &columns = Form()->m_columns;
    for (int row = first; row <= last && row < columns.size(); ++row) {
        const bool checked = GetCheck(row);
        CFormColumn &column = columns[row];
        // dataChanged also reports changes other than checks, so rows whose box already agrees
        // with nType are passed over.
        if (checked == (column.nType >= CFormColumn::kChosen))
            continue;
        const int id = FieldId(row);
        if (id != 0 && Doc() && Doc()->IsDefaultColumn(*Form(), row) != 2) {
            SetCheck(row, !checked);
            continue;
        }
        column.nType = id + (checked ? CFormColumn::kChosen : 0);
    }
    m_bFilling = false;
}

bool CColumnAttrList::CanDoCommand(int id)
{
    switch (id) {
    case Cmd::Modify: return GetSelectedCount() == 1;
    case Cmd::Delete: {
        const int row = GetSelectedItem();
        // The order of the tests guards the index: FieldId is reached only with one row selected
        // and within the list.
        return GetSelectedCount() == 1 && row < Form()->m_columns.size() && FieldId(row) == 0;
    }
    case Cmd::EditCopy:
    case Cmd::EditCut:
    case Cmd::EditPaste: return false;
    default: return true;
    }
}

void CColumnAttrList::RunAttrDlg(bool newMode)
{
    if (!newMode && GetSelectedCount() != 1)
        return;
    // With nothing selected, a new column goes in front of the first one.
    const int row = std::max(GetSelectedItem(), 0);
    CColumnAttrDlg dialog(row, this);
    dialog.m_pDoc = Doc();
    dialog.m_pGrid = this;
    dialog.m_pForm = Form();
    dialog.m_bNewMode = newMode;
    if (dialog.DoModal() == QDialog::Accepted)
        FillAndSelect(dialog.FinalNumber() - 1);
}

// An added column goes without a question; the document's own columns
// can only be unchosen.
void CColumnAttrList::OnDelete()
{
    DeleteSelected([this](int row) { Form()->m_columns.removeAt(row); });
}

void CColumnAttrList::OnTakeDefaults()
{
    if (Doc())
        Doc()->TakeDefaultColumns(*Form());
    Fill();
}
