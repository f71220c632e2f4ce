// The application object: the registered modules, the open account set,
// the data-source settings, the local parameter file, the product identity,
// and the broadcasts that ask every module in registration order.
//
// One object per program, reached through GetTqApp(); it owns the modules
// and the document templates for its whole life, and is the toolkit's host
// while it lives. From its start on, a wait for a database that another
// workstation is writing shows the lock wait box. GUI thread only.
#pragma once

#include "CRootApp.h"
#include "db/CAccountDb.h"
#include "db/CDaoDatabase.h"
#include "db/CDsnInfo.h"
#include "toolkit/ToolkitHost.h"
#include "toolkit/dialogs/CLockWaitBox.h"
#include "ui/RecentFileList.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class CCaculate;
class CFormPageSet;
class CStdInterfaceFile;
class CTqDataType;
class CTqMainFrm;
class DocTemplate;

class CTqApp : public CRootApp, public ToolkitHost
{
public:
    CTqApp();
    ~CTqApp() override;

    // Modules and templates.
    void AddModule(CTqDataType *module, DocTemplate *docTemplate);
    void AddDocTemplate(DocTemplate *docTemplate);
    const std::vector<std::unique_ptr<CTqDataType>> &Modules() const { return m_modules; }
    const std::vector<std::unique_ptr<DocTemplate>> &DocTemplates() const { return m_templates; }

    // Start-up: the local parameter file, the product and its modules, the
    // main frame, the saved connection and the login. False ends the
    // program; ExitInstance runs in either case.
    bool InitInstance() override;
    // Stores the dialog positions and the connection settings.
    int ExitInstance() override;

    // Opens, or at first start creates, the local parameter file.
    bool OpenLocalDatabase();
    // Gives the template box the size and dock side stored at the last close.
    void RestoreTemplateBox();
    // The size and dock bar id of a stored "width height dockbar" value in a
    // frame whose client area has the given size.
    static void TemplateBoxState(const QString &stored, const QSize &client, QSize *size, int *dockBar);
    // Logs an operator into a year database. After a cancel: whether a
    // year database is still open.
    virtual bool Login(const QString &text);
    // Ends the program on the spot, without the exit steps: the open year
    // database or the data source is gone.
    virtual void TerminateAtOnce(int exitCode);

    CTqMainFrm *MainFrame() const { return m_pMainFrame.get(); }
    // The recent-file list of the File menu (four entries, loaded at start).
    RecentFileList &RecentFiles() { return m_recentFiles; }
    void AddToRecentFileList(const QString &path) { m_recentFiles.add(path); }
    // Opens a file as the open command of the module whose kind of file it
    // is would, when the logged-in operator may open it there; false when
    // it was not opened (after a message). Every way to a document by its
    // path goes through here.
    bool OpenDocumentFile(const QString &path);
    // False when the arguments ask for anything other than a new or an
    // opened file (printing, DDE, unregistering); a named file is not opened.
    static bool CommandLineAllowsStart(const QStringList &arguments);

    // Product hooks, filled by the product's application class.
    virtual void SetProductIdentity() {}
    virtual void CreateModules() {}

    // System tables of a year database. Each statement runs whatever the
    // ones before it did; false when any of the shell's own failed (the
    // statement box was shown). The modules' tables and rows are theirs.
    // Seeding writes the data version of this program among the first rows.
    virtual bool CreateSystemTables(CDatabase *db);
    // The unit name a new account set starts with, until the administrator
    // gives the unit's own ("年度文件信息").
    static QString UnnamedUnit() { return QStringLiteral("××单位"); }
    virtual bool SeedSystemTables(CDatabase *db, int year);
    virtual void CopyYearTables(CDatabase *source, CDatabase *target);
    // Brings the system tables of a year database made by earlier versions
    // up to date (the width of OPR.PSD).
    static void UpgradeSystemTables(CDatabase *db);

    // Broadcasts to the modules.
    virtual void GetRightsList(QStringList &codes, QStringList &names);
    virtual bool IsCodeUnused(CDatabase *db, const QString &kind, const QString &value, const int *number);
    virtual void RenameCodeReferences(CDatabase *db, const QString &kind, const QString &oldValue,
                                      const QString &newValue, const int *oldNumber, const int *newNumber);
    void GetDefaultPageSet(int formFlag, const QString &fieldMode, CFormPageSet &pageSet) override;
    virtual bool CanChangeSetting(int item, const QString &newText, const QString &oldText);
    virtual void OnSettingChanged(int item, const QString &newText, const QString &oldText);
    virtual int EvaluateFunction(CCaculate *evaluator, const QString &name, const QString &args, QString &value,
                                 int &type);
    void GetSpecialPrintItems(int zero, int item, QList<int> &numbers, QStringList &names, CDatabase *db) override;
    virtual QString GetFormatFileName() const { return QStringLiteral("Format.int"); }
    // The standard interface's format file: the account set, its calendar
    // and every module's section; nothing when the calendar or a module's
    // section could not be read. Writes no file.
    virtual std::optional<QString> WriteFormatFile();
    // Replaces the open year database by the one the standard-interface
    // files of the folder describe, after the operator agrees. The files
    // are read and checked first and the new database is built beside the
    // open one, which it replaces only once it is complete; then the
    // operator logs in again.
    void ImportStdInterface(const QString &folder);

