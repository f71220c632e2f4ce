/*
 * Lets the user limit the fee statistics and keeps the answer as seven texts in m_conditions. The
 * constructor builds the controls, OnInitDialog fills them from the texts handed in, and CheckData
 * writes the texts back from the controls. An empty text means no limit, which the two lists show
 * as "全部". The grouping decides whether a tariff category counts, and the chosen method decides
 * whether a bank does.
 */
#include "CDfSumCondDlg.h"

#include "CDlDfSumDoc.h"
#include "CDlReportOpenDlg.h"

#include "core/MessageBox.h"
#include "electricity/master/codes/CGlBank.h"
#include "electricity/master/module/CDlDataType.h"
#include "res/DialogIds.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "ui/ControlIds.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kAll = QStringLiteral("全部");
const QString kBankCollection = QStringLiteral("2 银行托收");

// These are the places in m_conditions, which callers rely on. They differ from the order on
// screen, where the network stands above the industry.
enum Condition { Month = 0, CardBook, Industry, Node, Tariff, Method, Bank, ConditionCount };

// The entry that begins with the text, or the first ("全部") for none.
void SelectStartingWith(QComboBox *combo, const QString &text)
{
    // Entry 0 is "全部" and is never compared. An empty text has to skip the loop, since every entry
    // starts with it and entry 1 would be chosen. The text "2" finds "2 银行托收"; a text that no
    // entry starts with falls back to "全部".
    int selected = 0;
    for (int i = 1; i < combo->count() && !text.isEmpty(); ++i) {
        if (combo->itemText(i).startsWith(text)) {
            selected = i;
            break;
        }
    }
    combo->setCurrentIndex(selected);
}

} // namespace

CDfSumCondDlg::CDfSumCondDlg(CDatabase *database, int groupingIndex, const QStringList &conditions, QWidget *parent)
    : CTqDlg(Idd::DfSumCond, parent)
    , m_pDatabase(database)
    , m_nGroupIndex(groupingIndex)
    , m_conditions(conditions)
    , m_month(new QComboBox(this))
    , m_method(new QComboBox(this))
    , m_bank(new QComboBox(this))
{
    // A shorter list is filled up with empty texts, so that every Condition is a valid index
    // later.
    m_conditions.resize(ConditionCount);
    SetControlId(m_month, IdMonth);
    SetControlId(m_method, IdMethod);
    SetControlId(m_bank, IdBank);
    auto *limits = new QGroupBox(QStringLiteral("限制条件"), this);
    auto *grid = new QGridLayout(limits);
    m_cardBook = AddCodeRow(grid, 0, QStringLiteral("卡  本："), IdCardBook, IdPickCardBook, DlCodePicker::CardBook);
    m_node = AddCodeRow(grid, 1, QStringLiteral("供电网络："), IdNode, IdPickNode, DlCodePicker::NetNode);
    m_industry = AddCodeRow(grid, 2, QStringLiteral("用电行业："), IdIndustry, IdPickIndustry, DlCodePicker::Industry);
    m_tariff = AddCodeRow(grid, 3, QStringLiteral("电价类别："), IdTariff, IdPickTariff, DlCodePicker::Tariff);
    // AddCodeRow returns only the edit, so the tariff's button is found by its id; OnInitDialog
    // enables the two together.
    m_pickTariff = FindControl(limits, IdPickTariff);
    const std::pair<const char *, QComboBox *> combos[] = {{"&F.收费方式：", m_method}, {"&H.收费银行：", m_bank}};
    for (int i = 0; i < 2; ++i) {
        auto *label = new QLabel(QString::fromUtf8(combos[i].first), limits);
        label->setBuddy(combos[i].second);
        // Rows 4 and 5 follow the four code rows; the lists span the edit and button columns.
        grid->addWidget(label, 4 + i, 0);
        grid->addWidget(combos[i].second, 4 + i, 1, 1, 2);
    }
    connect(m_method, &QComboBox::currentIndexChanged, this, &CDfSumCondDlg::UpdateBankState);
    auto *months = new QFormLayout;
    months->addRow(QStringLiteral("统计月份："), m_month);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(months);
    layout->addWidget(limits);
    layout->addWidget(CreateOkCancelBox(QStringLiteral("&O.打开"), QStringLiteral("&X.取消")));
}

