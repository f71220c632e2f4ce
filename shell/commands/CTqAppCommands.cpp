// The application's own commands: login, new and open, the calculator, the
// special print settings, the administration commands of the system menu
// and the about box, with the rules that enable them from the logged-in
// operator and the window state.
#include "CAboutDlg.h"
#include "core/MessageBox.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"
#include "shell/admin/CBackupRestoreDlg.h"
#include "shell/admin/CDataCheckDlg.h"
#include "shell/admin/COperatorPasswordDlg.h"
#include "shell/admin/COperatorRec.h"
#include "shell/admin/COperatorRightsDlg.h"
#include "shell/admin/CSqlMaintDlg.h"
#include "shell/admin/CYearEndTransferDlg.h"
#include "shell/frame/CTqApp.h"
#include "shell/frame/CTqDataType.h"
#include "shell/frame/CTqMainFrm.h"
#include "shell/login/CBusinessMonthDlg.h"
#include "shell/login/CYearFileInfoDlg.h"
#include "toolkit/dialogs/CCalculatorDlg.h"
#include "toolkit/printing/CAppPrinter.h"
#include "toolkit/printing/CSpecialPrintDlg.h"

namespace {

// The string resource shown when no module takes a file.
constexpr int kOpenDocumentFailed = 61697;

} // namespace

// Runs inside the CTqApp constructor, so nothing here may depend on a main frame or a logged-in
// operator; the handlers look at both when the command is given.
void CTqApp::AddApplicationCommands()
{
    onCommand(Cmd::FileNew, [this] { OnFileNew(); });
    onCommand(Cmd::FileOpen, [this] { OnFileOpen(); });
    onCommand(Cmd::Calculator, [this] { OnCalculator(); });
    onCommand(Cmd::AppExit, [this] {
        if (m_pMainFrame)
            m_pMainFrame->close();
    });
    onCommand(Cmd::AppAbout, [this] { OnAppAbout(); });
    onCommand(Cmd::Password, [this] { OnPassword(); });
    onCommand(Cmd::FilePrintSetup, [] { CAppPrinter::Instance().OnFilePrintSetup(); });
    // The recent-file ids are consecutive: FileMruFile1 + 2 opens index 2, the third entry. i is
    // captured by value, so each command keeps its own index.
    for (int i = 0; i < Cmd::RecentFileCount; ++i)
        onCommand(Cmd::FileMruFile1 + i, [this, i] { OnOpenRecentFile(i); });
    AddRuledCommand(Cmd::Login, &CTqApp::OnLogin, &CTqApp::OnUpdateLogin);
    AddRuledCommand(Cmd::SpecialPrint, &CTqApp::OnSpecialPrint, &CTqApp::OnUpdateSpecialPrint);
    AddRuledCommand(Cmd::Operators, &CTqApp::OnOperators, &CTqApp::OnUpdateAdminOnly);
    AddRuledCommand(Cmd::YearFileInfo, &CTqApp::OnYearFileInfo, &CTqApp::OnUpdateAdminOnly);
    AddRuledCommand(Cmd::YearEndTransfer, &CTqApp::OnYearEndTransfer, &CTqApp::OnUpdateAdminOnly);
    AddRuledCommand(Cmd::BusinessMonth, &CTqApp::OnBusinessMonth, &CTqApp::OnUpdateAdminOnly);
    AddRuledCommand(Cmd::Backup, &CTqApp::OnBackup, &CTqApp::OnUpdateBackup);
    AddRuledCommand(Cmd::Restore, &CTqApp::OnRestore, &CTqApp::OnUpdateAdminOnly);
    AddRuledCommand(Cmd::ExportStdInterface, &CTqApp::OnExportStdInterface, &CTqApp::OnUpdateAdminOnly);
    AddRuledCommand(Cmd::ImportStdInterface, &CTqApp::OnImportStdInterface, &CTqApp::OnUpdateAdminOnly);
    AddRuledCommand(Cmd::SqlMaintenance, &CTqApp::OnSqlMaint, &CTqApp::OnUpdateSqlMaint);
    AddRuledCommand(Cmd::DataCheck, &CTqApp::OnDataCheck, &CTqApp::OnUpdateDataCheck);
}

// The handler runs only when its rule allows it, however it is reached:
// the router asks the rule too, but a command run straight on the
// application must not get round it.
void CTqApp::AddRuledCommand(int id, void (CTqApp::*handler)(), bool (CTqApp::*rule)() const)
{
    // The rule is evaluated anew at each run and each state query, so a change of operator takes
    // effect without registering again.
    onCommand(
        id,
        [this, handler, rule] {
            if ((this->*rule)())
                (this->*handler)();
        },
        [this, rule](CommandState &state) { state.enable((this->*rule)()); });
}

bool CTqApp::IsAdministrator() const
{
    return m_accountDb.GetOperatorCode() == COperatorRec::kAdministrator;
}

bool CTqApp::OnUpdateLogin() const
{
    return !IsMdiChildActive();
}

bool CTqApp::OnUpdateAdminOnly() const
{
    return IsAdministrator();
}

bool CTqApp::OnUpdateBackup() const
{
    // SeedSystemTables gives 101 only the right 0001, so the administrator is let in by his code,
    // not by 0006. The window test applies to him as well: with a document window active the
    // result is false.
    return (IsAdministrator() || HasRight(QStringLiteral("0006"))) && !IsMdiChildActive();
}

