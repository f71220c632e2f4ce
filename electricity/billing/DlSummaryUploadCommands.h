// The two commands of the summary upload file as the settings menu runs
// them, the object the application installs as DlSummaryUpload: the file
// box above the main window, then the work of CDlSumExchange on the
// application's account set. The folder of the last file written, and the
// first file accepted, are remembered in the local parameter file.
//
// The application running a command hands itself to it; the work below the
// commands is handed the account set (CDlSumExchange::Account). GUI thread
// only.
#pragma once

#include "CDlSumExchange.h"
#include "electricity/master/module/DlSummaryUpload.h"

class DlSummaryUploadCommands : public DlSummaryUpload
{
public:
    void GenerateUploadFile(CTqApp &app) override;
    void AcceptUploadFiles(CTqApp &app) override;

    // The account set the application has logged into.
    static CDlSumExchange::Account AppAccount(CTqApp &app);

private:
    // The last file written (item 1) or first accepted (item 2), as the
    // local parameter file keeps it; empty when none is kept.
    static QString LastFile(int item);
    static void StoreLastFile(int item, const QString &path);
    // The folder of a last file, or the home folder.
    static QString StartFolder(const QString &lastFile);

    CDlSumExchange m_exchange;
};
