// One row of the hierarchical code tables of an accounting data set: an
// accounting subject (table Subt, kind Subjects) or an item (table XM, kind
// Items). Codes join their levels with "-": 1001-01 lies below 1001, 10011
// does not.
//
// Besides its columns and edit fields the record knows where its code is
// used (the entry table P0 of subjects or PX of items, the balances Wbt,
// the voucher templates PzMakerKno, PM and AST, and the modules' columns of
// the code kind "SUBT", which its maker gives), so that a used code is not
// deleted, and carries a change of its code into all of them in one
// transaction. No window of this
// edition opens subjects or items; the class stands ready for the
// accounting side of the data set. One thread.
#pragma once

#include "db/CTqData.h"

#include <memory>
#include <utility>
#include <vector>

class CTqDataType;

class CZwSubt : public CTqData
{
public:
    enum Kind { Items = 0, Subjects = 1 };
    // Positions of the texts among the record's values.
    enum TextField { Code = 0, Name = 1, Op = 2, Fz = 3, Fzn = 4, Dl = 5, K0 = 6, K1 = 7, Dw = 8 };

    // A table and a column of it that holds codes.
    using Column = std::pair<QString, QString>;

    // `moduleColumns`: the modules' columns of subject codes, which the
    // caller collects (ModuleColumns) from the modules it runs with.
    explicit CZwSubt(int kind = Items, QList<Column> moduleColumns = {});
    // The columns that the modules list for subject codes.
    static QList<Column> ModuleColumns(const std::vector<std::unique_ptr<CTqDataType>> &modules);

    std::unique_ptr<CTqData> CreateNew() const override;
    void GetTableFields(QString &table, QStringList &fields) override;
    void PrepareFieldSpecs() override;
    void GetReferences(QList<BoundSql> &references) override;
    // Replaces the old code by this record's at the front of every code
    // that is it or lies below it, in every table that uses codes (tables
    // the database does not have are left out), all or nothing. The
    // record's own table is the caller's.
    void RenameCode(CDatabase *db, const QString &oldCode) override;
    void SetFieldSpecs(QList<CFieldSpec> &specs) override;
    // Marking a subject "1" in FZ is taken back to "0", without a word, when
    // it has codes below it and was not "0" before.
    void CheckChange(CDatabase *db, const CTqData &before, QString &message) override;

    int m_nKind;

private:
    QString OwnTable() const;
    QString EntryTable() const;

    QList<Column> m_moduleColumns;
};
