// The report document as the report module opens it (its report template,
// CBbDataType::RegisterTemplates, makes these): the questions the document
// leaves to the windows around it are answered by the module's dialogs (the
// save dialog CBbSaveDlg, a file dialog, the password dialog
// CReportPasswordDlg), a saved report is shown in the module's report tree
// (filled again after the report directory's commands),
// and the report-data exchange (CReportExchangeDlg) is among its commands,
// for those with the module's rights 0303 (export) and 0304 (load), never
// for the administrator "101". A plain CTqbbDoc answers as a cancelled
// dialog would. GUI thread only.
#pragma once

#include "report/model/CTqbbDoc.h"

class ReportModuleDoc : public CTqbbDoc
{
    Q_OBJECT

public:
    explicit ReportModuleDoc(QObject *parent = nullptr);

    bool RunSaveDialog(int mode, CBbDirItem &parent, CBbDirItem &child) override;
    bool RunPasswordDialog(const QString &label, const QString &password) override;
    void ShowSavedReport() override;
    void RefreshReportTree() override;
    QString ChooseSaveFile(const QString &defaultName, const QString &filter, const QString &suffix) override;

private:
    void AddExchangeCommands();
};
