// The report module as the shell sees it: module number 3, its report tree
// in the template box, its rights and its year-end items, its formula
// functions and default variables, and the opening of reports (also the
// report files of the recent-file list).
#pragma once

#include "shell/frame/CTqDataType.h"

class CTqbbDoc;

class CBbDataType : public CTqDataType
{
public:
    // Opens a report through the first report template of the application
    // (CTqbbDocTemplate::OpenReport, the window made visible); without one
    // "没有安装报表处理模块！". Null when nothing was opened.
    static CTqbbDoc *OpenReportDocument(const QString &path, bool database, int number, const QString &subNumber,
                                        bool readOnly);

    // Report files ("KRZ", "KRD") open as the open-report-files dialog opens
    // them, for editing.
    int OpenDocumentFile(const QString &path) override;
    void RegisterTemplates() override;
    bool CreateModuleWindow(QWidget *parent) override;
    void GetModuleCommands(QStringList &codes, QStringList &names) override;
    void GetTransferItems(QList<int> &codes, QStringList &names, QStringList &tables) override;
    // The report functions (CBbFunctions).
    int EvaluateFunction(CCaculate *evaluator, const QString &name, const QString &args, QString &value,
                         int &type) override;
    // The variables a report's set starts from: the open year and report,
    // the current cell, the cell that sum and count visit, and templates
    // for fetching and summing that the user completes.
    void GetDefaultVariables(CReportVarSet &variables) override;
};
