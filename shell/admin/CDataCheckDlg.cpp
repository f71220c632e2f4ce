/*
 * Evaluates the formulas of a CDataCheckList for a chosen month and marks each checked theme as
 * holding, not holding or failed. OnInitDialog fills the list and the months; CheckData does the
 * run and is also reached through the list's checkRequested signal. Evaluator, system variables
 * and the right to edit them come from DataCheckHost::current(), so a host must be in place before
 * the dialog is initialised.
 */
#include "CDataCheckDlg.h"

#include "CDataCheckList.h"
#include "DataCheckHost.h"
#include "core/MessageBox.h"
#include "eval/CCaculate.h"
#include "res/DialogIds.h"
#include "shell/frame/CTqApp.h"
#include "toolkit/dialogs/CWaitBox.h"
#include "ui/ControlIds.h"

#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <cmath>

CDataCheckDlg::CDataCheckDlg(CDatabase *db, QWidget *parent)
    : CTqDlg(Idd::DataCheck, parent), m_pDatabase(db), m_list(new CDataCheckList(db, this)),
      m_month(new QComboBox(this)), m_variables(new QPushButton(QStringLiteral("&V.变量表"), this))
{
    SetControlId(m_month, IdMonth);
    SetControlId(m_variables, IdVariables);
    // Otherwise the button could take Enter while it has the focus.
    m_variables->setAutoDefault(false);
    m_list->setMinimumSize(720, 300);
    auto *monthLabel = new QLabel(QStringLiteral("月份："), this);
    monthLabel->setBuddy(m_month);
    QDialogButtonBox *buttons = CreateOkCancelBox(QStringLiteral("&S.检测"), QStringLiteral("&X.取消"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(m_list, 0, 0, 1, 5);
    layout->addWidget(monthLabel, 1, 0);
    layout->addWidget(m_month, 1, 1);
    layout->addWidget(m_variables, 1, 2);
    layout->addWidget(buttons, 1, 4);
    layout->setColumnStretch(3, 1);
    connect(m_variables, &QPushButton::clicked, this, &CDataCheckDlg::OnVariables);
    connect(m_list, &CDataCheckList::checkRequested, this, [this] { CheckData(); });
}

bool CDataCheckDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    setWindowTitle(QStringLiteral("数据关系检测..."));
    DataCheckHost::current()->EnsureSystemVariables(m_pDatabase);
    m_list->SetUp();
    for (int month = 1; month <= 12; ++month)
        m_month->addItem(QString::asprintf("%-3d", month) + QStringLiteral("月"));
    // Item indexes start at 0: in March, month() is 3 and index 2 is chosen.
    m_month->setCurrentIndex(QDate::currentDate().month() - 1);
    m_variables->setEnabled(DataCheckHost::current()->CanEditVariables());
    return true;
}

// Themes that were not checked this time keep the state they had.
bool CDataCheckDlg::CheckData()
{
    // No choice is index -1, which gives month 0 and is refused below.
    const int month = m_month->currentIndex() + 1;
    if (month < 1) {
        ShowMessage(QStringLiteral("未选择月份！"), MsgButtons::Ok, MsgIcon::Stop);
        m_month->setFocus();
        return false;
    }
    CTqApp *app = GetTqApp();
    const int year = app ? app->m_accountDb.GetYear() : QDate::currentDate().year();
    const std::unique_ptr<CCaculate> evaluator = DataCheckHost::current()->CreateEvaluator(m_pDatabase, year, month);
    // No return lies between here and EnableControls(true); one added there would leave the dialog
    // disabled.
    EnableControls(false);
    {
        CWaitBox wait;
        // No selection means every row is checked; with rows 0 and 3 selected, only those two are.
        const bool all = m_list->GetSelectedCount() == 0;
        for (int row = 0; row < m_list->GetItemCount(); ++row) {
            if (!all && !m_list->IsItemSelected(row))
                continue;
            double value = 0;
            // Stays when the formula cannot be evaluated. Otherwise the size of the value decides
            // and its sign does not matter.
            int state = CDataCheckList::Failed;
            if (evaluator->EvaluateNumber(value, m_list->GetItemText(row, 2)))
                state = std::fabs(value) >= kHolds ? CDataCheckList::Holding : CDataCheckList::NotHolding;
            m_list->SetState(m_list->ThemeNumber(row), state);
        }
    }
    EnableControls(true);
    // Refilled only after the loop, which reads formulas and theme numbers by row.
    m_list->Refill(true);
    // False after a finished run too, so the operator can check another month.
    return false;
}

void CDataCheckDlg::EnableControls(bool enable)
{
    for (QWidget *control : {static_cast<QWidget *>(m_list), static_cast<QWidget *>(m_month),
                             static_cast<QWidget *>(m_variables), FindControl(this, 1), FindControl(this, 2)}) {
        if (control)
            control->setEnabled(enable);
    }
    // The loop above has enabled the variables button regardless of the host's answer, so that
    // answer is applied again.
    if (enable)
        m_variables->setEnabled(DataCheckHost::current()->CanEditVariables());
}

void CDataCheckDlg::OnVariables()
{
    DataCheckHost::current()->EditSystemVariables(m_pDatabase, this);
}
