/*
 * Lets the user choose a network period and, if wanted, a node code, and hands both back through
 * Period and NodeCode. OnInitDialog sizes the code field from the system parameters and fills the
 * period list; the picker only writes into these two fields, so whatever it brings still passes
 * CheckData. CheckData copies the fields into the results after its last test has passed, which is
 * why callers read the results only after the dialog was accepted.
 */
#include "CElnetQueryDlg.h"

#include "CDirSheet.h"
#include "CElnet.h"
#include "CPowerNetworkDlg.h"
#include "electricity/master/module/CDlDataType.h"

#include "core/MessageBox.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "ui/ControlIds.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

CElnetQueryDlg::CElnetQueryDlg(CDatabase *database, const QString &nodeCode, QWidget *parent)
    : CTqDlg(Idd::ElnetQuery, parent)
    , m_pDatabase(database)
    , m_strNodeCode(nodeCode)
    , m_periods(new QComboBox(this))
    , m_code(new CCheckEdit(this))
{
    setWindowTitle(QStringLiteral("查询供电网络"));
    SetControlId(m_periods, 1189);
    SetControlId(m_code, 1190);
    auto *pick = new QPushButton(QStringLiteral(">>"), this);
    SetControlId(pick, 1191);
    pick->setAutoDefault(false);
    pick->setFixedWidth(pick->fontMetrics().horizontalAdvance(QStringLiteral(">>")) + 24);
    connect(pick, &QPushButton::clicked, this, &CElnetQueryDlg::OnPickNode);

    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(m_code, 1);
    codeRow->addWidget(pick);
    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("启用时间："), m_periods);
    layout->addRow(QStringLiteral("网络节点："), codeRow);
    layout->addRow(new QLabel(QStringLiteral("注：不录入时表示整个供电网络"), this));
    layout->addRow(CreateOkCancelBox(QStringLiteral("确定"), QStringLiteral("取消")));
    // Both fields may stay as they are (the latest period, the whole
    // network): Return in either opens the query, 确定 being the default
    // button. The picker comes after the buttons, so that Tab reaches the
    // fields and 确定 first.
    SetDefaultId(DlgId::Ok);
    auto *ok = FindControlAs<QPushButton>(this, DlgId::Ok);
    auto *cancel = FindControlAs<QPushButton>(this, DlgId::Cancel);
    setTabOrder(m_periods, m_code);
    setTabOrder(m_code, ok);
    setTabOrder(ok, cancel);
    setTabOrder(cancel, pick);
}

bool CElnetQueryDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    // The field holds at most a line's code: with widths 3 and 2 that is 5 digits, so a
    // transformer's longer code cannot be typed.
    const int full = DlIntParam(DlSystemParams::SubstationLength) + DlIntParam(DlSystemParams::LineLength);
    m_code->SetValueKind(QStringLiteral("STRING DIGIT"), full, 0);
    m_code->setMaxLength(full);
    // An unread list and an empty one both end the dialog, but comparing an empty optional with 0
    // gives false, so the message below appears only when the list was read and holds no period.
    const std::optional<qsizetype> periods = CDirSheet::FillCombo(0, m_periods);
    if (!periods || *periods == 0) {
        // The settings menu's entry is where a network is first defined;
        // periods that could not be read have told so themselves.
        if (periods == 0)
            ShowMessage(QStringLiteral("未定义供电网络表！\n请先在菜单“设置”→“供电网络”中定义供电网络。"),
                        MsgButtons::Ok);
        // Closes as cancelled as soon as it would show.
        m_bNoPeriod = true;
        // The cancel waits for the event loop, so it runs after this method has returned and not
        // in the middle of the initialisation.
        QTimer::singleShot(0, this, &CElnetQueryDlg::OnCancel);
        return true;
    }
    m_periods->setCurrentIndex(m_periods->count() - 1);
    m_strPeriod = m_periods->currentText().left(6);
    m_code->setText(m_strNodeCode);
    return true;
}

void CElnetQueryDlg::OnOK()
{
    // OK can arrive before the queued cancel does; without a period it must end as a cancel too,
    // not run the checks.
    if (m_bNoPeriod)
        OnCancel();
    else
        CTqDlg::OnOK();
}

void CElnetQueryDlg::OnPickNode()
{
    CPowerNetworkDlg network(m_pDatabase, CPowerNetworkDlg::PickAny, m_code->text(), this);
    if (network.DoModal() != QDialog::Accepted)
        return;
    m_code->setText(network.ChosenCode());
    const QString period = network.Period().T;
    for (int i = 0; i < m_periods->count(); ++i) {
        // The entries begin with the period but may go on after it, hence the comparison by
        // prefix. When no entry matches, the selection stays as it was.
        if (m_periods->itemText(i).startsWith(period)) {
            m_periods->setCurrentIndex(i);
            break;
        }
    }
}

// Returns false in every case, so that a check can refuse and leave in one statement.
bool CElnetQueryDlg::Refuse(const QString &text, QWidget *field)
{
    ShowMessage(text, MsgButtons::Ok);
    field->setFocus();
    return false;
}

bool CElnetQueryDlg::CheckData()
{
    if (m_periods->currentIndex() < 0)
        return Refuse(QStringLiteral("未选择启用时间！"), m_periods);
    const QString period = m_periods->currentText().left(6);
    const QString code = m_code->text().trimmed();
    if (!code.isEmpty()) {
        const int p1 = DlIntParam(DlSystemParams::SubstationLength);
        const int p2 = DlIntParam(DlSystemParams::LineLength);
        // With widths 3 and 2, codes of 3 or 5 characters pass and one of 4 is refused before the
        // database is asked.
        if (code.size() != p1 && code.size() != p1 + p2)
            return Refuse(QString::asprintf("网络节点代码长度应为 %d 或 %d", p1, p1 + p2), m_code);
        CElnet node;
        node.T = period;
        node.KNO = code;
        const std::optional<int> found = node.Load(m_pDatabase, CElnet::ThisNode);
        // No value means the read failed and Load has already shown its message; a count of 0 is a
        // code that the chosen period does not have.
        if (!found)
            return false;
        if (*found == 0)
            return Refuse(QStringLiteral("网络节点代码“") + code + QStringLiteral("”不存在！"), m_code);
    }
    m_strPeriod = period;
    m_strNodeCode = code;
    return true;
}
