// The cost of our data layer on SQLite: one million rows written in one
// transaction through a prepared statement of the engine and read back
// through CTqDbRd, beside a plain sqlite3 loop over the same rows. The
// database and its table are made before the writing is timed, and removed
// after. Both readers take every column and trim the text on the right, as
// the recordsets do. Each benchmark reports rows per second
// (items_per_second) by wall-clock time; the last lines give ours over the
// plain loops.
#include "db/CDatabase.h"
#include "db/CTqDbRd.h"
#include "support/OurSqliteCache.h"
#include "support/PeerRatio.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

const int kRows = 1000000;
const char *kCreate = "CREATE TABLE UserInfo (HO int, MT int, DL float, NA varchar(40))";
const char *kInsert = "INSERT INTO UserInfo (HO, MT, DL, NA) VALUES (?, ?, ?, ?)";
const char *kSelect = "SELECT HO, MT, DL, NA FROM UserInfo";

QString rowName(int i)
{
    return QStringLiteral("用户%1").arg(i);
}

// A data source folder with database "bench" and the table, whose rows
// Write() writes through our layer.
struct OurDatabase
{
    QTemporaryDir dir;
    CDatabase db;

    OurDatabase()
    {
        db.Open({SqlEngineKind::SqliteFolder, dir.path(), {}, {}}, QStringLiteral("master"));
        db.engine()->createDatabase(QStringLiteral("bench"));
        db.engine()->useDatabase(QStringLiteral("bench"));
        db.engine()->exec(QString::fromUtf8(kCreate));
    }

    void Write()
    {
        db.BeginTrans();
        const auto insert = db.engine()->prepare(QString::fromUtf8(kInsert));
        for (int i = 0; i < kRows; ++i) {
            insert->bindInteger(0, i);
            insert->bindInteger(1, 202401 + i % 12);
            insert->bindReal(2, i * 0.5);
            insert->bindText(3, rowName(i).toUtf8());
            insert->exec();
        }
        db.CommitTrans();
    }
};

// The same table, whose rows Write() writes with the plain C API, with the
// page cache of ours.
struct PlainDatabase
{
    QTemporaryDir dir;
    sqlite3 *db = nullptr;

    PlainDatabase()
    {
        sqlite3_open(QDir(dir.path()).filePath(QStringLiteral("bench.db")).toUtf8().constData(), &db);
        sqlite3_exec(db, OurSqliteCachePragma().constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr);
    }

    void Write()
    {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db, kInsert, -1, &insert, nullptr);
        for (int i = 0; i < kRows; ++i) {
            const QByteArray name = rowName(i).toUtf8();
            sqlite3_bind_int(insert, 1, i);
            sqlite3_bind_int(insert, 2, 202401 + i % 12);
            sqlite3_bind_double(insert, 3, i * 0.5);
            sqlite3_bind_text(insert, 4, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    ~PlainDatabase() { sqlite3_close(db); }
};

// The rows written into a new table each time; only the writing is timed.
template <class Database>
void WriteRows(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto data = std::make_unique<Database>();
        state.ResumeTiming();
        data->Write();
        state.PauseTiming();
        data.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_WriteOurLayer(benchmark::State &state)
{
    WriteRows<OurDatabase>(state);
}

void BM_WritePlainSqlite(benchmark::State &state)
{
    WriteRows<PlainDatabase>(state);
}

void BM_ReadCTqDbRd(benchmark::State &state)
{
    OurDatabase data;
    data.Write();
    for (auto _ : state) {
        CTqDbRd rd(2, 1, 1, &data.db);
        qint64 sum = 0;
        for (rd.Open(QString::fromUtf8(kSelect)); !rd.IsEOF(); rd.MoveNext())
            sum += rd.m_lValues[0] + rd.m_lValues[1] + qint64(rd.m_dValues[0]) + rd.m_strValues[0].size();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_ReadPlainSqlite(benchmark::State &state)
{
    PlainDatabase data;
    data.Write();
    for (auto _ : state) {
        sqlite3_stmt *select = nullptr;
        sqlite3_prepare_v2(data.db, kSelect, -1, &select, nullptr);
        qint64 sum = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(select, 3));
            int size = sqlite3_column_bytes(select, 3);
            while (size > 0 && text[size - 1] == ' ')
                --size;
            const QString name = QString::fromUtf8(text, size);
            sum += sqlite3_column_int(select, 0) + sqlite3_column_int(select, 1)
                + qint64(sqlite3_column_double(select, 2)) + name.size();
        }
        sqlite3_finalize(select);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

BENCHMARK(BM_WriteOurLayer)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WritePlainSqlite)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadCTqDbRd)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadPlainSqlite)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    PeerRatio::RunAndPrint({{"BM_WriteOurLayer", "BM_WritePlainSqlite"}, {"BM_ReadCTqDbRd", "BM_ReadPlainSqlite"}});
    benchmark::Shutdown();
    return 0;
}
