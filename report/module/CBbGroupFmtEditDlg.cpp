/*
 * Edits the number and name of one item for a CBbGroupFmtList at whichever level that list stands.
 * The level matters only in the list's Table(), which carries the selections above it, so the same
 * fields and checks serve formats, keys and values. CheckData maps the table's result to closing,
 * a refusal on the field concerned, or staying open.
 */
#include "CBbGroupFmtEditDlg.h"

#include "CBbGroupFmtList.h"

#include "res/DialogIds.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "ui/ControlIds.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

CBbGroupFmtEditDlg::CBbGroupFmtEditDlg(CBbGroupFmtList *list, bool add, int row)
    : CBbGroupEditorBase(Idd::ReportGroupFormatEdit, list), m_list(list), m_bAdd(add), m_nRow(row),
      m_number(new CCheckEdit(IdNumber, QStringLiteral("STRING DIGIT"), 3, -1, this)),
      m_name(new CCheckEdit(IdName, QStringLiteral("MDBSTRING"), 100, -1, this))
{
    m_name->setMinimumWidth(240);
    auto *layout = new QGridLayout(this);
    auto *number = new QLabel(QStringLiteral("序号："), this);
    number->setBuddy(m_number);
    auto *name = new QLabel(QStringLiteral("名称："), this);
    name->setBuddy(m_name);
    layout->addWidget(number, 0, 0);
    layout->addWidget(m_number, 0, 1);
    layout->addWidget(name, 1, 0);
    layout->addWidget(m_name, 1, 1);
    layout->addWidget(CreateOkCancelBox(QStringLiteral("&S.确认"), QStringLiteral("&X.取消")), 2, 0, 1, 2);
}

bool CBbGroupFmtEditDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    setWindowTitle(m_bAdd ? QStringLiteral("增加") : QStringLiteral("修改"));
    const QList<CBbGroupFmtTable::Item> &items = m_list->Items();
    // A new item takes the name of its row but the number after the last one: with a last number
    // of 4 it is offered 5. Without a row both fields stay blank.
    if (m_nRow >= 0 && m_nRow < items.size()) {
        m_name->setText(items[m_nRow].sNa);
        m_number->setText(QString::number(m_bAdd ? items.last().nNo + 1 : items[m_nRow].nNo));
    }
    return true;
}

// Without the choice the level needs above it the editor closes and writes
// nothing.
bool CBbGroupFmtEditDlg::CheckData()
{
    const int number = m_number->text().toInt();
    const QString name = m_name->text();
    const CBbGroupFmtTable table = m_list->Table();
    const QList<CBbGroupFmtTable::Item> &items = m_list->Items();
    const bool known = m_nRow >= 0 && m_nRow < items.size();
    // Modify finds the item by its stored number and gives it the typed one, which may differ. A
    // row outside the list is added.
    const BbGroupResult result =
        m_bAdd || !known ? table.Add(number, name) : table.Modify(items[m_nRow].nNo, number, name);
    switch (result) {
    case BbGroupResult::Ok:
        return Saved(number);
    // Saved is not called, so SavedNumber() stays -1 and the remembered place of the editor does
    // not change.
    case BbGroupResult::NoSelection:
        return true;
    case BbGroupResult::NoItemName:
        return Refuse(BbGroupMessage(result), m_name);
    case BbGroupResult::Failed:
        return false;
    // What remains is treated as an objection to the number.
    default:
        return Refuse(BbGroupMessage(result), m_number);
    }
}
