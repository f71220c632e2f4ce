// The base of record classes that stand for one row of a code table: a
// table whose rows are found by key columns and, usually, by a code whose
// levels are joined by a separator ("0001-02" lies below "0001").
//
// A derived class sizes the three value arrays when it is constructed and
// names its table and columns in GetTableFields(): one name per value,
// integers first, then reals, then texts. A name may carry a marker:
//   "#"          key column
//   "#-#KNO"     key column holding the code, with its level separator "-"
//                (a text column; the first such marking counts)
//   "?NA"        the name column (the first, on a text column)
//   "|CLAS"      the level column, 1 for the top level (the first, on an
//                integer column)
// The base then selects by key in three modes (0 the row itself, 1 the row
// with everything below it, 2 the rows directly below its code), compares
// keys and judges whether a referenced row may be deleted. Values reach the
// statements only bound to their marks (LIKE patterns escaped).
//
// Records are copied by value; CreateNew() makes a fresh one of the same
// class. One thread.
#pragma once

#include "BoundSql.h"
#include "CFieldLayout.h"
#include "CFieldSpec.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

class CDatabase;

class CTqData
{
public:
    CTqData();
    virtual ~CTqData();
    CTqData(const CTqData &) = default;
    CTqData &operator=(const CTqData &) = default;

    // A new record of the record's own class.
    virtual std::unique_ptr<CTqData> CreateNew() const = 0;

    // Every integer and real 0, every text empty.
    virtual void ClearValues();
    virtual void GetTableFields(QString &table, QStringList &fields);
    // Called before the column list is read, for classes that build it.
    virtual void PrepareFieldSpecs() {}
    // Each a table and its condition, the rest of "Select Count(*) From "
    // that counts the rows referring to this record, with its values.
    virtual void GetReferences(QList<BoundSql> &references) {}
    // Carries a change of this record's code (from `oldCode`) over to the
    // rows that refer to it.
    virtual void RenameCode(CDatabase *db, const QString &oldCode) {}
    // The edit fields of the record class.
    virtual void SetFieldSpecs(QList<CFieldSpec> &specs) {}
    // An objection to changing `before` into this record goes into
    // `message`; empty when there is none.
    virtual void CheckChange(CDatabase *db, const CTqData &before, QString &message) {}
    // 1 the row may be deleted; 0 it may not (`message` says why, and is
    // empty when what decides it could not be read); 2 it is referenced
    // but is the only row at its level under its parent.
    virtual int DeleteChecked(CDatabase *db, QString &message);
    // Every key column equal: integers exactly, reals within 1e-7, texts
    // exactly.
    virtual bool IsSameKey(CTqData &other);
    virtual BoundSql BuildWhere(const CFieldLayout &layout, const QString &separator, const QStringList &names,
                                const QList<int> &keys, int keyMode);
    virtual QString BuildOrderBy(int codePosition, const QString &separator, const QStringList &names,
                                 int keyMode);

    void CopyValues(const CTqData &other);
    // Reads the marked column list into the layout, the separator, the
    // names without markers and one key flag (1 or 0) per column.
    void ParseFields(QString &table, CFieldLayout &layout, QString &separator, QStringList &names,
                     QList<int> &keys);
    // The same, as one value for the callers that need all of it.
    struct ParsedFields
    {
        QString table;
        CFieldLayout layout;
        QString separator;
        QStringList names;
        QList<int> keys;
    };
    ParsedFields ParseFields();
    static QString JoinFieldList(const QStringList &names);
    // Loads the first row of the key mode (in code order when asked) and
    // returns the number of rows; 0, the record unchanged, when none; none,
    // unchanged, when they could not be read (the statement box has shown).
    [[nodiscard]] std::optional<int> Select(CDatabase *db, int keyMode, bool withOrder);
    // Whether a row of GetReferences() refers to the record; none when they
    // could not be counted (the statement box has shown).
    [[nodiscard]] std::optional<bool> IsReferenced(CDatabase *db);

    QList<qint32> m_lValues;
    QList<double> m_dValues;
    QStringList m_strValues;
    QList<int> m_nClassValues;

private:
    BoundSql CodeCondition(const CFieldLayout &layout, const QString &separator, const QStringList &names,
                           int keyMode) const;
};
