// The fee check and repair over the generator's year of 10,000 and 100,000
// customers on SQLite, every record calculated and the rows of one month
// spoiled for one customer in a hundred. Beside the check, card book by
// card book, runs one statement that finds the same records at once: the
// check should keep at least a third of its speed, and both should grow
// linearly with the customers (as should the repair).
#include "data/ElectricityDataGenerator.h"
#include "db/SqlHelpers.h"
#include "db/SystemTables.h"
#include "electricity/billing/DlFeeCheck.h"
#include "electricity/master/module/CDlReportApp.h"
#include "store/DataSourceList.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QString kYearDatabase = QStringLiteral("wxp00012024");

// A program folder and data source of its own with the generated year,
// logged in as operator 101.
class FeeYear
{
public:
    explicit FeeYear(int customers)
    {
        qputenv("TQ_PROGRAM_FOLDER", m_folder.path().toUtf8());
        const SqlDataSource source{SqlEngineKind::SqliteFolder, m_folder.filePath(QStringLiteral("data")), {}, {}};
        QDir().mkpath(source.location);
        CDatabase db;
        m_ok = db.Open(source, QStringLiteral("master")) && db.engine()->createDatabase(kYearDatabase)
               && db.engine()->useDatabase(kYearDatabase) && SystemTables::Create(&db)
               && ExecSql(&db, QStringLiteral("Insert Into SYSTAB Values('单位','主管','AN001',2024,3,'031','法人','T13')"))
               && ExecSql(&db, QStringLiteral("Insert Into OPR Values('101','管理员',NULL)"))
               && DataSourceList::save(QStringLiteral("MQIS"), source);
        db.Close();
        m_app.SetProductIdentity();
        m_app.CreateModules();
        m_app.m_dsnInfo.m_strDatabase = kYearDatabase;
        m_ok = m_ok && m_app.m_accountDb.Open(&m_app.m_dsnInfo, kYearDatabase, QStringLiteral("101"), false);
        if (!m_ok)
            return;
        ElectricityDataGenerator generator(GetAppDatabase(), 2024);
        m_ok = generator.Generate(customers);
    }
    bool ok() const { return m_ok; }

    // The rows of June of every hundredth customer no longer add up.
    static void Spoil()
    {
        ExecSql(GetAppDatabase(),
                QStringLiteral("Update DLDFPer Set DF=DF+1 Where MT='202406' And substr(HO,5,2)='00'"));
    }

private:
    QTemporaryDir m_folder;
    CDlReportApp m_app;
    bool m_ok = false;
};

// One year at a time, kept for the benchmarks of its size and released
// before the application ends.
std::unique_ptr<FeeYear> year;

FeeYear &YearOf(int customers)
{
    static int size = 0;
    if (!year || size != customers) {
        year.reset();
        year = std::make_unique<FeeYear>(customers);
        size = customers;
        FeeYear::Spoil();
    }
    return *year;
}

void BM_FeeCheck(benchmark::State &state)
{
    if (!YearOf(int(state.range(0))).ok()) {
        state.SkipWithError("the year was not generated");
        return;
    }
    qsizetype found = 0;
    for (auto _ : state)
        found = DlFeeCheck::FindMismatches().size();
    state.counters["mismatches"] = double(found);
}

void BM_FeeCheckOneStatement(benchmark::State &state)
{
    if (!YearOf(int(state.range(0))).ok()) {
        state.SkipWithError("the year was not generated");
        return;
    }
    const QString sql = QStringLiteral(
        "Select Count(*) From DLDF Where T1<>'' And CCI<='3' And "
        "abs(JBDF+DLDF+LLDF+DJDF+DYDL+QTDF+BC1+BC2-(Select case when count(*)>0 then "
        "sum(JBDF+DF+LLDF+DJDF+DYDL+QTDF+BC1+BC2) else 0 end From DLDFPer "
        "Where HO=DLDF.HO And MT=DLDF.MT And T2=DLDF.T2))>0.001");
    int found = 0;
    for (auto _ : state)
        found = SelectLong(GetAppDatabase(), sql);
    state.counters["mismatches"] = found;
}

void BM_FeeRepair(benchmark::State &state)
{
    if (!YearOf(int(state.range(0))).ok()) {
        state.SkipWithError("the year was not generated");
        return;
    }
    QList<DlFeeCheck::Record> records;
    for (auto _ : state) {
        state.PauseTiming();
        FeeYear::Spoil();
        records = DlFeeCheck::FindMismatches();
        state.ResumeTiming();
        if (!DlFeeCheck::Repair(records)) {
            state.SkipWithError("the repair failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * records.size());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Size by size, so that each year is generated once.
    for (int customers : {10000, 100000}) {
        benchmark::RegisterBenchmark("BM_FeeCheck", BM_FeeCheck)->Arg(customers)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("BM_FeeCheckOneStatement", BM_FeeCheckOneStatement)
            ->Arg(customers)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("BM_FeeRepair", BM_FeeRepair)
            ->Arg(customers)
            ->Iterations(2)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    year.reset();
    return 0;
}
