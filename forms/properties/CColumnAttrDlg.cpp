/*
 * Adds one column to a form's working copy or edits an existing one, and writes it back only after
 * OK has passed the checks. The constructor just builds controls; OnInitDialog sets the spin
 * ranges, fills the fields and disables what a text column does not use, so the form, document,
 * grid and mode must be set before the dialog runs. On OK, CheckData has CheckValues test the
 * fields, Compose turn them into a column and Place store it.
 */
#include "CColumnAttrDlg.h"

#include "CColumnAttrList.h"
#include "forms/document/CFormColumnTexts.h"
#include "forms/document/CFormStruct.h"
#include "forms/document/CTqDoc.h"

#include "core/MessageBox.h"
#include "res/DialogIds.h"
#include "text/Gbk.h"
#include "toolkit/dialogs/BuddyLabel.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "toolkit/dialogs/CSpinButton.h"
#include "toolkit/dialogs/CWinPosStore.h"
#include "ui/ControlIds.h"
#include "util/TextUtil.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Both widths share nFact as edit + display * 100, so this limit must stay below 100 or an edit
// width would spill into the display digits.
constexpr int kMaxWidth = 60;
constexpr int kMaxDecimals = 4;
constexpr int kNameLength = 50;
constexpr int kFormulaLength = 180;

// The result is false in every case, so a check can refuse in one return statement. A line edit
// also gets its text selected; a combo box only takes the focus.
bool refuseAndFocus(const QString &message, QWidget *focus)
{
    ShowMessage(message);
    focus->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(focus))
        edit->selectAll();
    return false;
}

} // namespace

CColumnAttrDlg::CColumnAttrDlg(int column, QWidget *parent)
    : CPosSaveDlg(Idd::ColumnAttr, parent), m_nColumn(column)
{
    setWindowTitle(QStringLiteral("栏属性修改"));
    m_nPlacement = CWinPosStore::PlaceBottomRight;
    BuildControls();
}

void CColumnAttrDlg::BuildControls()
{
    m_number = CSpinButton::Create(this, IdNumber, IdNumberSpin);
    m_display = CSpinButton::Create(this, IdDisplay, IdDisplaySpin);
    m_edit = CSpinButton::Create(this, IdEdit, IdEditSpin);
    m_least = CSpinButton::Create(this, IdLeast, IdLeastSpin);
    m_most = CSpinButton::Create(this, IdMost, IdMostSpin);
    m_name = new CCheckEdit(this);
    m_formula = new CCheckEdit(this);
    m_kind = new QComboBox(this);
    m_scale = new QComboBox(this);
    m_total = new QComboBox(this);
    m_kind->setMinimumContentsLength(6);
    m_total->setMinimumContentsLength(8);
    m_scale->setMinimumContentsLength(7);
    SetControlId(m_name, IdName);
    SetControlId(m_formula, IdFormula);
    SetControlId(m_kind, IdKind);
    SetControlId(m_scale, IdScale);
    SetControlId(m_total, IdTotal);
    m_name->setMinimumWidth(240);

    // Qt makes radio buttons exclusive within one parent, so each set needs its own group box;
    // with a shared parent, picking an alignment would clear the value type.
    auto *type = new QGroupBox(QStringLiteral("值类型"), this);
    auto *typeRow = new QHBoxLayout(type);
    m_numeric = new QRadioButton(QStringLiteral("数值"), type);
    m_text = new QRadioButton(QStringLiteral("文字"), type);
    SetControlId(m_numeric, IdNumeric);
    SetControlId(m_text, IdText);
    typeRow->addWidget(m_numeric);
    typeRow->addWidget(m_text);
    // setChecked does not emit clicked, so filling the fields runs neither handler and
    // OnInitDialog has to call EnableNumberControls itself.
    connect(m_numeric, &QRadioButton::clicked, this, &CColumnAttrDlg::OnNumeric);
    connect(m_text, &QRadioButton::clicked, this, &CColumnAttrDlg::OnText);

    auto *align = new QGroupBox(QStringLiteral("对齐方式"), this);
    auto *alignRow = new QHBoxLayout(align);
    m_left = new QRadioButton(QStringLiteral("居左"), align);
    m_middle = new QRadioButton(QStringLiteral("居中"), align);
    m_right = new QRadioButton(QStringLiteral("居右"), align);
    for (auto [button, id] : {std::pair{m_left, IdLeft}, std::pair{m_middle, IdMiddle}, std::pair{m_right, IdRight}}) {
        SetControlId(button, id);
        alignRow->addWidget(button);
    }

    auto *grid = new QGridLayout;
    grid->addWidget(BuddyLabel(QStringLiteral("栏  序(&O)："), m_number->Buddy(), this), 0, 0);
    grid->addLayout(m_number->MakeRow(), 0, 1);
    grid->addWidget(BuddyLabel(QStringLiteral("栏类型(&K)："), m_kind, this), 0, 2);
    grid->addWidget(m_kind, 0, 3);
    grid->addWidget(BuddyLabel(QStringLiteral("栏名称(&N)："), m_name, this), 1, 0);
    grid->addWidget(m_name, 1, 1, 1, 3);
    grid->addWidget(BuddyLabel(QStringLiteral("栏公式(&F)："), m_formula, this), 2, 0);
    grid->addWidget(m_formula, 2, 1, 1, 3);
    grid->addWidget(type, 3, 0, 1, 2);
    grid->addWidget(align, 3, 2, 1, 2);
    grid->addWidget(BuddyLabel(QStringLiteral("数值放缩因子(&S)："), m_scale, this), 4, 0);
    grid->addWidget(m_scale, 4, 1);
    grid->addWidget(BuddyLabel(QStringLiteral("栏合计(&T)："), m_total, this), 4, 2);
    grid->addWidget(m_total, 4, 3);
    grid->addWidget(BuddyLabel(QStringLiteral("显示宽度(&W)："), m_display->Buddy(), this), 5, 0);
    grid->addLayout(m_display->MakeRow(), 5, 1);
    grid->addWidget(BuddyLabel(QStringLiteral("编辑宽度(&E)："), m_edit->Buddy(), this), 5, 2);
    grid->addLayout(m_edit->MakeRow(), 5, 3);
    grid->addWidget(BuddyLabel(QStringLiteral("至少小数位(&L)："), m_least->Buddy(), this), 6, 0);
    grid->addLayout(m_least->MakeRow(), 6, 1);
    grid->addWidget(BuddyLabel(QStringLiteral("至多小数位(&M)："), m_most->Buddy(), this), 6, 2);
    grid->addLayout(m_most->MakeRow(), 6, 3);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(CreateOkCancelBox(QStringLiteral("确定"), QStringLiteral("取消")));
    connect(m_least->Buddy(), &QLineEdit::editingFinished, this, &CColumnAttrDlg::OnLeaveLeast);
    connect(m_most->Buddy(), &QLineEdit::editingFinished, this, &CColumnAttrDlg::OnLeaveMost);
    connect(m_least, &CSpinButton::stepped, this, &CColumnAttrDlg::OnLeaveLeast);
    connect(m_most, &CSpinButton::stepped, this, &CColumnAttrDlg::OnLeaveMost);
}

