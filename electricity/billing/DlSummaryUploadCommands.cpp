#include "DlSummaryUploadCommands.h"

#include "CDlSumFileBox.h"
#include "db/CCsRecord.h"
#include "shell/admin/AppBackupContext.h"
#include "shell/frame/CTqApp.h"
#include "shell/frame/CTqMainFrm.h"
#include "util/CFilePathTool.h"

#include <QDir>

#include <tuple>

namespace {

// The local parameter file's rows of the last files: item 1 written, item
// 2 the first accepted.
constexpr int kLastFolderGroup = 9009;
constexpr int kLastWritten = 1;
constexpr int kLastAccepted = 2;
const QString kLastFolderName = QStringLiteral("用电营业管理数据汇总文件");
const QString kFileTitle = QStringLiteral("用电营业管理数据汇总文件");
// The extension of the files the business offices write; this edition's
// own files are accepted too.
const QString kBusinessExtension = QStringLiteral("wxbrpt");

} // namespace

QString DlSummaryUploadCommands::LastFile(int item)
{
    CCsRecord row;
    CDaoDatabase *local = GetLocalDatabase();
    return local && CCsRecord(local).Read(kLastFolderGroup, item, row) == true ? row.m_strCsVal : QString();
}

void DlSummaryUploadCommands::StoreLastFile(int item, const QString &path)
{
    // The file is written or accepted all the same: one not remembered
    // only leaves the file box at the former folder next time, and the
    // local file tells nothing.
    std::ignore = CCsRecord(GetLocalDatabase()).Replace(kLastFolderGroup, item, kLastFolderName, path);
}

QString DlSummaryUploadCommands::StartFolder(const QString &lastFile)
{
    const QString folder = CFilePathTool::GetDirectory(lastFile);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

CDlSumExchange::Account DlSummaryUploadCommands::AppAccount(CTqApp &app)
{
    return {app.m_accountDb.GetDatabase(), AppBackupContext(),
            [&app](CDatabase *work) { return app.CreateSystemTables(work); }};
}

void DlSummaryUploadCommands::GenerateUploadFile(CTqApp &app)
{
    // The unit name is the operator's text: a separator in it must not lead
    // the file into another folder.
    QString unit = app.m_accountDb.GetUnitName();
    unit.replace(u'/', u'_');
    const QString extension = app.m_strDataCode + QStringLiteral("rpt");
    const QString proposed = QStringLiteral("%1/%2%3.%4").arg(StartFolder(LastFile(kLastWritten)), unit, kFileTitle,
                                                               extension);
    CDlSumFileBox box(CDlSumFileBox::Save, {extension}, proposed, app.MainFrame());
    const QStringList chosen = box.Choose();
    if (chosen.isEmpty())
        return;
    bool checked = false;
    m_exchange.GenerateUploadFile(AppAccount(app), chosen.first(), checked);
    if (checked)
        StoreLastFile(kLastWritten, chosen.first());
}

void DlSummaryUploadCommands::AcceptUploadFiles(CTqApp &app)
{
    const QString last = LastFile(kLastAccepted);
    const QString proposed = last.isEmpty() ? StartFolder(last) : last;
    CDlSumFileBox box(CDlSumFileBox::Open, {kBusinessExtension, app.m_strDataCode + QStringLiteral("rpt")},
                      proposed, app.MainFrame());
    const QStringList chosen = box.Choose();
    if (!chosen.isEmpty() && !m_exchange.AcceptUploadFiles(AppAccount(app), chosen).isEmpty())
        StoreLastFile(kLastAccepted, chosen.first());
}
