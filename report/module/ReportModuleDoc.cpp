/*
 * Answers the questions of a report document with modal dialogs, and passes saved and loaded
 * reports on to the report tree. The application and the current module are looked up at each use
 * and may be null; the helpers then do without a parent window, a right or a refresh.
 */
#include "ReportModuleDoc.h"

#include "CBbDataType.h"
#include "CBbSaveDlg.h"
#include "CReportExchangeDlg.h"
#include "CReportPasswordDlg.h"

#include "res/CommandIds.h"
#include "shell/frame/CTqApp.h"
#include "shell/frame/CTqMainFrm.h"
#include "toolkit/ModalRunner.h"
#include "toolkit/lists/CFileListModel.h"

#include <QFileDialog>

namespace {

QWidget *MainWindow()
{
    CTqApp *app = GetTqApp();
    // Null without an application; the file dialog then simply opens without a parent.
    return app ? app->MainFrame() : nullptr;
}

bool MayExchange(const QString &right)
{
    const CTqApp *app = GetTqApp();
    // The administrator is ruled out before the right is looked up, so holding the right does not
    // help there. Without an application the command is disabled as well.
    return app && !app->IsAdministrator() && HasModuleRight(CBbDataType::kModuleNumber, right);
}

void RefreshTree()
{
    if (CBbDataType *module = CBbDataType::Current())
        module->RefreshModuleWindow();
}

// After a load the report tree shows what came in.
void RunExchange(int mode)
{
    CReportExchangeDlg::Run(mode, MainWindow());
    // The outcome of the dialog is not looked at here, so the tree is also filled again after a
    // load that was cancelled.
    if (mode == CReportExchangeDlg::LoadMode)
        RefreshTree();
}

} // namespace

ReportModuleDoc::ReportModuleDoc(QObject *parent) : CTqbbDoc(parent)
{
    AddExchangeCommands();
}

void ReportModuleDoc::AddExchangeCommands()
{
    onCommand(
        Cmd::ExportReports, [] { RunExchange(CReportExchangeDlg::ExportMode); },
        [](CommandState &state) { state.enable(MayExchange(QStringLiteral("03"))); });
    onCommand(
        Cmd::LoadReports, [] { RunExchange(CReportExchangeDlg::LoadMode); },
        [](CommandState &state) { state.enable(MayExchange(QStringLiteral("04"))); });
}

bool ReportModuleDoc::RunSaveDialog(int mode, CBbDirItem &parent, CBbDirItem &child)
{
    // Both entries go in as the proposal and come out as the choice. On cancel the function
    // returns before writing to either, so the caller's values survive.
    CBbSaveDlg dialog(mode, -1, QString());
    dialog.Propose(parent, child);
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    parent = dialog.ParentEntry();
    child = dialog.ChildEntry();
    NoteChosenStamp(dialog.ChosenStamp());
    return true;
}

bool ReportModuleDoc::RunPasswordDialog(const QString &label, const QString &password)
{
    CReportPasswordDlg dialog(label, password);
    return dialog.DoModal() == QDialog::Accepted;
}

void ReportModuleDoc::ShowSavedReport()
{
    if (CBbDataType *module = CBbDataType::Current())
        module->ShowReport(nNo, sSubNo);
}

void ReportModuleDoc::RefreshReportTree()
{
    RefreshTree();
}

QString ReportModuleDoc::ChooseSaveFile(const QString &defaultName, const QString &filter, const QString &suffix)
{
    QFileDialog dialog(MainWindow());
    // Qt's own box, whose list shows the sizes and dates whole.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    CFileListModel::Install(&dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    // Qt adds this to a name typed without a suffix: with "txt", "jan" comes back as "jan.txt".
    dialog.setDefaultSuffix(suffix);
    if (!defaultName.isEmpty())
        dialog.selectFile(defaultName);
    if (ModalRunner::current()->Run(dialog) != QDialog::Accepted)
        return QString();
    // value(0) gives a null string for an empty list, where an index would be out of range; the
    // caller then sees the same answer as for a cancel.
    return dialog.selectedFiles().value(0);
}
