/*
 * Holds the application's shared services: it creates, fills and copies the system tables, gathers
 * rights and code references from the modules, and backs the free functions at the end through
 * theApp. Much of the work loops over m_modules in order of registration, so the modules must be
 * added before tables are made or rights are listed. Where one answer settles a question, the
 * first module to give it ends the loop; where lists are gathered, every module is asked.
 */
#include "CTqApp.h"

#include "CTqDataType.h"
#include "CTqMainFrm.h"
#include "core/MessageBox.h"
#include "db/CTqDbRd.h"
#include "db/OperatorPassword.h"
#include "db/SqlHelpers.h"
#include "db/SystemTables.h"
#include "res/CommandIds.h"
#include "shell/login/CMonthArray.h"
#include "store/ProgramFolder.h"
#include "toolkit/printing/CFormPageSet.h"
#include "ui/DocTemplate.h"

#include <algorithm>

namespace {

// Set by the constructor and cleared by the destructor; the free functions below test it and
// return null or false without it.
CTqApp *theApp = nullptr;

// Copied whole by CopyYearTables; SysCsTab and TQVAR have their own steps there.
const char *const kCopiedTables[] = {"OPR",        "PWR",           "TQFONT",        "TQPAGESET",     "FIELDWIDTH",
                                     "TqFormList", "TqFormFormula", "TqFormTopWord", "TqFormHeadNote"};

// A code value bound to a statement: the number when one is given, else the
// text.
QVariant codeValue(const QString &text, const int *number)
{
    return number ? QVariant(*number) : QVariant(text);
}

} // namespace

CTqApp::CTqApp()
    : m_recentFiles(QStringLiteral("Software\\Local AppWizard-Generated Applications\\%1\\Recent File List")
                        .arg(ProgramFolder::internalName()),
                    Cmd::RecentFileCount)
{
    theApp = this;
    AddApplicationCommands();
    ToolkitHost::install(this);
}

CTqApp::~CTqApp()
{
    // Each global is reset only if it still belongs to this object, so that destroying it does not
    // undo what another object has installed since.
    if (!m_strProductName.isEmpty() && MessageBoxService::defaultCaption() == m_strProductName)
        MessageBoxService::setDefaultCaption(QString());
    if (ToolkitHost::current() == this)
        ToolkitHost::install(nullptr);
    if (SqlLockWait::current() == &m_lockWait)
        SqlLockWait::install(nullptr);
    if (theApp == this)
        theApp = nullptr;
}

// A module registers each of its templates: it is taken (and owned) once.
void CTqApp::AddModule(CTqDataType *module, DocTemplate *docTemplate)
{
    // The smart pointers in m_modules delete their modules, so holding the same pointer twice
    // would delete it twice. The template is added in either case.
    const bool known = std::any_of(m_modules.cbegin(), m_modules.cend(),
                                   [module](const auto &registered) { return registered.get() == module; });
    if (!known)
        m_modules.emplace_back(module);
    AddDocTemplate(docTemplate);
}

void CTqApp::AddDocTemplate(DocTemplate *docTemplate)
{
    if (docTemplate)
        m_templates.emplace_back(docTemplate);
}

bool CTqApp::CreateSystemTables(CDatabase *db)
{
    // ok stands last in each &&, so a failed step does not keep the later ones from running. The
    // modules' PrepareTables has no part in the result.
    bool ok = SystemTables::Create(db);
    ok = CFormPageSet::CreatePageSetTable(db) && ok;
    ok = CFormPageSet::CreateFontTable(db) && ok;
    for (const auto &module : m_modules)
        module->PrepareTables(db);
    return ok;
}

void CTqApp::UpgradeSystemTables(CDatabase *db)
{
    SqlEngine *engine = db ? db->engine() : nullptr;
    if (engine && !engine->widenTextColumn(QStringLiteral("OPR"), QStringLiteral("PSD"), OperatorPassword::kStoredWidth))
        ShowSqlError(engine, QString());
}

