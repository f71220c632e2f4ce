// The login: the operator chooses a year database in the login dialog,
// which opens it; then the application takes it in.
#include "CMonthArray.h"
#include "COpenDataFileDlg.h"
#include "db/CCsRecord.h"
#include "db/SqlHelpers.h"
#include "shell/frame/CTqApp.h"
#include "shell/frame/CTqDataType.h"
#include "shell/frame/CTqMainFrm.h"
#include "shell/frame/CTqTemplateBox.h"
#include "util/NumberText.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kCalendarRows = 13;

} // namespace

bool CTqApp::Login(const QString &)
{
    COpenDataFileDlg dialog(m_pMainFrame.get());
    if (dialog.DoModal() != QDialog::Accepted) {
        // The status bar named the data source of the dialog's tree.
        if (m_pMainFrame)
            m_pMainFrame->OnUpdateFrameTitle();
        return m_accountDb.GetDatabase()->IsOpen();
    }
    CAppDatabase *db = m_accountDb.GetDatabase();
    SaveLastLogin();
    m_accountDb.LoadRights();
    if (m_pMainFrame)
        m_pMainFrame->OnUpdateFrameTitle();
    WriteDataVersionRows(db);
    // A calendar whose rows could not be counted is not made again over
    // the operator's own.
    const std::optional<int> validRows =
        ReadLong(db, QStringLiteral("Select Count(*) From SysCsTab Where CS=4 And Len(Rtrim(CsVal))=8"));
    if (validRows && *validRows != kCalendarRows)
        CMonthArray::ResetMonthCalendar(db, m_accountDb.GetYear());
    UpgradeSystemTables(db);
    if (dialog.IsPasswordChecked())
        m_accountDb.UpgradePassword(dialog.TypedPassword());
    for (const auto &module : m_modules) {
        module->PrepareTables(db);
        module->LoadWindowState();
        module->RefreshModuleWindow();
    }
    ShowTemplateBox(true);
    if (m_pMainFrame && !m_pMainFrame->activeChild())
        m_pMainFrame->TemplateBox()->FocusModuleWindow();
    return true;
}

bool CTqApp::WriteDataVersionRows(CDatabase *db)
{
    CCsRecord store(db);
    CCsRecord row;
    bool ok = true;
    // Rows that could not be read (their box has shown) are not written
    // over.
    const std::optional<bool> versioned = store.Read(COpenDataFileDlg::kVersionGroup, 1, row);
    if (!versioned)
        return false;
    const bool current = *versioned && StrToLong(row.m_strCsNa) == COpenDataFileDlg::kDataFormat
                         && StrToLong(row.m_strCsVal) == COpenDataFileDlg::kDataVersion;
    if (!current) {
        store.Delete(COpenDataFileDlg::kVersionGroup, 1);
        row.Set(COpenDataFileDlg::kVersionGroup, 1, QString::number(COpenDataFileDlg::kDataFormat),
                QString::number(COpenDataFileDlg::kDataVersion));
        ok = store.Insert(row);
    }
    const QString product = m_strProductName + QStringLiteral("（") + m_strVersion + QStringLiteral("版）");
    const std::optional<bool> named = store.Read(COpenDataFileDlg::kVersionGroup, 2, row);
    if (!named)
        return false;
    if (!*named || row.m_strCsVal.compare(product, Qt::CaseInsensitive) != 0) {
        store.Delete(COpenDataFileDlg::kVersionGroup, 2);
        row.Set(COpenDataFileDlg::kVersionGroup, 2, QString(), product);
        ok = store.Insert(row) && ok;
    }
    return ok;
}

void CTqApp::TerminateAtOnce(int exitCode)
{
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