// The order matters: ranges are set before the positions that should lie in them, and
// EnableNumberControls reads the value-type button that InitFromColumn has checked.
bool CColumnAttrDlg::OnInitDialog()
{
    m_name->SetValueKind(QStringLiteral("MDBSTRING"), kNameLength, 0);
    m_formula->SetValueKind(QStringLiteral("MDBSTRING"), kFormulaLength, 0);
    InitSpins();
    InitFromColumn();
    EnableNumberControls();
    return CPosSaveDlg::OnInitDialog();
}

// The widths of a column that shows a document field stay within the
// document's default column at the same place.
void CColumnAttrDlg::InitSpins()
{
    const int count = int(m_pForm->m_columns.size());
    // A new column may also go behind the last one: with 5 columns the place runs from 1 to 6, in
    // edit mode from 1 to 5.
    m_number->SetRange(1, count + (m_bNewMode ? 1 : 0));
    m_number->SetPos(m_pGrid && m_pGrid->GetItemCount() > 0 ? m_pGrid->GetItemText(m_nColumn, 0).toInt() : 1);
    int maxEdit = kMaxWidth;
    int maxDisplay = kMaxWidth;
    // The remainder drops the chosen flag and leaves the id of the document field, 0 for a column
    // that shows none. Such a column, like a new one, keeps the general width limit.
    if (!m_bNewMode && m_nColumn < count && m_pForm->m_columns[m_nColumn].nType % CFormColumn::kChosen != 0) {
        // TakeDefaultColumns writes into the form it is given, so it gets a copy. Without a
        // document the copy still holds the column's present widths, and these become the limits.
        CFormStruct defaults = *m_pForm;
        if (m_pDoc)
            m_pDoc->TakeDefaultColumns(defaults);
        if (m_nColumn < defaults.m_columns.size()) {
            // A default nFact of 1210 allows an edit width of up to 10 and a display width of up
            // to 12.
            maxEdit = defaults.m_columns[m_nColumn].nFact % 100;
            maxDisplay = defaults.m_columns[m_nColumn].nFact / 100;
        }
    }
    m_edit->SetRange(1, maxEdit);
    m_display->SetRange(1, maxDisplay);
    m_least->SetRange(0, kMaxDecimals);
    m_most->SetRange(0, kMaxDecimals);
}