bool CTqApp::SeedSystemTables(CDatabase *db, int year)
{
    QStringList statements{
        QStringLiteral("Insert Into SYSTAB (NA,KJ,AN,PY,MM,JT,T1,T13) "
                       "Values ('%1','×××','',%2,0,'031','×××','')")
            .arg(UnnamedUnit())
            .arg(year),
        QStringLiteral("Insert Into OPR (OPNO,NA,PSD) Values ('101','管理员',NULL)"),
        QStringLiteral("Insert Into OPR (OPNO,NA,PSD) Values ('102','×××',NULL)"),
        QStringLiteral("Insert Into PWR (OPNO,PWR) Values ('101','0001')"),
    };
    QStringList codes;
    QStringList names;
    GetRightsList(codes, names);
    bool ok = true;
    for (const QString &sql : std::as_const(statements))
        ok = ExecSql(db, sql) && ok;
    // Starts at 1 because GetRightsList puts 0001 first, and that right was given to 101 above;
    // operator 102 gets the rest of the list, the modules' rights included.
    for (qsizetype i = 1; i < codes.size(); ++i)
        ok = ExecSql(db, QStringLiteral("Insert Into PWR (OPNO,PWR) Values ('102',?)"), {codes[i]}) && ok;
    ok = CMonthArray::ResetMonthCalendar(db, year) && ok;
    // Made by this program: its first login has nothing to upgrade.
    ok = WriteDataVersionRows(db) && ok;
    // The modules seed after the system rows are written, and do not change the result.
    for (const auto &module : m_modules)
        module->SeedTables(db, year);
    return ok;
}

void CTqApp::CopyYearTables(CDatabase *source, CDatabase *target)
{
    const QString from = source->GetDatabaseName();
    const QString to = target->GetDatabaseName();
    for (const char *table : kCopiedTables)
        CopyTable(source, from, to, QString::fromLatin1(table));

    // As CopyTable, the parameters replace the target's, so that a second
    // copy leaves one row of each.
    ExecSql(target, QStringLiteral("Delete From SysCsTab"));
    CTqDbRd rd(2, 0, 2, source);
    // Two number columns, then two text columns: they come back in m_lValues and m_strValues in
    // that order.
    const QString sql = QStringLiteral("Select Cs,CsN,Rtrim(CsNa),Rtrim(CsVal) From SysCsTab");
    for (rd.Open(sql); rd.IsOpen() && !rd.IsEOF(); rd.MoveNext()) {
        ExecSql(target, QStringLiteral("Insert Into SysCsTab (Cs,CsN,CsNa,CsVal) Values (?,?,?,?)"),
                {rd.m_lValues[0], rd.m_lValues[1], rd.m_strValues[0], rd.m_strValues[1]});
    }
    CopyTable(source, from, to, QStringLiteral("TQVAR"));
    for (const auto &module : m_modules)
        module->CopyTables(source, target);
}

void CTqApp::GetRightsList(QStringList &codes, QStringList &names)
{
    // 0001 must stay first: SeedSystemTables leaves out index 0 when it grants the rights to
    // operator 102.
    codes = {QStringLiteral("0001"), QStringLiteral("0006"), QStringLiteral("0003"),
             QStringLiteral("0004"), QStringLiteral("0005"), QStringLiteral("0007")};
    names = {QStringLiteral("系统管理"),         QStringLiteral("数据备份"),     QStringLiteral("数据关系检测"),
             QStringLiteral("数据关系主题操纵"), QStringLiteral("特殊打印设置"), QStringLiteral("SQL语言数据维护")};
    for (const auto &module : m_modules) {
        QStringList moduleCodes;
        QStringList moduleNames;
        module->GetSharedRights(moduleCodes, moduleNames);
        codes += moduleCodes;
        names += moduleNames;
    }
    // Only the first of repeated codes stays.
    for (qsizetype i = 0; i < codes.size(); ++i) {
        // Walking back from the end keeps the indexes still to visit valid after a removal: 0001,
        // 0006, 0001 becomes 0001, 0006. names loses the same index, so a module must give as many
        // shared names as codes.
        for (qsizetype j = codes.size() - 1; j > i; --j) {
            if (codes[j] == codes[i]) {
                codes.removeAt(j);
                names.removeAt(j);
            }
        }
    }
    for (const auto &module : m_modules) {
        QStringList items;
        QStringList itemNames;
        module->GetModuleCommands(items, itemNames);
        for (qsizetype i = 0; i < items.size(); ++i) {
            // These codes are added after the repeats were removed, so a repeat among them stays.
            // A missing name becomes an empty one, which keeps codes and names paired.
            codes.append(ModuleRightCode(module->m_nModuleNumber, items[i]));
            names.append(i < itemNames.size() ? itemNames[i] : QString());
        }
    }
}

bool CTqApp::IsCodeUnused(CDatabase *db, const QString &kind, const QString &value, const int *number)
{
    const QVariant code = codeValue(value, number);
    for (const auto &module : m_modules) {
        QStringList tables;
        QStringList columns;
        module->GetCodeReferences(kind, tables, columns);
        // Tables and columns pair by position; a surplus in either list is ignored.
        for (qsizetype i = 0; i < tables.size() && i < columns.size(); ++i) {
            // SQL can bind a value but not a table or column name, so the modules' names go into
            // the text itself.
            const QString sql = QStringLiteral("SELECT COUNT(*) from %1 where %2=?").arg(tables[i], columns[i]);
            // A code whose uses could not be counted is not known to be
            // unused.
            if (ReadLong(db, sql, {code}).value_or(1) > 0)
                return false;
        }
    }
    return true;
}

