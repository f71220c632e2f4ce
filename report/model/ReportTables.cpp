#include "ReportTables.h"

#include "db/SqlHelpers.h"

namespace {

struct TableDefinition
{
    const char *name;
    const char *create;
    const char *index;
};

struct CellIndex
{
    const char *table;
    const char *create;
    // The index of the key alone that it replaced.
    const char *replaced;
};

// The tables of a row per cell (formats, texts, child values) hold their
// values in the index of the report's rows too: a report is read from the
// index alone, without a lookup of every row in the table.
const CellIndex kCellIndexes[] = {
    {"bbInfo4", "CREATE INDEX IF NOT EXISTS bbInfo4_Rows ON bbInfo4 (nNo, sFlg, nx, ny, sValue)", "bbInfo4_NNO"},
    {"bbInfo5", "CREATE INDEX IF NOT EXISTS bbInfo5_Rows ON bbInfo5 (nNo, sFlg, nx, ny, sValue)", "bbInfo5_NNO"},
    {"bbInfo6", "CREATE INDEX IF NOT EXISTS bbInfo6_Rows ON bbInfo6 (nNo, sSubNo, nx, ny, sValue)", "bbInfo6_NNO"},
};

// Index names carry a suffix: both engines refuse an index named like its
// table, and PostgreSQL wants them unique within the database.
const TableDefinition kTables[] = {
    {"bbInfo",
     "CREATE TABLE bbInfo (nNo int, sNa varchar(60), sCopyRight varchar(10), sWritePsd varchar(20), "
     "sReadPsd varchar(20), nRowNum int, nColNum int)",
     "CREATE INDEX bbInfo_NNO ON bbInfo (nNo)"},
    {"bbInfo1",
     "CREATE TABLE bbInfo1 (nNo int, rectBound varchar(30), rectStatic varchar(30), sizePaper varchar(12), "
     "bIsRowFirst int, nScrFact int, nLpFact int)",
     "CREATE INDEX bbInfo1_NNO ON bbInfo1 (nNo)"},
    {"bbInfo2", "CREATE TABLE bbInfo2 (nNo int, sFlg varchar(1), sValue varchar(20))",
     "CREATE INDEX bbInfo2_NNO ON bbInfo2 (nNo, sFlg)"},
    {"bbInfo3", "CREATE TABLE bbInfo3 (nNo int, sFlg varchar(1), nxy int, nValue int)",
     "CREATE INDEX bbInfo3_NNO ON bbInfo3 (nNo, sFlg, nxy)"},
    {"bbInfo4", "CREATE TABLE bbInfo4 (nNo int, sFlg varchar(1), nx int, ny int, sValue varchar(30))",
     kCellIndexes[0].create},
    {"bbInfo5", "CREATE TABLE bbInfo5 (nNo int, sFlg varchar(1), nx int, ny int, sValue varchar(250))",
     kCellIndexes[1].create},
    {"bbInfo6", "CREATE TABLE bbInfo6 (nNo int, sSubNo varchar(15), nx int, ny int, sValue varchar(250))",
     kCellIndexes[2].create},
    {"bbInfo7", "CREATE TABLE bbInfo7 (nNo int, sSubNo varchar(15), sNa varchar(60), srptNo varchar(20))",
     "CREATE INDEX bbInfo7_NNO ON bbInfo7 (nNo, sSubNo)"},
};

bool CreateFrom(CDatabase *db, const TableDefinition &table)
{
    return ExecSql(db, QString::fromLatin1(table.create)) && ExecSql(db, QString::fromLatin1(table.index));
}

} // namespace

// A table whose presence could not be read is no table missing: making it
// would fail (a second box) where it is there.
bool ReportTables::Create(CDatabase *db)
{
    bool ok = true;
    for (const TableDefinition &table : kTables) {
        const std::optional<bool> exists = ReadTableExists(db, QString::fromLatin1(table.name));
        if (!exists)
            return false;
        if (!*exists)
            ok = CreateFrom(db, table) && ok;
    }
    return ok;
}

bool ReportTables::CreateTable(CDatabase *db, const QString &name)
{
    for (const TableDefinition &table : kTables) {
        if (name.compare(QLatin1String(table.name), Qt::CaseInsensitive) == 0)
            return CreateFrom(db, table);
    }
    return false;
}

bool ReportTables::ReplaceCellIndexes(CDatabase *db)
{
    bool ok = true;
    for (const CellIndex &index : kCellIndexes) {
        const std::optional<bool> exists = ReadTableExists(db, QString::fromLatin1(index.table));
        if (!exists)
            return false;
        if (!*exists)
            continue;
        ok = ExecSql(db, QString::fromLatin1(index.create))
            && ExecSql(db, QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(index.replaced))) && ok;
    }
    return ok;
}