// In new mode the name, formula, scale and total of the row at m_nColumn, if there is one, are
// still taken over as a starting point, while value type, alignment, kind, widths and decimals get
// set values.
void CColumnAttrDlg::InitFromColumn()
{
    const bool exists = m_nColumn < m_pForm->m_columns.size();
    const CFormColumn column = exists ? m_pForm->m_columns[m_nColumn] : CFormColumn();
    QString name, valueType, alignment, formula;
    int kind = 0, scale = 0, total = 0;
    column.ParseDescriptor(name, valueType, alignment, kind, formula, scale, total);
    if (!exists)
        total = CFormColumn::NoTotal;
    if (m_bNewMode) {
        valueType = QStringLiteral("NUMBER");
        alignment = QStringLiteral("RIGHT");
        kind = CFormColumn::FormulaColumn;
    }
    m_name->setText(name);
    m_formula->setText(formula);
    // Kinds 1 and 2 can be swapped for each other, and the combo index is the kind minus 1. A
    // fixed column has a single entry, and its kind, formula and value type are locked.
    if (m_bNewMode || kind > CFormColumn::FixedColumn) {
        m_kind->addItems({CFormColumnTexts::KindName(1), CFormColumnTexts::KindName(2)});
        m_kind->setCurrentIndex(kind - 1);
    } else {
        m_kind->addItem(CFormColumnTexts::KindName(0));
        m_kind->setCurrentIndex(0);
        for (QWidget *fixed : {static_cast<QWidget *>(m_formula), static_cast<QWidget *>(m_kind),
                               static_cast<QWidget *>(m_numeric), static_cast<QWidget *>(m_text)})
            fixed->setEnabled(false);
    }
    m_scale->addItems(CFormColumnTexts::ScaleNames());
    // Index 0 stands for kMinScale, and Compose adds the offset back. A scale outside the list
    // leaves no entry chosen, which CheckValues refuses.
    m_scale->setCurrentIndex(scale - CFormColumnTexts::kMinScale);
    m_total->addItems(CFormColumnTexts::TotalNames());
    m_total->setCurrentIndex(total);
    const bool number = CFormColumnTexts::IsNumberType(valueType);
    m_numeric->setChecked(number);
    m_text->setChecked(!number);
    m_right->setChecked(alignment == QLatin1String("RIGHT"));
    m_middle->setChecked(alignment == QLatin1String("MID"));
    m_left->setChecked(!m_right->isChecked() && !m_middle->isChecked());
    m_edit->SetPos(m_bNewMode ? 10 : column.nFact % 100);
    m_display->SetPos(m_bNewMode ? 10 : column.nFact / 100);
    m_least->SetPos(m_bNewMode ? 2 : column.nLess);
    m_most->SetPos(m_bNewMode ? 2 : column.nMore);
}

// Disabling does not take the values out of use: for a text column CheckValues still tests the
// decimals, and Compose still writes them and the scale.
void CColumnAttrDlg::EnableNumberControls()
{
    const bool number = !m_text->isChecked();
    m_least->EnableWithBuddy(number);
    m_most->EnableWithBuddy(number);
    m_scale->setEnabled(number);
    m_total->setEnabled(number);
}

void CColumnAttrDlg::OnNumeric()
{
    if (m_text->isChecked())
        m_total->setCurrentIndex(CFormColumn::NoTotal);
    m_numeric->setChecked(true);
    m_text->setChecked(false);
    EnableNumberControls();
}

void CColumnAttrDlg::OnText()
{
    m_text->setChecked(true);
    m_numeric->setChecked(false);
    EnableNumberControls();
}

// Raises the lower end of the other field's range and pulls its value along when it is too small.
// With least 3 and most 2, most gets the range 3 to 4 and becomes 3. An unreadable entry changes
// nothing.
void CColumnAttrDlg::OnLeaveLeast()
{
    int least = 0;
    if (!m_least->ReadValue(least))
        return;
    m_most->SetRange(least, kMaxDecimals);
    int most = 0;
    if (m_most->ReadValue(most) && most < least)
        m_most->SetPos(least);
}

// Sets a range but no value: with most 1, least may run from 0 to 1, and a larger least is left
// for CheckValues to refuse.
void CColumnAttrDlg::OnLeaveMost()
{
    int most = 0;
    if (m_most->ReadValue(most))
        m_least->SetRange(0, most);
}