void CTqApp::RenameCodeReferences(CDatabase *db, const QString &kind, const QString &oldValue,
                                  const QString &newValue, const int *oldNumber, const int *newNumber)
{
    // Both values are numbers when the old one is given as a number.
    const QVariant oldCode = codeValue(oldValue, oldNumber);
    // newNumber is ignored when oldNumber is null, so a code given as text is not replaced by a
    // number.
    const QVariant newCode = codeValue(newValue, oldNumber ? newNumber : nullptr);
    for (const auto &module : m_modules) {
        QStringList tables;
        QStringList columns;
        module->GetCodeReferences(kind, tables, columns);
        for (qsizetype i = 0; i < tables.size() && i < columns.size(); ++i) {
            ExecSql(db, QStringLiteral("update %1 set %2=? where %2=?").arg(tables[i], columns[i]),
                    {newCode, oldCode});
        }
    }
}

void CTqApp::GetDefaultPageSet(int formFlag, const QString &fieldMode, CFormPageSet &pageSet)
{
    for (const auto &module : m_modules)
        module->GetDefaultPageSet(formFlag, fieldMode, pageSet);
}

bool CTqApp::CanChangeSetting(int item, const QString &newText, const QString &oldText)
{
    // One refusal is enough, and the modules after it are not asked.
    for (const auto &module : m_modules) {
        if (!module->CanChangeSetting(item, newText, oldText))
            return false;
    }
    return true;
}

void CTqApp::OnSettingChanged(int item, const QString &newText, const QString &oldText)
{
    for (const auto &module : m_modules)
        module->OnSettingChanged(item, newText, oldText);
}

int CTqApp::EvaluateFunction(CCaculate *evaluator, const QString &name, const QString &args, QString &value,
                             int &type)
{
    for (const auto &module : m_modules) {
        // 0 means the module does not know the name; any other answer is final. CAppCaculate takes
        // a positive one as success and a negative one as failure.
        const int answer = module->EvaluateFunction(evaluator, name, args, value, type);
        if (answer != 0)
            return answer;
    }
    return 0;
}

void CTqApp::GetSpecialPrintItems(int zero, int item, QList<int> &numbers, QStringList &names, CDatabase *db)
{
    // The lists are emptied once, before the loop, since all modules are handed the same two.
    numbers.clear();
    names.clear();
    for (const auto &module : m_modules)
        module->GetSpecialPrintItems(zero, item, numbers, names, db);
}

bool CTqApp::HasRight(const QString &code) const
{
    return m_accountDb.GetRights().contains(code);
}

CDatabase *CTqApp::AppDatabase()
{
    return m_accountDb.GetDatabase();
}

bool CTqApp::OpenDatabaseByName(const QString &name, CAppDatabase *db)
{
    if (!db)
        return false;
    // Works on a copy, so that m_dsnInfo keeps the database name it had.
    CDsnInfo dsn = m_dsnInfo;
    dsn.m_strDatabase = name;
    return db->OpenEx(dsn.GetConnectString(), 0);
}

CTqApp *GetTqApp()
{
    return theApp;
}

CAppDatabase *GetAppDatabase()
{
    return theApp ? theApp->m_accountDb.GetDatabase() : nullptr;
}

CDaoDatabase *GetLocalDatabase()
{
    return theApp ? &theApp->m_localDatabase : nullptr;
}

bool OpenDatabaseByName(const QString &name, CAppDatabase *db)
{
    return theApp && theApp->OpenDatabaseByName(name, db);
}

CTqDataType *FindModule(int moduleNumber)
{
    if (!theApp)
        return nullptr;
    // The module found stays owned by the application, so callers must not delete it.
    for (const auto &module : theApp->Modules()) {
        if (module->m_nModuleNumber == moduleNumber)
            return module.get();
    }
    return nullptr;
}

bool HasRight(const QString &code)
{
    return theApp && theApp->HasRight(code);
}

QString ModuleRightCode(int moduleNumber, const QString &itemCode)
{
    // Adding 100 gives module numbers below 100 a leading zero where needed: module 3 with item 05
    // makes 10305, whose last four characters are 0305; module 12 with item 01 gives 1201. This
    // fits item codes of two characters.
    return (QString::number(moduleNumber + 100) + itemCode).right(4);
}

bool HasModuleRight(int moduleNumber, const QString &itemCode)
{
    return HasRight(ModuleRightCode(moduleNumber, itemCode));
}
