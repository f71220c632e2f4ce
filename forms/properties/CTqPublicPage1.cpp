/*
 * Moves the general settings between the controls and the form the page was given; nothing here
 * touches the database. LoadFromForm copies the values out and SaveToForm copies them back, while
 * the sheet decides when: OnSetActive as the page shows, SaveToForm as it is left or OK is
 * pressed. The head rows go through the spin button, whose lower limit comes from the column-head
 * blocks, so UpdateTopRange has to run before ReadTopRows once the blocks may have changed.
 */
#include "CTqPublicPage1.h"

#include "forms/document/CFormStruct.h"
#include "forms/document/CTqDoc.h"

#include "core/MessageBox.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "toolkit/dialogs/CSpinButton.h"
#include "ui/ControlIds.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

// The title's own kind: no separators of the stored formats, no path
// characters, no quotes.
const QString kTitleKind = QStringLiteral("STRING NOT |[]'/\\\"");

QLabel *buddyLabel(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

CTqPublicPage1::CTqPublicPage1(CTqDoc *doc, CFormStruct *form, QWidget *parent)
    : QWidget(parent), m_pForm(form)
{
    m_title = new CCheckEdit(this);
    m_title->SetValueKind(kTitleKind, CFormStruct::kTitleWidth, 0);
    m_title->setMinimumWidth(320);
    m_kind = new QLabel(this);
    m_number = new QLineEdit(this);
    m_number->setMaximumWidth(80);
    m_topSpin = CSpinButton::Create(this, IdTopNum, IdTopSpin);
    m_topRows = m_topSpin->Buddy();
    m_pageSum = new QCheckBox(QStringLiteral("打印输出时单页求和"), this);
    SetControlId(m_title, IdTitle);
    SetControlId(m_kind, IdKind);
    SetControlId(m_number, IdNumber);
    SetControlId(m_pageSum, IdPageSum);

    auto *grid = new QGridLayout(this);
    grid->addWidget(buddyLabel(QStringLiteral("标    题(&T)："), m_title, this), 0, 0);
    grid->addWidget(m_title, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("模 板 号："), this), 1, 0);
    grid->addWidget(m_kind, 1, 1);
    grid->addWidget(buddyLabel(QStringLiteral("序    号(&N)："), m_number, this), 2, 0);
    grid->addWidget(m_number, 2, 1);
    grid->addWidget(buddyLabel(QStringLiteral("栏头行数(&R)："), m_topRows, this), 3, 0);
    grid->addLayout(m_topSpin->MakeRow(), 3, 1);
    grid->addWidget(m_pageSum, 4, 0, 1, 4);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(3, 1);

    // Only a stored variant of a form may take another number; the
    // numbers of the module's own entries are fixed.
    m_number->setEnabled(doc && doc->m_entry.nMode == FormTemplEntry::Stored);
    m_topSpin->SetRange(1, kMaxTopRows);
    m_topSpin->SetPos(form->nTopNum);
    LoadFromForm();
}

void CTqPublicPage1::UpdateTopRange()
{
    // Both corners are compared because a block may be stored with its rows reversed. Blocks over
    // rows 1 to 2 and 3 to 1 give 3, so the range becomes 3 to 10; without blocks it is 1 to 10.
    int deepest = 1;
    for (const CFormTopWord &block : std::as_const(m_pForm->m_topWords))
        deepest = std::max({deepest, block.nRow1, block.nRow2});
    m_topSpin->SetRange(deepest, kMaxTopRows);
}

void CTqPublicPage1::OnSetActive()
{
    UpdateTopRange();
    m_topSpin->SetPos(m_pForm->nTopNum);
    LoadFromForm();
}

void CTqPublicPage1::LoadFromForm()
{
    m_title->setText(m_pForm->sFna);
    m_kind->setText(QString::number(m_pForm->nFlag));
    m_number->setText(QString::number(m_pForm->nForm));
    m_pageSum->setChecked(m_pForm->bPageSum);
}

bool CTqPublicPage1::ReadTopRows(int &rows) const
{
    return m_topSpin->ReadInRange(rows);
}

// The title is written before the number is checked, so a false return leaves the new title in the
// working copy beside the old number, flag and head rows. " 7 " is read as 7; an empty field or
// "7.5" is refused.
bool CTqPublicPage1::SaveToForm()
{
    m_pForm->sFna = m_title->text();
    bool ok = false;
    const int number = m_number->text().trimmed().toInt(&ok);
    if (!ok) {
        ShowMessage(QStringLiteral("请输入一个整数。"), MsgButtons::Ok, MsgIcon::Warning);
        FocusNumber();
        return false;
    }
    m_pForm->nForm = number;
    m_pForm->bPageSum = m_pageSum->isChecked();
    int rows = 0;
    // Head rows outside the range do not fail the save: the earlier value stays and the result is
    // still true. The sheet calls ReadTopRows itself on OK to refuse them.
    if (ReadTopRows(rows))
        m_pForm->nTopNum = rows;
    return true;
}

void CTqPublicPage1::FocusNumber()
{
    m_number->setFocus();
    m_number->selectAll();
}