bool CColumnAttrDlg::CheckValues()
{
    int value = 0;
    int least = 0;
    int most = 0;
    QString name = m_name->text();
    if (TrimMode(name, 2))
        return refuseAndFocus(QStringLiteral("栏名不能为空，重输！"), m_name);
    if (!m_number->ReadInRange(value))
        return refuseAndFocus(QStringLiteral("栏顺序号超界！"), m_number->Buddy());
    if (!m_display->ReadInRange(value))
        return refuseAndFocus(QStringLiteral("显示宽度超界！"), m_display->Buddy());
    if (!m_edit->ReadInRange(value))
        return refuseAndFocus(QStringLiteral("编辑宽度超界！"), m_edit->Buddy());
    if (!m_least->ReadInRange(least))
        return refuseAndFocus(QStringLiteral("至少保留小数位数不合适！"), m_least->Buddy());
    // The two ranges follow each other only once a leave handler has run, so the pair is compared
    // here too: least 3 with most 2 is refused even if both lie in 0 to 4.
    if (!m_most->ReadInRange(most) || most < least)
        return refuseAndFocus(QStringLiteral("最多保留小数位数不合适！"), m_most->Buddy());
    if (m_kind->currentIndex() < 0)
        return refuseAndFocus(QStringLiteral("未选择栏类型！"), m_kind);
    if (m_scale->currentIndex() < 0)
        return refuseAndFocus(QStringLiteral("未选择放缩因子！"), m_scale);
    return true;
}

// Starts from the stored column so that members without a control, such as nType, survive an edit.
// Expects fields that CheckValues has passed.
CFormColumn CColumnAttrDlg::Compose() const
{
    CFormColumn column = m_nColumn < m_pForm->m_columns.size() ? m_pForm->m_columns[m_nColumn] : CFormColumn();
    int display = 0, edit = 0;
    m_display->ReadValue(display);
    m_edit->ReadValue(edit);
    m_least->ReadValue(column.nLess);
    m_most->ReadValue(column.nMore);
    column.nFact = edit + display * 100;
    QString name, valueType, alignment, formula;
    int kind = 0, scale = 0, total = 0;
    // The stored descriptor supplies the kind and value type of a fixed column, which keeps both;
    // the remaining parts come from the controls.
    column.ParseDescriptor(name, valueType, alignment, kind, formula, scale, total);
    total = m_total->currentIndex();
    if (m_bNewMode || kind > CFormColumn::FixedColumn) {
        kind = m_kind->currentIndex() + 1;
        valueType = m_text->isChecked() ? QStringLiteral("MDBSTRING") : QStringLiteral("NUMBER");
        if (m_text->isChecked())
            total = CFormColumn::NoTotal;
    }
    if (total < 0)
        total = CFormColumn::NoTotal;
    // ComputeAcross is kept only from ComputedColumn upwards; a lower kind gets SumDown instead,
    // without a message.
    if (total == CFormColumn::ComputeAcross && kind < CFormColumn::ComputedColumn)
        total = CFormColumn::SumDown;
    alignment = m_left->isChecked() ? QStringLiteral("LEFT") : m_middle->isChecked() ? QStringLiteral("MID")
                                                                                        : QStringLiteral("RIGHT");
    scale = m_scale->currentIndex() + CFormColumnTexts::kMinScale;
    QString trimmedName = m_name->text();
    TrimMode(trimmedName, 2);
    column.SetDescriptor(trimmedName, valueType, alignment, kind, m_formula->text(), scale, total);
    return column;
}

bool CColumnAttrDlg::CheckData()
{
    if (!CheckValues())
        return false;
    // The limit counts the bytes of the composed text, two for a Chinese character in GBK, so it
    // can be tested only after Compose. Place comes last, so a refusal leaves the form untouched.
    CFormColumn column = Compose();
    if (Gbk::byteWidth(column.sFormula) > kMaxDescriptor)
        return refuseAndFocus(QStringLiteral("公式长度超界！"), m_formula);
    Place(column);
    return true;
}

// A new column is chosen and shows no document field; it goes in before
// the given row, then moves to the place typed.
void CColumnAttrDlg::Place(const CFormColumn &column)
{
    QList<CFormColumn> &columns = m_pForm->m_columns;
    int index = std::clamp(m_nColumn, 0, int(columns.size()));
    if (m_bNewMode) {
        columns.insert(index, column);
        // Compose may have copied the field id of the row the new column goes in front of; plain
        // kChosen drops it.
        columns[index].nType = CFormColumn::kChosen;
    } else {
        columns[index] = column;
    }
    int target = 1;
    m_number->ReadValue(target);
    target = std::clamp(target, 1, int(columns.size()));
    // The column ends exactly at the place typed, since QList::move counts the index after taking
    // the item out: with 6 columns, index 2 and place 6 give move(2, 5).
    if (target - 1 != index)
        columns.move(index, target - 1);
    m_nFinal = target;
}
