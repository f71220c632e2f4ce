/*
 * Lets the user pick a print item and edit that item's fields and paper size. The chosen entry's
 * number is put into the field list's m_nItem, which the paper button also uses as the row group
 * to save under. m_bEditingPaper splits the dialog into two modes: either the item box and field
 * list are enabled, or the paper box and its cancel button are. A handler that changes the flag
 * must call EnableControls afterwards, because that is where the controls follow it.
 */
#include "CSpecialPrintDlg.h"

#include "CPaperList.h"
#include "CPrintFieldListCtrl.h"
#include "CPrintPage.h"
#include "core/MessageBox.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "toolkit/ToolkitHost.h"
#include "ui/ControlIds.h"
#include "util/NumberText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The smallest accepted paper side in tenths of a millimetre: 500 is 50 mm.
constexpr int kSmallestPaper = 500;
constexpr int kItemDigits = 4;

} // namespace

void CSpecialPrintDlg::GetSpecialPrintItems(int zero, int item, QList<int> &numbers, QStringList &names,
                                            CDatabase *db)
{
    numbers.clear();
    names.clear();
    ToolkitHost::current()->GetSpecialPrintItems(zero, item, numbers, names, db);
}

CSpecialPrintDlg::CSpecialPrintDlg(CDatabase *database, QWidget *parent)
    : CTqDlg(Idd::SpecialPrint, parent), m_pDatabase(database)
{
    setWindowTitle(QStringLiteral("特殊打印设置"));
    m_bEnterMovesFocus = false;
    BuildControls();
    // The list exists only after BuildControls, and it gets its database here, before OnInitDialog
    // fills it.
    m_list->m_pDatabase = database;
}

void CSpecialPrintDlg::BuildControls()
{
    m_comboItems = new QComboBox(this);
    SetControlId(m_comboItems, IdItems);
    // The activated signal comes only from a user's choice, so the setCurrentIndex call in
    // OnInitDialog does not reach OnItemChosen.
    connect(m_comboItems, &QComboBox::activated, this, &CSpecialPrintDlg::OnItemChosen);
    m_list = new CPrintFieldListCtrl(this, this);
    SetControlId(m_list, IdFields);
    m_comboPaper = new QComboBox(this);
    m_comboPaper->setEditable(true);
    // Without NoInsert, pressing Enter in the editable box would add the typed text to its
    // entries.
    m_comboPaper->setInsertPolicy(QComboBox::NoInsert);
    SetControlId(m_comboPaper, IdPaper);
    m_buttonPaper = new QPushButton(this);
    SetControlId(m_buttonPaper, IdPaperButton);
    connect(m_buttonPaper, &QPushButton::clicked, this, &CSpecialPrintDlg::OnPaperButton);
    m_buttonCancel = new QPushButton(QStringLiteral("取消"), this);
    SetControlId(m_buttonCancel, IdPaperCancel);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CSpecialPrintDlg::OnPaperCancel);

    auto *grid = new QGridLayout(this);
    auto *items = new QLabel(QStringLiteral("&L.打印项目："), this);
    items->setBuddy(m_comboItems);
    grid->addWidget(items, 0, 0);
    grid->addWidget(m_comboItems, 0, 1, 1, 4);
    grid->addWidget(m_list, 1, 0, 1, 5);
    auto *paper = new QLabel(QStringLiteral("&P.纸张尺寸："), this);
    paper->setBuddy(m_comboPaper);
    grid->addWidget(paper, 2, 0);
    grid->addWidget(m_comboPaper, 2, 1);
    grid->addWidget(m_buttonPaper, 2, 2);
    grid->addWidget(m_buttonCancel, 2, 3);
    // Every change is stored as it is made: closing is all that is left.
    auto *close = new QPushButton(QStringLiteral("&X.关闭"), this);
    // Keeps Enter from pressing this button by auto-default and so closing the dialog.
    close->setAutoDefault(false);
    SetControlId(close, DlgId::Cancel);
    grid->addWidget(close, 2, 4);
    m_list->setMinimumSize(600, 320);
}

