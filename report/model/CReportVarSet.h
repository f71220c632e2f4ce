// A set of formula variables: the system's own set (module 0, report 0) or
// the set of one report (module 3 and the report number). All sets live in
// the table TQVAR of a year database, keyed by (nSoft, nNo) = (module,
// report).
//
// Variables keep their insertion order and names need not be unique; a
// lookup takes the first of a name. Load and Save work on the connection's
// own database or, given a database name, on that database of the same
// data source. One thread at a time.
#pragma once

#include "CReportVar.h"

#include <QList>

class CDatabase;

class CReportVarSet
{
public:
    // Widths of the TQVAR columns in GBK bytes: SVAR, SEXP and SNOTE.
    static constexpr int NameWidth = 10;
    static constexpr int FormulaWidth = 200;
    static constexpr int NoteWidth = 60;

    // Module, report and flag 0, no variables.
    void Clear();
    // Appends a copy and returns its index.
    int Add(const CReportVar &variable);
    int GetSize() const { return int(m_vars.size()); }
    // A copy of the variable; an empty one for an index outside the set.
    CReportVar GetAt(int index) const;
    // Replaces the variable; an index outside the set changes nothing.
    void SetAt(int index, const CReportVar &variable);
    // Removes the variable; an index outside the set changes nothing.
    void RemoveAt(int index);

    // Same variables at the same positions; module and report numbers are
    // not compared.
    bool IsEqual(const CReportVarSet &other) const;
    // The same variables, those of one name in any order between them, as
    // two reads of the same rows may give them.
    bool HoldsSameAs(const CReportVarSet &other) const;
    // The first variable of exactly that name.
    bool Lookup(const QString &name, CReportVar &variable) const;
    // Its index; -1 when there is none.
    int IndexOf(const QString &name) const;
    // Whether the variable of that name (the first of it) refers to itself,
    // directly or through other variables of the set, so that evaluating
    // it could never end. Names are taken from the formulas outside quoted
    // texts and comments, whether or not the branch that holds them would
    // run.
    bool ReachesItself(const QString &name) const;
    // The first variable, in the set's order, that reaches itself; empty
    // when none does.
    QString FindLoop() const;
    // Changes with every change of the variables, and only then; a copy
    // keeps it. Evaluators tell by it that their slots still hold.
    quint64 Stamp() const { return m_nStamp; }

    // Appends the set's rows of TQVAR in name order (texts trimmed on the
    // right). `database` empty means the connection's own database. False
    // when the select failed (the statement box was shown) or the database
    // name is not a plain name.
    bool Load(const QString &database, CDatabase *db);
    // Takes the set's rows of TQVAR away and appends them as Load does (in
    // name order; variables of one name in the order the statement gave),
    // in one statement, so that a writer meets the rows it replaces as they
    // stand when it removes them. False as for Load.
    bool Take(const QString &database, CDatabase *db);
    // Replaces the set's rows of TQVAR by its variables, in the set's order.
    // A variable wider than the columns is refused with a message before
    // any row is touched; the rows are replaced in one transaction unless
    // the caller already holds one, so a failed statement keeps the old rows,
    // and on the server writers of one set wait for each other.
    bool Save(const QString &database, CDatabase *db);

    // Appends the defaults: the system's three variables for module 0 (the
    // numbers set to 0), otherwise those of the module with the set's number
    // (nothing when there is no such module).
    void LoadDefaults();

    int m_nModule = 0;
    int m_nReport = 0;
    int m_nFlag = 0;

private:
    // False, with the name of the first variable too wide for its columns.
    bool FitsColumns(QString *offender) const;
    // " Where ..." picking the set's rows of TQVAR.
    QString KeyCondition() const;
    // Appends the rows of NTYPE, SVAR, SEXP and SNOTE that the statement
    // gives, in name order.
    bool ReadRows(const QString &statement, CDatabase *db);
    bool WriteRows(const QString &table, CDatabase *db) const;
    void Changed();

    QList<CReportVar> m_vars;
    quint64 m_nStamp = 0;
};