    bool HasRight(const QString &code) const;
    // The logged-in operator is the system administrator "101".
    bool IsAdministrator() const;

    // The open year database; null when there is none.
    CDatabase *AppDatabase() override;
    // Another database of the data source, with the application's settings.
    bool OpenDatabaseByName(const QString &name, CAppDatabase *db) override;

    CAccountDb m_accountDb;
    CDsnInfo m_dsnInfo;
    CDaoDatabase m_localDatabase;
    int m_nProductNumber = 0;
    QString m_strVersion;
    QString m_strDataCode;
    QString m_strDataFileType;
    QString m_strInternalName;
    QString m_strProductName;

private:
    // Keeps the connection settings and the operator of this workstation's
    // last login in the local parameter file for the next start, and the
    // open year as the last of its data source and operator. Each
    // login keeps them at once, so that a run that never reaches its exit
    // (killed, or ended with the desktop's session) still leaves them.
    void SaveLastLogin();
    // The data-version rows of group 9133, rewritten when they differ;
    // false when a row could not be written.
    bool WriteDataVersionRows(CDatabase *db);
    void AddApplicationCommands();
    void AddRuledCommand(int id, void (CTqApp::*handler)(), bool (CTqApp::*rule)() const);
    void SelectStartTab();

    // The application's commands and their update rules.
    bool OnUpdateLogin() const;
    bool OnUpdateAdminOnly() const;
    bool OnUpdateBackup() const;
    bool OnUpdateSqlMaint() const;
    bool OnUpdateDataCheck() const;
    bool OnUpdateSpecialPrint() const;
    void OnLogin();
    void OnPassword();
    void OnFileNew();
    void OnFileOpen();
    // Opens entry `index` of the recent-file list; an entry that no longer
    // opens leaves the list, one the operator may not open stays there.
    void OnOpenRecentFile(int index);
    // Whether every module lets the logged-in operator open the file; when
    // one does not, a message says so.
    bool MayOpenDocumentFile(const QString &path) const;
    // OpenDocumentFile once the rights were asked.
    bool OpenPermittedDocumentFile(const QString &path);
    void OnCalculator();
    void OnSpecialPrint();
    void OnYearFileInfo();
    void OnYearEndTransfer();
    void OnOperators();
    void OnBackup();
    void OnRestore();
    void OnBusinessMonth();
    void OnSqlMaint();
    void OnDataCheck();
    void OnAppAbout();
    void OnExportStdInterface();
    void OnImportStdInterface();
    // The format file and every module's data files into the folder, put
    // in place together once all are written, `written` their paths; false,
    // after the box of what failed, with no file of the folder changed.
    bool WriteStdInterfaceFiles(const QString &folder, QStringList &written);
    // The import's new year database: tables, first rows, the calendar and
    // the unit of the file; false when a statement failed.
    bool FillImportedDatabase(CDatabase *db, const CStdInterfaceFile &file, const QString &adminPassword);
    bool KeepAdministratorPassword(CDatabase *db, const QString &adminPassword);
    // Every module reads its own data files of the folder; false as soon
    // as one of them fails.
    bool ImportModules(const QString &folder, const QString &formatText);

    std::unique_ptr<CTqMainFrm> m_pMainFrame;
    std::vector<std::unique_ptr<CTqDataType>> m_modules;
    std::vector<std::unique_ptr<DocTemplate>> m_templates;
    RecentFileList m_recentFiles;
    CLockWaitBox m_lockWait;
};

// The running application object; null before it exists.
CTqApp *GetTqApp();
// The open year database.
CAppDatabase *GetAppDatabase();
// The local parameter file.
CDaoDatabase *GetLocalDatabase();
// Opens another database of the same data source with the application's
// settings; false, without a message, when it cannot be opened.
bool OpenDatabaseByName(const QString &name, CAppDatabase *db);
// The module of the template box's selected tab; null when none.
CTqDataType *GetActiveModule();
// A document window is active in the main frame.
bool IsMdiChildActive();
bool IsTemplateBoxVisible();
void ShowTemplateBox(bool show);
// Resets the page settings of each form to its defaults (field mode "0")
// and saves them into the database.
void SaveDefaultPageSets(CDatabase *db, const QList<int> &formFlags);
// The first registered module with that number; null when none.
CTqDataType *FindModule(int moduleNumber);
// The current operator holds the right (a four-character code).
bool HasRight(const QString &code);
// The module's own right: the module number as two digits and the item code.
bool HasModuleRight(int moduleNumber, const QString &itemCode);
QString ModuleRightCode(int moduleNumber, const QString &itemCode);
