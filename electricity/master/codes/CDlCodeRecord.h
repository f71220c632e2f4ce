// One row of an electricity code table (a code KNO, a name NA and, for
// some tables, further texts) with the operations on its table: load one
// row or all of them, fill a combo box, propose the next code, insert,
// delete unless the code is referenced, and change a row's code and name
// together with every reference to the old code.
//
// A change of a code and its cascade, and a merge of two codes, take
// effect together or not at all: one transaction, in which the code
// table is locked first, then the fee records whose codes the cascade
// rewrites. Statements run on the open year database.
//
// A read that failed is never taken for no row: the loads, the combo fill
// and the next code say so (their statement box, or the notice of the
// lost connection, has shown).
// Records are copied by value; GUI thread only.
#pragma once

#include "db/BoundSql.h"

#include <QList>
#include <QStringList>

#include <optional>

class CDatabase;
class QComboBox;

class CDlCodeRecord
{
public:
    virtual ~CDlCodeRecord() = default;

    // What looking for the row of a code found.
    enum class Lookup { Found, Missing, Unread };

    // Fills the record from the row with that code; the record stays as it
    // was when there is none or the query failed.
    Lookup Find(const QString &code);
    // Find, true only when the row was found.
    bool Load(const QString &code) { return Find(code) == Lookup::Found; }
    // Adds the record as a new row; false when the code exists, its parent
    // is missing or a statement failed.
    bool Insert();
    // Removes the row unless its code is referenced.
    bool Delete(const QString &code);
    // Gives the row with the old code this record's code and fields and
    // rewrites the references; two codes of a table that merges become one
    // when the operator agrees.
    bool Update(const QString &oldCode);

    QString KNO;
    QString NA;

protected:
    virtual QString Table() const = 0;
    // The text columns after KNO and NA, and the record's values of them.
    virtual QStringList ExtraColumns() const { return {}; }
    virtual QStringList ExtraValues() const { return {}; }
    virtual void SetExtraValues(const QStringList &values) {}

    // Inside the transaction, after the row was written (`inserted`: as a
    // new row): whether the code may stand (its parent exists, the table
    // may hold another row).
    virtual bool AcceptsCode(CDatabase *db, bool inserted) const { return true; }
    // Inside the transaction: whether rows of other tables still refer to
    // the code; the card books tell the operator which.
    virtual bool IsReferenced(CDatabase *db, const QString &code) const { return false; }
    // The question that offers to merge the old code into an existing new
    // one; empty for tables whose codes do not merge.
    virtual QString MergeQuestion(const QString &oldCode, const QString &newCode) const { return QString(); }
    // Rewrites every reference to the old code; false when a statement
    // failed.
    virtual bool RewriteReferences(CDatabase *db, const QString &oldCode, const QString &newCode) const
    {
        return true;
    }
    // The condition on DLDF of the fee records whose months' codes
    // RewriteReferences rewrites; empty when it rewrites none.
    virtual BoundSql FeeRecordsOf(const QString &code) const { return {}; }

    // The proposed code for a new row: the greatest code of the rows the
    // condition selects plus 1, cut to its right-most `width` digits and
    // padded with zeros to them; empty when the greatest code could not be
    // read.
    QString NextCodeOf(const BoundSql &condition, int width) const;

    // Appends every row in code order through a record of the class; the
    // list's size, or none (nothing appended) when the rows could not be
    // read.
    template<class Record>
    [[nodiscard]] static std::optional<int> LoadAllInto(QList<Record> &list, const BoundSql &condition = {})
    {
        Record record;
        const std::optional<QList<QStringList>> rows = record.SelectRows(condition);
        if (!rows)
            return std::nullopt;
        for (const QStringList &row : *rows) {
            record.SetRow(row);
            list.append(record);
        }
        return int(list.size());
    }
    // Empties the combo box and adds "code name" per row; the row count,
    // or none (the combo box as it was) when the rows could not be read.
    template<class Record>
    [[nodiscard]] static std::optional<int> FillComboOf(QComboBox *combo)
    {
        QList<Record> rows;
        if (!LoadAllInto(rows))
            return std::nullopt;
        QStringList items;
        for (const Record &row : std::as_const(rows))
            items << row.KNO + u' ' + row.NA;
        return FillCombo(combo, items);
    }

    // Counts rows with a statement; none when it fails (its box has
    // shown).
    [[nodiscard]] static std::optional<int> Count(CDatabase *db, const BoundSql &sql);
    // Whether any of the "<table> Where <condition>" pieces selects a row
    // (or a count fails), tried in order.
    static bool AnyRowIn(CDatabase *db, const QList<BoundSql> &selections);
    // Runs the statements in order; false at the first that fails.
    static bool ExecAll(CDatabase *db, const QList<BoundSql> &statements);
    // "Update <table> Set <column>=?||substr(<column>,<old length + 1>,50)
    // Where <column> LIKE ?": the prefix of every code below the old one
    // replaced, the codes bound.
    static BoundSql PrefixRewrite(const QString &table, const QString &column, const QString &oldCode,
                                    const QString &newCode);
    // "<column> LIKE ? ESCAPE '!'" with the pattern of the codes that begin
    // with `code`.
    static BoundSql CodeCondition(const QString &column, const QString &code);
    // "<column>=?" with the code.
    static BoundSql CodeEquals(const QString &column, const QString &code);

private:
    QStringList Columns() const;
    QVariantList Values() const;
    // The rows of the table with that code; none when the count fails.
    std::optional<int> CountOfCode(CDatabase *db, const QString &code) const;
    // Locks the fee records of FeeRecordsOf(code) for the rest of the
    // transaction; false (its box shown) when the select failed.
    bool LockFeeRecords(CDatabase *db, const QString &code) const;
    // LockFeeRecords, then RewriteReferences.
    bool RewriteLocked(CDatabase *db, const QString &oldCode, const QString &newCode) const;
    // The texts of every column of the selected rows, in code order; none
    // when the select failed.
    std::optional<QList<QStringList>> SelectRows(const BoundSql &condition) const;
    void SetRow(const QStringList &row);
    static int FillCombo(QComboBox *combo, const QStringList &items);
};