bool CSpecialPrintDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    QList<int> numbers;
    QStringList names;
    GetSpecialPrintItems(0, -1, numbers, names, m_pDatabase);
    m_comboItems->clear();
    // The number is left-aligned in five columns, so ReadCurrentItem can cut it out again: 12
    // becomes "12" and three blanks, whose first four characters trim back to 12. A missing name
    // leaves the number alone.
    for (qsizetype i = 0; i < numbers.size(); ++i)
        m_comboItems->addItem(QStringLiteral("%1").arg(numbers[i], -5) + names.value(i));
    m_comboItems->setCurrentIndex(numbers.isEmpty() ? -1 : 0);
    CPaperList::Fill(m_comboPaper);
    m_list->Initialize();
    m_list->SetViewType(CTqListCtrl::LVS_REPORT);
    m_list->SetSingleSelection(true);
    m_list->AddExtendedStyle(CTqListCtrl::LVS_EX_FULLROWSELECT | CTqListCtrl::LVS_EX_GRIDLINES);
    m_list->InsertFieldColumns();
    // Sets m_nItem from the selected entry, so it has to come before FillFields.
    ReadCurrentItem();
    m_list->FillFields();
    EnableControls();
    return true;
}

// Item numbers have at most four digits; a shorter one is followed by
// blanks in its entry, which are not part of the number.
void CSpecialPrintDlg::ReadCurrentItem()
{
    const int index = m_comboItems->currentIndex();
    m_list->m_nItem = index < 0 ? -1 : StrToInt(m_comboItems->itemText(index).left(kItemDigits).trimmed());
}

void CSpecialPrintDlg::OnItemChosen()
{
    const int before = m_list->m_nItem;
    ReadCurrentItem();
    // Choosing the same entry again leaves the list as it is.
    if (m_list->m_nItem != before)
        m_list->FillFields();
}

void CSpecialPrintDlg::ShowPaper(int width, int height)
{
    m_strPaper = CPaperList::Show(m_comboPaper, width, height);
}

void CSpecialPrintDlg::EnableControls()
{
    m_comboItems->setEnabled(!m_bEditingPaper);
    m_list->setEnabled(!m_bEditingPaper);
    m_comboPaper->setEnabled(m_bEditingPaper);
    m_buttonCancel->setEnabled(m_bEditingPaper);
    m_buttonCancel->setVisible(m_bEditingPaper);
    m_buttonPaper->setText(m_bEditingPaper ? QStringLiteral("确认") : QStringLiteral("纸张"));
}

// Leaves m_bEditingPaper set, so the user can correct the text or cancel.
bool CSpecialPrintDlg::RefusePaper(const QString &message)
{
    ShowMessage(message, MsgButtons::Ok, MsgIcon::Stop);
    m_comboPaper->setFocus();
    return false;
}

// One button serves both modes: the first click only opens the paper box, the second checks, saves
// and closes it. Without a positive item number there is no group to save under, and nothing
// happens.
void CSpecialPrintDlg::OnPaperButton()
{
    const int item = m_list->m_nItem;
    if (item <= 0)
        return;
    if (!m_bEditingPaper) {
        m_bEditingPaper = true;
        EnableControls();
        m_comboPaper->setFocus();
        return;
    }
    // Starting at 0 means that a height ReadSize does not set is refused below as too small.
    int height = 0;
    const std::optional<int> width = CPaperList::ReadSize(m_comboPaper->currentText(), &height);
    if (!width) {
        RefusePaper(QStringLiteral("未录入有效的纸张宽度！"));
        return;
    }
    if (*width < kSmallestPaper || height < kSmallestPaper) {
        RefusePaper(QStringLiteral("纸张太小！"));
        return;
    }
    // This page prints nothing; it only carries the two sides to SavePaperSize.
    CPrintPage page;
    page.m_nPaperWidth = *width;
    page.m_nPaperHeight = height;
    page.SavePaperSize(item, m_pDatabase);
    // Renews m_strPaper, so that cancelling a later edit returns to the size just saved.
    ShowPaper(*width, height);
    m_bEditingPaper = false;
    EnableControls();
}

void CSpecialPrintDlg::OnPaperCancel()
{
    if (!m_bEditingPaper)
        return;
    const int index = m_comboPaper->findText(m_strPaper, Qt::MatchExactly);
    // With no matching entry the index is -1, which clears the edit text; the kept text must
    // therefore be put back after this call.
    m_comboPaper->setCurrentIndex(index);
    if (index < 0)
        m_comboPaper->setEditText(m_strPaper);
    m_bEditingPaper = false;
    EnableControls();
}

void CSpecialPrintDlg::OnOK()
{
    if (!m_bEditingPaper)
        m_list->OnModify();
}