bool CTqApp::OnUpdateSqlMaint() const
{
    return (IsAdministrator() || HasRight(QStringLiteral("0007"))) && !IsMdiChildActive();
}

// The checks need their rights alone; the administrator is no exception.
bool CTqApp::OnUpdateDataCheck() const
{
    // Either right is enough to enable the command.
    return HasRight(QStringLiteral("0003")) || HasRight(QStringLiteral("0004"));
}

bool CTqApp::OnUpdateSpecialPrint() const
{
    return HasRight(QStringLiteral("0005"));
}

void CTqApp::OnLogin()
{
    Login(QString());
}

void CTqApp::OnPassword()
{
    // This command has no rule, so it does not depend on a right; the dialog is given the code of
    // the logged-in operator.
    COperatorPasswordDlg dialog(GetAppDatabase(), m_accountDb.GetOperatorCode());
    dialog.DoModal();
}

void CTqApp::OnFileNew()
{
    // With the template box hidden the command only shows it; the active module makes a document
    // when the command is given again with the box visible.
    if (!IsTemplateBoxVisible()) {
        ShowTemplateBox(true);
        return;
    }
    if (CTqDataType *module = GetActiveModule())
        module->NewDocument();
}

void CTqApp::OnFileOpen()
{
    // As in OnFileNew, the first call may only bring up the template box.
    if (!IsTemplateBoxVisible()) {
        ShowTemplateBox(true);
        return;
    }
    if (CTqDataType *module = GetActiveModule())
        module->OpenDocument();
}

void CTqApp::OnOpenRecentFile(int index)
{
    // value() gives an empty string for an index past the end of the list, and the next test then
    // ends the handler.
    const QString path = m_recentFiles.files().value(index);
    // The order matters: a file the operator may not open stays in the list, and only one that was
    // permitted and did not open is removed.
    if (path.isEmpty() || !MayOpenDocumentFile(path) || OpenPermittedDocumentFile(path))
        return;
    // The position is looked up again by path, because the list may have changed since it was
    // read.
    m_recentFiles.remove(int(m_recentFiles.files().indexOf(path)));
}

bool CTqApp::OpenDocumentFile(const QString &path)
{
    return MayOpenDocumentFile(path) && OpenPermittedDocumentFile(path);
}

bool CTqApp::MayOpenDocumentFile(const QString &path) const
{
    // Every module must agree before one of them opens the file; the first refusal shows the
    // message and ends the search.
    for (const auto &module : m_modules) {
        if (!module->MayOpenDocumentFile(path)) {
            ShowMessage(QStringLiteral("操作员“%1”无权打开文件“%2”！").arg(m_accountDb.GetOperatorCode(), path),
                        MsgButtons::Ok, MsgIcon::Stop);
            return false;
        }
    }
    return true;
}

bool CTqApp::OpenPermittedDocumentFile(const QString &path)
{
    for (const auto &module : m_modules) {
        // 0 means the module does not handle the file and the next one is tried. Any other answer
        // ends the loop: 1 gives true, -1 gives false without the message below, which is for
        // files no module took.
        const int opened = module->OpenDocumentFile(path);
        if (opened != 0)
            return opened > 0;
    }
    ShowMessage(LoadResourceString(kOpenDocumentFailed), MsgButtons::Ok, MsgIcon::Warning);
    return false;
}

void CTqApp::OnCalculator()
{
    CCalculatorDlg calculator(false, QString(), nullptr);
    calculator.DoModal();
}

void CTqApp::OnSpecialPrint()
{
    CSpecialPrintDlg dialog(GetAppDatabase());
    dialog.DoModal();
}

void CTqApp::OnYearFileInfo()
{
    CYearFileInfoDlg dialog(&m_accountDb);
    dialog.DoModal();
    // Done after every close of the dialog, since its result is not looked at.
    if (m_pMainFrame)
        m_pMainFrame->OnUpdateFrameTitle();
}

void CTqApp::OnYearEndTransfer()
{
    CYearEndTransferDlg dialog(&m_accountDb);
    dialog.DoModal();
}

void CTqApp::OnDataCheck()
{
    CDataCheckDlg dialog(GetAppDatabase());
    dialog.DoModal();
}

void CTqApp::OnOperators()
{
    COperatorRightsDlg dialog(GetAppDatabase());
    dialog.DoModal();
}

void CTqApp::OnBackup()
{
    CBackupRestoreDlg dialog(CBackupRestoreDlg::Backup);
    dialog.DoModal();
}

// The restored database replaces the open one: the operator logs in again.
void CTqApp::OnRestore()
{
    CBackupRestoreDlg dialog(CBackupRestoreDlg::Restore);
    // OnLogin is called directly, so the rule of the login command is not asked here. Any other
    // result leaves the login as it is.
    if (dialog.DoModal() == QDialog::Accepted)
        OnLogin();
}

void CTqApp::OnBusinessMonth()
{
    CBusinessMonthDlg dialog(GetAppDatabase(), m_accountDb.GetYear());
    dialog.DoModal();
}

void CTqApp::OnSqlMaint()
{
    CSqlMaintDlg dialog(GetAppDatabase());
    dialog.DoModal();
}

void CTqApp::OnAppAbout()
{
    CAboutDlg dialog(m_strProductName, m_strVersion);
    dialog.DoModal();
}
