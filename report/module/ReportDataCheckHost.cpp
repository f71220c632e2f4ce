/*
 * Seeds, loads and edits the one variable set that the data checks use, and builds their
 * evaluators. Each evaluator and each edit loads the set anew from the database it is given, so a
 * saved edit reaches only the evaluators created afterwards.
 */
#include "ReportDataCheckHost.h"

#include "ApplicationReportAccount.h"
#include "CVarTableDlg.h"

#include "db/SqlHelpers.h"
#include "report/model/CCaculateChild.h"

namespace {

CReportVarSet SystemVariables(CDatabase *db)
{
    CReportVarSet variables;
    variables.Load(QString(), db);
    return variables;
}

} // namespace

void ReportDataCheckHost::EnsureSystemVariables(CDatabase *db)
{
    // Variables that could not be counted are not stored a second time.
    if (ReadLong(db, QStringLiteral("Select Count(*) From TqVar Where nSoft=0")).value_or(1) >= 1)
        return;
    CReportVarSet variables;
    variables.LoadDefaults();
    variables.Save(QString(), db);
}

std::unique_ptr<CCaculate> ReportDataCheckHost::CreateEvaluator(CDatabase *db, int year, int month)
{
    auto evaluator = std::make_unique<CCaculateChild>(&ApplicationReportAccount::Instance());
    evaluator->m_defaultSource.m_nYear = year;
    evaluator->m_defaultSource.m_nMonth = month;
    evaluator->m_defaultSource.m_nDay = 1;
    evaluator->m_variables = SystemVariables(db);
    evaluator->m_bPreprocess = true;
    evaluator->m_bMatchPrefix = false;
    evaluator->Prepare();
    return evaluator;
}

void ReportDataCheckHost::EditSystemVariables(CDatabase *db, QWidget *parent)
{
    // Kept beside the dialog's own copy as the state to compare with: an OK without a change
    // writes nothing.
    const CReportVarSet loaded = SystemVariables(db);
    CVarTableDlg dialog(loaded, parent);
    // Variables() is a const reference into the dialog, so the save runs on a temporary copy.
    if (dialog.DoModal() == QDialog::Accepted && !dialog.Variables().IsEqual(loaded))
        CReportVarSet(dialog.Variables()).Save(QString(), db);
}
