// The backup archive on SQLite: a year database of one million fee rows
// (integers, reals, ASCII and Chinese texts) written into an archive, and
// the archive restored into the database (read, checked, inserted into a
// fresh database and put in place). Each benchmark reports rows per second
// (items_per_second).
#include "db/CDatabase.h"
#include "db/CTqMDBBak.h"
#include "db/SqlHelpers.h"
#include "db/SystemTables.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const int kRows = 1000000;
const QString kYear = QStringLiteral("wxp00012024");
const QString kFeeTable = QStringLiteral("CREATE TABLE UserFee (HoNo int, Mt int, Dl float, Je numeric(14,2), "
                                         "Na varchar(40), Adr varchar(100))");

CBackupContext Context()
{
    CBackupContext context;
    context.nProduct = 7;
    context.nYear = 2024;
    context.strUnit = QStringLiteral("测试单位");
    context.createTables = [](CDatabase *db) {
        SystemTables::Create(db);
        ExecSql(db, kFeeTable);
    };
    return context;
}

// A data source folder with the year database and its archive.
struct YearData
{
    QTemporaryDir dir;
    CDatabase db;
    QString archive;

    YearData() : archive(QDir(dir.path()).filePath(QStringLiteral("year.bak")))
    {
        db.Open({SqlEngineKind::SqliteFolder, dir.path(), {}, {}}, QStringLiteral("master"));
        db.engine()->createDatabase(kYear);
        db.engine()->useDatabase(kYear);
        Context().createTables(&db);
        ExecSql(&db, QStringLiteral("INSERT INTO SYSTAB (NA, PY, MM) VALUES ('测试单位', 2024, 3)"));
        const QString insert = QStringLiteral("INSERT INTO UserFee VALUES (?, ?, ?, ?, ?, ?)");
        db.BeginTrans();
        for (int i = 0; i < kRows; ++i)
            db.engine()->exec(insert, {i, 202401 + i % 12, i * 0.37, (i % 10000) * 0.01,
                                       QStringLiteral("用户%1").arg(i), QStringLiteral("Road %1").arg(i % 977)});
        db.CommitTrans();
    }
};

YearData &Data()
{
    static YearData data;
    return data;
}

void BM_WriteArchive(benchmark::State &state)
{
    YearData &data = Data();
    for (auto _ : state) {
        CTqMDBBak bak(&data.db, Context());
        if (!bak.SaveBackup(data.archive))
            state.SkipWithError("the archive was not written");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_RestoreArchive(benchmark::State &state)
{
    YearData &data = Data();
    if (!QFile::exists(data.archive))
        CTqMDBBak(&data.db, Context()).SaveBackup(data.archive);
    for (auto _ : state) {
        CTqMDBBak bak(&data.db, Context());
        if (!bak.LoadBackup(data.archive, 2))
            state.SkipWithError("the archive was not restored");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

BENCHMARK(BM_WriteArchive)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestoreArchive)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
