/*
 * Starts the desktop program: builds the service objects on main's stack, installs each by
 * address, then runs the application object between its InitInstance and ExitInstance.
 */
#include "core/ProgramLocale.h"
#include "core/ProgramMemory.h"
#include "electricity/billing/CDlDfJobs.h"
#include "electricity/billing/CUserInfoVersions.h"
#include "electricity/billing/DlReportFunction.h"
#include "electricity/billing/DlStatisticsDocuments.h"
#include "electricity/billing/DlSummaryUploadCommands.h"
#include "electricity/master/module/CDlReportApp.h"
#include "ui/QtMessageBoxService.h"
#include "ui/StartupProbe.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    ProgramLocale::install();
    ProgramMemory::install();
    QApplication qt(argc, argv);
    StartupProbe::installIfRequested();
    QtMessageBoxService boxes;
    MessageBoxService::install(&boxes);
    CUserInfoVersions versions;
    DlCustomerVersions::install(&versions);
    CDlDfJobs feeJobs;
    DlFeeJobs::install(&feeJobs);
    DlReportFunction dl;
    DlFormulaFunction::install(&dl);
    DlSummaryUploadCommands summaryUpload;
    DlSummaryUpload::install(&summaryUpload);
    DlStatisticsDocuments statistics;
    DlStatisticsForms::install(&statistics);
    // Declared after the installed services, so it is destroyed before them; its destructor still
    // finds them alive.
    CDlReportApp app;
    int code = 0;
    // When this returns false the event loop never starts and code stays 0, leaving the result to
    // ExitInstance.
    if (app.InitInstance())
        code = QApplication::exec();
    // Shut-down runs also after a start-up that ended early.
    const int exitCode = app.ExitInstance();
    // A non-zero event loop code wins: 2 and 3 give 2, while 0 and 3 give 3.
    return code != 0 ? code : exitCode;
}
