// The report module as the shell sees it: module number 3, its report tree
// in the template box, its rights and its year-end items, and the opening
// of reports (also the report files of the recent-file list).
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
};
