// The evaluator that the application's formulas run in: report calculation
// and audit, form columns, data-relation checks and the modules' formula
// functions. It keeps everything of CCaculate and adds a context: the
// variables that "#" names refer to, two report sources (the default report
// and the report last selected for fetching), the cell being computed and
// the open year database.
//
// Its own functions: day (days of a month), bb, krz, krd, rownum and colnum
// (select a report to fetch from and give its name, its whole-report or
// data file, its rows or columns), zw (the open database's name), co (the
// SYSTAB texts and the operator's name) and sql (the first value of the
// operator's select, which cannot change data: CReadOnlySelect). Every
// other unknown function goes to the application, which asks the modules
// (CAppCaculate).
//
// Members are public: the callers set the context and the modules' formula
// functions read it. The calculation works in the account its caller
// gives (ReportAccount): the year database is the account's connection,
// taken again at every Prepare, and the modules' functions (dl()) read the
// account's year and data code from it; so a calculation could run on a
// connection of its own under an account made for it. Without an account
// there is no database. A variable name is found in m_variables once and
// found again only when the set has changed. Arguments and variable
// formulas run as parts of the evaluation in this object: a report that a
// part selects (OpenSourceReport, the one way formulas change the
// sources) stays selected only inside that part. GUI thread only.
#pragma once

#include "CReportSource.h"
#include "CReportVarSet.h"
#include "db/BoundSql.h"
#include "shell/frame/CAppCaculate.h"

#include <memory>

class CDatabase;
class ReportAccount;

class CCaculateChild : public CAppCaculate
{
public:
    enum ChildErrorCode {
        ErrCellRange = -200,
        ErrNoDefaultReport = -201,
        ErrNoReport = -202,
        ErrTwoFiles = -203,
        ErrDayYear = -204,
        ErrDayMonth = -205,
        ErrOpenDatabase = -206,
        ErrMonth = -207,
        ErrBlockArg = -208,
        ErrParallelArg = -209,
        ErrSameEntry = -210,
        ErrDefaultReport = -211,
        ErrDefaultBook = -212,
        ErrNotDatabaseReport = -213,
        ErrCellOutside = -214,
        ErrVariableLoop = -215,
    };

    // What a formula function keeps for the rest of one calculation, such
    // as counts and sums read once and answered for many cells.
    class SharedWork
    {
    public:
        virtual ~SharedWork() = default;
    };

    // The account outlives the evaluator; null for none.
    explicit CCaculateChild(const ReportAccount *account = nullptr);
    // Works in `account` from now on, its year database too.
    void SetAccount(const ReportAccount *account);

    bool GetError(int &code, QString &message) override;
    // A variable's formula is evaluated with comments and a prefix allowed;
    // a result of another type than declared fails with ErrType. A variable
    // that is asked for while its own formula runs (it refers to itself,
    // directly or through others) fails with ErrVariableLoop, whose message
    // names it.
    int FindVariable(const QString &name) override;
    bool GetVariable(int slot, CaculateValue &value) override;
    bool CallFunction(const QString &name, const QString &args, QString &value, int &type) override;
    // Takes the account's year database again and, unless the caller gave the
    // default report, loads the report that the variable "#d" names.
    bool Prepare() override;

    // Makes the named report the fetch source; the first report selected
    // while no default report is loaded becomes the default too.
    bool OpenSourceReport(const QString &name);
    // A cell reference "A1" to "ZZ999": column and row from 0.
    bool ParseCell(const QString &reference, int &column, int &row);
    // One reference, or two joined by ":".
    bool ParseCellRange(const QString &text, int &startColumn, int &startRow, int &endColumn, int &endRow);
    // Turns a ";"-separated list of codes (items or the whole list may be
    // expressions) into "(<column> LIKE ? ... OR ...)" with the patterns
    // "<code>%" bound; `condition` is left as it was on failure.
    bool CodeListToCondition(const QString &codes, const QString &column, BoundSql &condition);
    // The LIKE patterns of such a list, one per code (the code and "%", its
    // own "%" and "_" kept as wildcards), for conditions whose patterns are
    // bound (SqlLikeParameter).
    bool CodeListPatterns(const QString &codes, QStringList &patterns);

    CReportVarSet m_variables;
    CReportSource m_defaultSource;
    CReportSource m_fetchSource;
    // The group cell: the cell (from 0) that the report functions sum and
    // count are visiting, which vert() and horz() give.
    int m_nRow = 0;
    int m_nCol = 0;
    const ReportAccount *m_pAccount = nullptr;
    CDatabase *m_pDatabase = nullptr;
    // A calculation turns sharing on for its run, during which nothing
    // writes to the database; while it is off, every call reads afresh.
    // The application's functions keep their work in m_pSharedWork.
    bool m_bShareWork = false;
    std::shared_ptr<SharedWork> m_pSharedWork;
    // The formulas a calculation that shares work is about to evaluate,
    // given before the first, so that a function can plan what its calls
    // will ask before it answers the first. A hint only: a call that asks
    // something else is answered all the same. Empty when not known.
    QStringList m_plannedFormulas;

protected:
    quint64 VariablesKey() override;
    void LeavePart(int depth) override;

private:
    using Function = bool (CCaculateChild::*)(const QString &name, const QString &args, QString &value, int &type);
    static Function FindFunction(const QString &name);
    // Sets the error code; false.
    bool Fail(int code);

    bool Day(const QString &name, const QString &args, QString &value, int &type);
    bool DatabaseName(const QString &name, const QString &args, QString &value, int &type);
    bool Fetch(const QString &name, const QString &args, QString &value, int &type);
    bool SystabText(const QString &name, const QString &args, QString &value, int &type);
    bool SelectValue(const QString &name, const QString &args, QString &value, int &type);

    // The report that a fetch function's argument names.
    bool FetchName(const QString &args, QString &name);
    // The whole-report or data file of the fetch source.
    bool FetchFile(bool whole, QString &value);
    // The SYSTAB table of the named database; false when it is none.
    bool SystabTable(const QString &database, QString &table);
    QString RunSelect(const QString &sql, const QString &kind, int &type);
    // Fills the fetch source from the default report.
    void FetchDefault();
    // A report path written relative to the default report's.
    QString ResolveName(const QString &name) const;
    // Saves both sources the first time the running part changes them.
    void KeepSourcesOfPart();

    struct SavedSources
    {
        int depth;
        CReportSource defaultSource;
        CReportSource fetchSource;
    };

    QList<SavedSources> m_savedSources;
    // The slots of the variables whose formulas are running, innermost last.
    QList<int> m_runningVariables;
    QString m_strLoopVariable;
    quint64 m_nBoundStamp = 0;
};
