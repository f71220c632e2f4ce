// The dialog of the report-data exchange ("导出报表" / "载入报表"): the
// report data file, the reporting unit's name, the exchange tree and the
// list of tables to exchange. Export: tables chosen in the tree join the
// list, each with its reporting number, and OK writes them into the file
// (named with the extension "bbdata", which the load looks for). Load: a
// file chosen with the browse button, or typed and confirmed with OK, is
// opened; its tables fill the list with the reporting numbers they carry
// (which the operator may change), the tree previews where they go, and
// OK stores them. The dialog stays open after OK; "&X.关闭" ends it and
// closes the opened file.
//
// The last files and the last unit name are kept in the local parameter
// file (group 9010). GUI thread only.
#pragma once

#include "CBbExChangeTree.h"
#include "CReportExchangeList.h"

#include "report/model/BbDataExchange.h"
#include "toolkit/dialogs/CTqDlg.h"

class CCheckEdit;
class QLineEdit;
class QPushButton;

class CReportExchangeDlg : public CTqDlg, private CBbExChangeTree::Owner, private CReportExchangeList::Owner
{
    Q_OBJECT

public:
    enum Mode { ExportMode = 0, LoadMode = 1 };
    enum ControlId { IdFile = 1045, IdUnit = 1046, IdTree = 1094, IdList = 1095, IdBrowse = 1096 };

    CReportExchangeDlg(int mode, CDatabase *yearDatabase, const CBackupContext &context, QWidget *parent = nullptr);

    // The dialog on the open year database, as the report tree's export
    // (43352) and load (43353) commands run it; after a load the caller
    // refreshes its tree.
    static int Run(int mode, QWidget *parent);

    CBbExChangeTree *Tree() const { return m_tree; }
    CReportExchangeList *List() const { return m_list; }

    // The browse button: the file dialog, then in load mode the file.
    void OnBrowse();
    // Opens a report data file as a chosen one is opened (load mode).
    bool OpenExchangeFile(const QString &path);
    void OnCancel() override;

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    CBbDirItemArray PreviewEntries() override;
    void AddTable(int number, const QString &subNo) override;
    void TreeSelectionChanged(const QStringList &path) override;
    bool AcceptReportingNumber(int row, const QString &text) override;
    void RowRemoved() override;
    void RowSelected(int row) override;

    bool IsExport() const { return m_nMode == ExportMode; }
    // The list column whose key is a table of the tree.
    int TreeColumn() const;
    void FillLoadList();
    // Marks the row loadable or not, saying why not; whether it is.
    bool ShowLoadable(int row);
    // Asks before tables without a reporting number are exported.
    bool MayExportUnnumbered();
    // The path with the extension of report data files, added unless it
    // ends in it.
    static QString WithExtension(const QString &path);
    QString LocalSetting(int item) const;
    void StoreLocalSetting(int item, const QString &name, const QString &value) const;

    int m_nMode;
    CDatabase *m_pYear;
    BbDataExchange m_exchange;
    QLineEdit *m_file;
    CCheckEdit *m_unit;
    CBbExChangeTree *m_tree;
    CReportExchangeList *m_list;
    QPushButton *m_ok;
    // The report data file open in load mode; empty when none.
    QString m_strOpenedFile;
    bool m_bFollowing = false;
};
