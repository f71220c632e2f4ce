/*
 * Sets up the electricity report program: the settings commands and the rights they need, the
 * product's identity, the modules it registers and the evaluator for form columns. The constructor
 * ties each command to a dialog or job, and those added through AddSettingsCommand are tested by
 * SettingsAllowed both when their state is asked for and when they run. The object also serves as
 * the forms host from construction until destruction, unless another host takes its place.
 */
#include "CDlReportApp.h"

#include "CDlReportDataType.h"
#include "DlFeeJobs.h"
#include "DlSummaryUpload.h"
#include "electricity/master/cardbooks/CCardBookListDlg.h"
#include "electricity/master/codes/CBranchCoDlg.h"
#include "electricity/master/codes/CDepartDlg.h"
#include "electricity/master/codes/CPriceClassDlg.h"
#include "electricity/master/codes/CUserClassDlg.h"
#include "electricity/master/network/CPowerNetworkDlg.h"
#include "electricity/master/settings/CSysParamDlg.h"
#include "forms/document/FormColumnEvaluator.h"
#include "report/model/CCaculateChild.h"
#include "report/module/ApplicationReportAccount.h"
#include "report/module/CBbDataType.h"
#include "report/view/CTqbbChildFrm.h"
#include "report/view/ReportWindows.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "store/ProgramFolder.h"

namespace {

// Both conditions must hold: while an MDI child is active the answer is false even for a user who
// has the right.
bool SettingsAllowed(const QString &right)
{
    return HasRight(right) && !IsMdiChildActive();
}

} // namespace

CDlReportApp::CDlReportApp()
{
    FormsHost::install(this);
    AddSettingsCommand(Cmd::SystemParameters, QStringLiteral("0050"), [] {
        CSysParamDlg dialog;
        dialog.DoModal();
    });
    AddSettingsCommand(Cmd::CardBooks, QStringLiteral("0054"), [] {
        CCardBookListDlg dialog(Idd::CardBookList, CCardBookListDlg::Maintain);
        dialog.DoModal();
    });
    // The check that the summary generation runs first, on its own.
    AddSettingsCommand(Cmd::FeeCheck, QStringLiteral("0062"), [] {
        DlFeeJobs::current()->CheckConsistency(GetAppDatabase(), true);
    });
    AddSettingsCommand(Cmd::PowerNetwork, QStringLiteral("0051"), [] {
        CPowerNetworkDlg dialog(GetAppDatabase(), CPowerNetworkDlg::Maintain, QString());
        dialog.DoModal();
    });
    AddCodeTableCommand<CBranchCoDlg>(Cmd::BranchCompanies, QStringLiteral("0061"));
    AddCodeTableCommand<CDepartDlg>(Cmd::Departments, QStringLiteral("0052"));
    AddCodeTableCommand<CUserClassDlg>(Cmd::UserClasses, QStringLiteral("0053"));
    AddCodeTableCommand<CPriceClassDlg>(Cmd::PriceClasses, QStringLiteral("0056"));
    // Shares right 0062 with the fee check above, so one grant opens both. This handler and the
    // next capture this object and must not run after it is gone.
    AddSettingsCommand(Cmd::GenerateUpload, QStringLiteral("0062"),
                       [this] { DlSummaryUpload::current()->GenerateUploadFile(*this); });
    AddSettingsCommand(Cmd::AcceptUpload, QStringLiteral("0063"),
                       [this] { DlSummaryUpload::current()->AcceptUploadFiles(*this); });
}

CDlReportApp::~CDlReportApp()
{
    // Withdraws the host only if it is still this object: a host installed later stays, and no
    // pointer to a destroyed one is left.
    if (FormsHost::current() == this)
        FormsHost::install(nullptr);
}

void CDlReportApp::SetProductIdentity()
{
    m_nProductNumber = 16;
    m_strVersion = QStringLiteral("5.0");
    m_strDataCode = QStringLiteral("wxp");
    m_strDataFileType = QStringLiteral("用电营业管理报表文件");
    m_strInternalName = QStringLiteral("Wexdol");
    m_strProductName = QStringLiteral("Vorlan用电营业管理报表");
    // Passes on the member set above, so it must come after that assignment.
    ProgramFolder::setInternalName(m_strInternalName);
}

void CDlReportApp::CreateModules()
{
    (new CDlReportDataType)->Register();
    (new CBbDataType(ReportWindows::MakeView, ReportWindows::MakeFrame))->Register();
}

std::unique_ptr<CCaculate> CDlReportApp::CreateColumnEvaluator(const CFormCaculate &columns)
{
    // The evaluator gets its report account before it is handed over, so the caller need not set
    // one.
    auto evaluator = std::make_unique<FormColumnEvaluator<CCaculateChild>>(columns);
    evaluator->SetAccount(&ApplicationReportAccount::Instance());
    return evaluator;
}

// The handler keeps to the rule however it is reached.
void CDlReportApp::AddSettingsCommand(int id, const QString &right, std::function<void()> run)
{
    // Both closures hold copies of what they need, because they are called after this function's
    // reference parameters have ended. Without right 0050, for example, the system parameters
    // command is disabled, and its handler returns without opening the dialog.
    onCommand(
        id,
        [right, run] {
            if (SettingsAllowed(right))
                run();
        },
        [right](CommandState &state) { state.enable(SettingsAllowed(right)); });
}
