// The fee check and repair over the generator's year of 10,000 and 100,000
// customers, on SQLite or, when TQ_BENCH_PG names a server, PostgreSQL
// (TQ_BENCH_DATA keeps the years between runs): every record calculated
// and the rows of one month spoiled for one customer in a hundred.
//
// BM_FeeCheck finds the records that disagree with their rows and lists
// them card book by card book as the check does; BM_FeeCheckPeer finds the
// same records with the client library alone (sqlite3 or libpq) in one
// statement on a connection it keeps between runs, fetching them in the
// same order (ours should cost at most 1.5 times as much). BM_FeeRepair repairs them; the check and the repair should grow
// linearly with the customers. The last lines give ours over the peer.
#include "db/SqlHelpers.h"
#include "electricity/billing/DlFeeCheck.h"
#include "electricity/master/module/CDlReportApp.h"
#include "support/BenchDataSource.h"
#include "support/PeerRatio.h"
#include "support/RawClient.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The statement that finds the records, as ours runs it without their
// card books.
const QString kMismatches = QStringLiteral(
    "SELECT HO,MT FROM DLDF WHERE T1<>'' AND CCI<='3' AND "
    "abs(JBDF+DLDF+LLDF+DJDF+DYDL+QTDF+BC1+BC2-(SELECT CASE WHEN count(*)>0 THEN "
    "sum(JBDF+DF+LLDF+DJDF+DYDL+QTDF+BC1+BC2) ELSE 0 END FROM DLDFPer "
    "WHERE HO=DLDF.HO AND MT=DLDF.MT AND T2=DLDF.T2))>0.001 ORDER BY HO,MT");

// Each size is a year of its own, numbered by its thousands.
QString YearOfSize(int customers)
{
    return QStringLiteral("wxc%1").arg(customers / 1000, 4, 10, QLatin1Char('0')) + QStringLiteral("2024");
}

// The generated year of a size, every record calculated, open as the
// account set with operator 101 logged in.
class FeeYear
{
public:
    explicit FeeYear(int customers) : m_name(YearOfSize(customers))
    {
        m_app.SetProductIdentity();
        m_app.CreateModules();
        m_app.m_dsnInfo.m_strDatabase = m_name;
        m_app.m_dsnInfo.m_strUser = m_data.user();
        m_ok = m_data.ok() && m_data.ProvideYear(m_name, customers)
               && m_app.m_accountDb.Open(&m_app.m_dsnInfo, m_name, QStringLiteral("101"), false);
    }
    bool ok() const { return m_ok; }
    CDatabase &db() { return *m_app.m_accountDb.GetDatabase(); }
    const SqlDataSource &source() const { return m_data.source(); }
    const QString &name() const { return m_name; }

    // The rows of June of every hundredth customer no longer add up.
    static void Spoil()
    {
        ExecSql(GetAppDatabase(),
                QStringLiteral("Update DLDFPer Set DF=DF+1 Where MT='202406' And substr(HO,5,2)='00'"));
    }

private:
    QString m_name;
    CDlReportApp m_app;
    BenchDataSource m_data;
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
    FeeYear &fees = YearOf(int(state.range(0)));
    if (!fees.ok()) {
        state.SkipWithError("the year was not generated");
        return;
    }
    qsizetype found = 0;
    for (auto _ : state)
        found = DlFeeCheck::FindMismatches(fees.db()).size();
    state.counters["mismatches"] = double(found);
}

void BM_FeeCheckPeer(benchmark::State &state)
{
    FeeYear &fees = YearOf(int(state.range(0)));
    if (!fees.ok()) {
        state.SkipWithError("the year was not generated");
        return;
    }
    // The connection is kept between runs, as ours is.
    RawClient client(fees.source(), fees.name());
    std::vector<std::pair<QString, QString>> found;
    for (auto _ : state) {
        found.clear();
        client.Select(kMismatches, [&found](const std::vector<const char *> &values) {
            found.emplace_back(QString::fromUtf8(values[0]), QString::fromUtf8(values[1]));
        });
    }
    state.counters["mismatches"] = double(found.size());
}

void BM_FeeRepair(benchmark::State &state)
{
    FeeYear &fees = YearOf(int(state.range(0)));
    if (!fees.ok()) {
        state.SkipWithError("the year was not generated");
        return;
    }
    QList<DlFeeCheck::Record> records;
    for (auto _ : state) {
        state.PauseTiming();
        FeeYear::Spoil();
        records = DlFeeCheck::FindMismatches(fees.db());
        state.ResumeTiming();
        if (!DlFeeCheck::Repair(fees.db(), records)) {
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
    // Size by size, so that each year is made once.
    for (int customers : {10000, 100000}) {
        benchmark::RegisterBenchmark("BM_FeeCheck", BM_FeeCheck)->Arg(customers)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("BM_FeeCheckPeer", BM_FeeCheckPeer)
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
    PeerRatio::RunAndPrint({{"BM_FeeCheck", "BM_FeeCheckPeer"}});
    benchmark::Shutdown();
    year.reset();
    return 0;
}
