// The report module as the shell sees it: module number 3, its report tree
// in the template box, its rights and its year-end items, its formula
// functions and default variables; and the ways reports open: by path or
// number through the report template (also the report files of the
// recent-file list), or chosen in the open-report-files dialog.
//
// The views and frames of report windows belong to the layer that draws
// them: the application hands their makers in.
#pragma once

#include "shell/frame/CTqDataType.h"
#include "ui/DocTemplate.h"

class CTqbbDoc;

class CBbDataType : public CTqDataType
{
public:
    static constexpr int kModuleNumber = 3;

    explicit CBbDataType(DocTemplate::MakeView view = {}, DocTemplate::MakeFrame frame = {});

    // Opens a report through the first report template of the application
    // (CTqbbDocTemplate::OpenReport, the window made visible; a report open
    // already comes to the front); without one "没有安装报表处理模块！". Null
    // when nothing was opened.
    static CTqbbDoc *OpenReportDocument(const QString &path, bool database, int number, const QString &subNumber,
                                        bool readOnly);
    // Asks for report files and opens each chosen one.
    void OpenReportFilesDialog();

    // Report files ("KRZ", "KRD") open as the open-report-files dialog opens
    // them, for editing.
    int OpenDocumentFile(const QString &path) override;
    void RegisterTemplates() override;
    bool CreateModuleWindow(QWidget *parent) override;
    void GetModuleCommands(QStringList &codes, QStringList &names) override;
    void GetTransferItems(QList<int> &codes, QStringList &names, QStringList &tables) override;
    // Until the report tree comes: the open-report-files dialog.
    void OpenDocument() override;

    // The report functions (CBbFunctions).
    int EvaluateFunction(CCaculate *evaluator, const QString &name, const QString &args, QString &value,
                         int &type) override;
    // The variables a report's set starts from: the open year and report,
    // the current cell, the cell that sum and count visit, and templates
    // for fetching and summing that the user completes.
    void GetDefaultVariables(CReportVarSet &variables) override;
    // The standard interface's section "[报表]" and data files
    // (BbStdInterface), on the open year database.
    QString GetFormatSection() override;
    void ExportStdInterface() override;
    void ImportStdInterface(const QString &formatText) override;

private:
    DocTemplate::MakeView m_makeView;
    DocTemplate::MakeFrame m_makeFrame;
    bool m_bReadOnly = false;
};
