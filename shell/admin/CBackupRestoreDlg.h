// The dialog that backs up the open year database to removable media, or
// restores it from such a copy, step by step, one press of OK per step
// with a hint that tells the operator what comes next.
//
// Backup: step 0 unloads the database into an archive in the program
// folder (its name and ".bak", readable by its owner only), whose header
// names the data source; steps 1 and 2 copy that file to the media folder
// under the name of CBackupMedia, as often as the operator likes, asking
// before a copy replaces a file and naming the backup that would go. Once
// a copy is made, the unloaded file goes with the dialog; without one it
// stays for the operator's own tools.
// Restore: the remembered media folder, and then a folder the operator
// browses for, is searched with its sub-folders for copies of this account
// set and year (a browse that finds some is not offered again); step 10
// replaces the open database by the chosen copy, and step 11 closes the
// dialog with OK, after which the caller runs the login again; from then
// on the dialog cannot be cancelled. A restore that fails leaves the open database as it was and
// the dialog at step 10. Other workstations that have the year open are
// told at their next action and write nothing until they log in again
// (SqlEngine::databaseReplaced).
//
// GUI thread only.
#pragma once

#include "toolkit/dialogs/CTqDlg.h"

class CCheckEdit;
class CTqMDBBak;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class CBackupRestoreDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum Mode { Backup = 0, Restore = 1 };
    enum ControlId {
        IdHint = 1058,
        IdTarget = 1059,
        IdFiles = 1060,
        IdFolder = 1061,
        IdBrowse = 1304,
        IdFileBox = 1305
    };
    // Sub-folders deeper than this below the chosen one are not searched.
    static constexpr int kMaxSearchDepth = 8;

    CBackupRestoreDlg(int mode, QWidget *parent = nullptr);
    ~CBackupRestoreDlg() override;

    int Step() const { return m_nStep; }
    QString Hint() const { return m_strHint; }
    QString FolderText() const { return m_strFolder; }
    QString TargetPath() const { return m_strTarget; }
    QString UnloadPath() const { return m_strUnloadPath; }
    QString BackupFileName() const { return m_strFileName; }

    // Appends every backup file of the data code in the folder and its
    // sub-folders (not through links, at most kMaxSearchDepth deep).
    static void FindBackupFiles(const QString &folder, const QString &dataCode, QStringList &files, int depth = 0);

    void OnBrowse();
    void OnCloseUpFiles();
    void RestoreData();
    void OnFileBox();
    void OnCancel() override;

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    void InitBackup();
    void InitRestore();
    void Unload();
    void CopyToMedia();
    // Lists the usable copies in the folder text's folder; false when there
    // is none.
    bool SearchFolder();
    // The file passes the archive tests of modes 0 and 1; `archive` then
    // holds its header.
    static bool IsUsable(const QString &path, CTqMDBBak &archive);
    QString SelectedFile();
    void KeepDatabaseOpen(const QString &name);
    void SetHint(const QString &hint);
    void SetFolder(const QString &folder);
    void SetTarget(const QString &target);
    void SetOkCaption(const QString &caption);

    int m_nMode;
    int m_nStep;
    QString m_strHint;
    QString m_strFolder;
    QString m_strTarget;
    QString m_strUnloadPath;
    QString m_strFileName;
    QString m_strDataCode;
    QString m_strDataSource;
    QComboBox *m_files;
    CCheckEdit *m_target;
    QPushButton *m_browse;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPlainTextEdit *m_hint;
    QLabel *m_folder;
};
