// The report module as the shell sees it: module number 3, its report tree
// in the template box, the report and group tables it prepares in every
// year database, its rights and its year-end items, its formula functions
// and default variables; and the ways reports open: by path or number
// through the report template (also the report files of the recent-file
// list), chosen in the open-report-files dialog or by a report group.
//
// The views and frames of report windows belong to the layer that draws
// them: the application hands their makers in.
#pragma once

#include "ReportDataCheckHost.h"

#include "shell/frame/CTqDataType.h"
#include "ui/DocTemplate.h"

class CTqbbDoc;
class CTqbbTree;

class CBbDataType : public CTqDataType
{
public:
    static constexpr int kModuleNumber = 3;

    // While the module lives, the data-relation checks of the shell
    // evaluate in the report engine.
    explicit CBbDataType(DocTemplate::MakeView view = {}, DocTemplate::MakeFrame frame = {});
    ~CBbDataType() override;

    // The report module of the running application; null when none.
    static CBbDataType *Current();
    // The report tree; null before the template box made it.
    CTqbbTree *Tree() const;
    // Selects the report in the tree, filled again; the focus stays where
    // it is.
    void ShowReport(int number, const QString &subNumber);

    // Opens a report as CTqbbDocTemplate::OpenReport does, its window made
    // visible, through the first report template of the application;
    // without one "没有安装报表处理模块！". Null when nothing was opened.
    static CTqbbDoc *OpenReport(const QString &path, bool database, int number, const QString &subNumber,
                                bool readOnly);
    // Asks for report files and opens each chosen one.
    void OpenReportFilesDialog();
    // The report groups of the open year database: opening the files of a
    // group, editing the groups, editing their formats.
    static void OpenByGroup();
    static void EditGroups();
    static void EditGroupFormats();

    // Report files ("KRZ", "KRD") open as the open-report-files dialog opens
    // them, for editing.
    int OpenDocumentFile(const QString &path) override;
    // A report file opens for whom the report tree lets open report files
    // by their path: not for the administrator.
    bool MayOpenDocumentFile(const QString &path) const override;
    void RegisterTemplates() override;
    bool CreateModuleWindow(QWidget *parent) override;
    void RefreshModuleWindow() override;
    // Creates the report and group tables a year database lacks, or
    // upgrades the child tables of one from before multi-level child
    // tables (in one transaction, after telling the operator).
    void PrepareTables(CDatabase *db) override;
    // The two standard group formats, with this year of the clock (not
    // the database's).
    void SeedTables(CDatabase *db, int year) override;
    void GetModuleCommands(QStringList &codes, QStringList &names) override;
    void GetTransferItems(QList<int> &codes, QStringList &names, QStringList &tables) override;
    // Item 0 carries the report layouts over (not the child tables' values
    // nor the variables), item 1 the report groups; rows the target has
    // (by their keys) stay as they are.
    TransferOutcome TransferItem(int digit, int item, CDatabase *source, CDatabase *target,
                                 JobProgress &progress) override;
    // The report tree's add and open.
    void NewDocument() override;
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
    bool ImportStdInterface(const QString &formatText) override;

private:
    DocTemplate::MakeView m_makeView;
    DocTemplate::MakeFrame m_makeFrame;
    ReportDataCheckHost m_dataCheckHost;
    DataCheckHost *m_pPreviousCheckHost = nullptr;
    bool m_bReadOnly = false;
};
