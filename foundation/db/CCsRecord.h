// One row of the parameter store SysCsTab (group Cs, item CsN, name CsNa,
// value CsVal) together with the store it reads and writes: a year database
// (or another database of the data source) or the local parameter file.
//
// Operations that take overrides take the local file first and the database
// last; a statement runs on the database override, else the record's own
// database, else the local-file override, else the record's own local file.
// With none of them nothing runs and a read finds nothing.
//
// On a database a failing statement shows the statement error box; on the
// local file nothing is shown and the write returns false.
#pragma once

#include "BoundSql.h"
#include "CDaoDatabase.h"
#include "CDatabase.h"

#include <QList>
#include <QStringList>

#include <optional>

class CTqDbRd;
class TQ_Dbset;

class CCsRecord
{
public:
    CCsRecord();
    explicit CCsRecord(CDaoDatabase *dao);
    explicit CCsRecord(CDatabase *db);
    // Copies the row values only; the stores stay those of the target.
    CCsRecord(const CCsRecord &other);
    CCsRecord &operator=(const CCsRecord &other);

    void Set(int cs, int csn, const QString &name, const QString &value);
    void Clear();

    // CsVal of the row (Cs, CsN) on the record's own store; empty when none.
    QString GetValue(int cs, int csn) const;
    double GetNumber(int cs, int csn) const;

    // Reads the first row (Cs, CsN) into this record and copies it to `out`
    // (which may be this record): whether there is one, `out` unchanged
    // when there is none; none, unchanged, when it could not be read (a
    // database's statement box has shown; the local file tells nothing).
    [[nodiscard]] std::optional<bool> Read(int cs, int csn, CCsRecord &out, CDaoDatabase *dao = nullptr,
                                           CDatabase *db = nullptr);
    // CsVal of the first row (Cs, CsN, CsNa = name), read into this record.
    QString GetValueByName(int cs, int csn, const QString &name, CDaoDatabase *dao = nullptr, CDatabase *db = nullptr);
    // Appends every row of the group, ordered by CsN; returns how many, none
    // (nothing appended) when they could not be read.
    [[nodiscard]] std::optional<qsizetype> ReadGroup(int cs, QList<CCsRecord> &rows, CDaoDatabase *dao = nullptr,
                                                     CDatabase *db = nullptr);

    bool Insert(const CCsRecord &row, CDaoDatabase *dao = nullptr, CDatabase *db = nullptr);
    bool UpdateValue(int cs, int csn, const QString &value, CDaoDatabase *dao = nullptr, CDatabase *db = nullptr);
    bool Delete(int cs, int csn, CDaoDatabase *dao = nullptr, CDatabase *db = nullptr);
    bool DeleteGroup(int cs, CDaoDatabase *dao = nullptr, CDatabase *db = nullptr);
    // Puts the one row (Cs, CsN, CsNa, CsVal) in place of every row (Cs,
    // CsN): whether both the delete and the insert went through; nothing
    // is inserted after a delete that failed.
    [[nodiscard]] bool Replace(int cs, int csn, const QString &name, const QString &value, CDaoDatabase *dao = nullptr,
                               CDatabase *db = nullptr);

    // Numbered lists in the local file: the rows (Cs, CsN) whose CsNa is
    // the list number, each value prefixed with its position ("%3d") so
    // that ordering by value keeps the list's order. At most kMaxListSize
    // elements are kept. The read replaces `values` by the list and says
    // how many; none, `values` empty, without a local file or when the
    // list could not be read (the local file tells nothing).
    static constexpr int kMaxListSize = 1000;
    [[nodiscard]] std::optional<qsizetype> ReadNumberedList(int cs, int csn, int list, QStringList &values,
                                                            CDaoDatabase *dao = nullptr);
    bool WriteNumberedList(int cs, int csn, int list, const QStringList &values, CDaoDatabase *dao);
    bool DeleteNumberedList(int cs, int csn, int list, CDaoDatabase *dao = nullptr);

    // Runs a statement, its values bound, on the chosen store.
    bool Execute(const BoundSql &statement, CDaoDatabase *dao = nullptr, CDatabase *db = nullptr);

    CDatabase *m_pDatabase = nullptr;
    CDaoDatabase *m_pDaoDatabase = nullptr;
    int m_nCs = 0;
    int m_nCsN = 0;
    QString m_strCsNa;
    QString m_strCsVal;

private:
    CDatabase *chosenDatabase(CDatabase *db) const;
    CDaoDatabase *chosenLocalFile(CDaoDatabase *dao, CDatabase *db) const;
    // Opens the select of the rows the condition picks on the chosen
    // store: whether there is a row; none when the select failed. Without
    // a store nothing runs, and there is none.
    std::optional<bool> OpenQuery(const BoundSql &condition, TQ_Dbset &daoSet, CTqDbRd &rd, CDaoDatabase *dao,
                                  CDatabase *db);
    int FetchRow(TQ_Dbset &daoSet, CTqDbRd &rd);
};
