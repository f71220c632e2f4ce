// The data generator of the electricity benchmarks on SQLite: a year
// database filled with the supply network, card books, N customers and
// twelve months of fee records. Reports rows per second (items_per_second)
// over all tables, to be read beside bench_recordset's plain-sqlite3 insert
// rate, and bound values per second, since these rows are far wider.
#include "data/ElectricityDataGenerator.h"
#include "db/CDatabase.h"
#include "db/SqlHelpers.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_GenerateYear(benchmark::State &state)
{
    const int customers = int(state.range(0));
    ElectricityDataGenerator::Totals written;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        CDatabase db;
        db.Open({SqlEngineKind::SqliteFolder, dir.path(), {}, {}}, QStringLiteral("master"));
        db.engine()->createDatabase(QStringLiteral("wxp00012024"));
        db.engine()->useDatabase(QStringLiteral("wxp00012024"));
        state.ResumeTiming();

        ElectricityDataGenerator generator(&db, 2024);
        if (!generator.Generate(customers)) {
            state.SkipWithError(generator.lastError().toUtf8().constData());
            return;
        }
        written.rows += generator.Written().rows;
        written.values += generator.Written().values;
        state.PauseTiming();
        const int fees = ReadLong(&db, QStringLiteral("Select Count(*) From DLDF")).value_or(-1);
        state.counters["fee_rows"] = fees;
        db.Close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(written.rows);
    state.counters["values_per_second"] = benchmark::Counter(double(written.values), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_GenerateYear)->Arg(10000)->Arg(100000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