CCheckEdit *CDfSumCondDlg::AddCodeRow(QGridLayout *grid, int row, const QString &label, int editId, int buttonId,
                                      DlCodePicker::Kind kind)
{
    QWidget *box = grid->parentWidget();
    auto *edit = new CCheckEdit(box);
    auto *pick = new QPushButton(QStringLiteral("..."), box);
    pick->setFixedWidth(pick->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 12);
    SetControlId(edit, editId);
    SetControlId(pick, buttonId);
    connect(pick, &QPushButton::clicked, this, [this, kind, edit] { Pick(kind, edit); });
    grid->addWidget(new QLabel(label, box), row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(pick, row, 2);
    return edit;
}

bool CDfSumCondDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    setWindowTitle(QStringLiteral("电量电费统计报表"));
    // A bank list that could not be read is not offered as no banks.
    QList<CGlBank> banks;
    if (!CGlBank::LoadAll(banks)) {
        EndUnshown();
        return true;
    }
    // Under another grouping a tariff handed in is dropped before the edits are filled, so the
    // disabled edit stays empty.
    const bool byTariff = m_nGroupIndex == CDlDfSumDoc::ByTariff;
    if (!byTariff)
        m_conditions[Tariff].clear();
    m_tariff->setEnabled(byTariff);
    m_pickTariff->setEnabled(byTariff);
    CDlReportOpenDlg::FillMonthCombo(m_month, m_conditions[Month]);
    const std::pair<CCheckEdit *, int> edits[] = {
        {m_cardBook, CardBook}, {m_node, Node}, {m_industry, Industry}, {m_tariff, Tariff}};
    for (const auto &[edit, condition] : edits) {
        edit->SetValueKind(QStringLiteral("STRING DIGIT"), 10, 0);
        edit->setMaxLength(10);
        edit->setText(m_conditions[condition]);
    }
    // The first character of each entry after "全部" is the code that CheckData stores, so the
    // entries must keep beginning with it.
    m_method->addItems({kAll, QStringLiteral("0 坐收"), QStringLiteral("1 走收"), kBankCollection,
                        QStringLiteral("3 银行代收")});
    SelectStartingWith(m_method, m_conditions[Method]);
    m_bank->addItem(kAll);
    // The number comes first because CheckData cuts it off the front again and SelectStartingWith
    // looks for it there.
    for (const CGlBank &bank : std::as_const(banks))
        m_bank->addItem(bank.KNO + u' ' + bank.NA);
    SelectStartingWith(m_bank, m_conditions[Bank]);
    // Setting an index that is already current sends no signal, so the bank's state is set here in
    // any case.
    UpdateBankState();
    return true;
}

bool CDfSumCondDlg::IsBankCollection() const
{
    return m_method->currentText() == kBankCollection;
}

void CDfSumCondDlg::UpdateBankState()
{
    m_bank->setEnabled(IsBankCollection());
}

void CDfSumCondDlg::Pick(DlCodePicker::Kind kind, CCheckEdit *edit)
{
    QString code;
    // When nothing was picked, the edit keeps what was typed.
    if (!DlCodePicker::Pick(kind, m_pDatabase, this, code))
        return;
    edit->setText(code);
    UpdateBankState();
    if (kind != DlCodePicker::Tariff)
        edit->setFocus();
}

bool CDfSumCondDlg::CheckData()
{
    // The month is checked before anything is stored, so a refusal leaves m_conditions unchanged.
    const QString month = CDlReportOpenDlg::ChosenMonth(m_month);
    if (month.isEmpty()) {
        ShowMessage(QStringLiteral("没有选择月份！"), MsgButtons::Ok, MsgIcon::Stop);
        m_month->setFocus();
        return false;
    }
    m_conditions[Month] = month;
    m_conditions[CardBook] = m_cardBook->text().trimmed();
    m_conditions[Node] = m_node->text().trimmed();
    m_conditions[Industry] = m_industry->text().trimmed();
    m_conditions[Tariff] = m_nGroupIndex == CDlDfSumDoc::ByTariff ? m_tariff->text().trimmed() : QString();
    // "1 走收" is stored as "1", and "全部" as an empty text.
    m_conditions[Method] = m_method->currentIndex() > 0 ? m_method->currentText().left(1) : QString();
    // A bank chosen before the method was changed stays selected in the disabled list; clearing
    // first keeps it out of the conditions.
    m_conditions[Bank].clear();
    if (IsBankCollection() && m_bank->currentIndex() > 0)
        m_conditions[Bank] = m_bank->currentText().left(DlIntParam(DlSystemParams::BankLength));
    return true;
}
