// The summaries on SQLite over the generator's data.
//
// BM_DlReport fills a report of 1,000 dl() cells over a business set of
// 100,000 customers (1.2 million fee records): fee sums of every month by
// period code, item and code list, each a cell evaluated by the report
// evaluator. BM_StraightAggregates runs the same 1,000 aggregates as plain
// statements on the engine, their codes bound the same way: dl() should
// cost at most 1.5 times as much.
//
// BM_UploadOffices writes the summary upload files of N offices (each a
// set of 1,000 customers, its summary computed from its fee records) and
// accepts them into a summary set; the time per office should stay the
// same from 1 to 30 offices.
#include "core/MessageBox.h"
#include "data/BenchDataSource.h"
#include "db/SqlHelpers.h"
#include "db/SqlLiteral.h"
#include "db/SystemTables.h"
#include "electricity/billing/CDlSumExchange.h"
#include "electricity/billing/DlPeriodConditions.h"
#include "electricity/billing/DlReportFunction.h"
#include "electricity/master/module/CDlDataType.h"
#include "electricity/master/module/CDlReportApp.h"
#include "report/model/CCaculateChild.h"
#include "store/DataSourceList.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QString kSummarySet = QStringLiteral("wxp00012024");
// TQ_BENCH_CUSTOMERS sets the business set's size; each size has a set of
// its own, numbered by its thousands.
const int kBusinessCustomers = BenchDataSource::EnvNumber("TQ_BENCH_CUSTOMERS", 100000);
const QString kBusinessSet =
    QStringLiteral("wxb%1").arg(kBusinessCustomers / 1000, 4, 10, QLatin1Char('0')) + QStringLiteral("2024");
constexpr int kOfficeCustomers = 1000;
constexpr int kMostOffices = 30;
constexpr int kCells = 1000;

// Boxes answer at once with their default: the benchmark watches no screen.
class SilentBoxes final : public MessageBoxService
{
public:
    int show(const MessageRequest &request) override
    {
        if (request.defaultAnswer)
            return request.defaultAnswer;
        return request.buttons == MsgButtons::YesNo || request.buttons == MsgButtons::YesNoCancel ? IDYES : IDOK;
    }
};

QString OfficeSet(int office)
{
    return QStringLiteral("wxp%1").arg(office + 2, 4, 10, QLatin1Char('0')) + QStringLiteral("2024");
}

// The generated years in the benchmarks' data source: the summary set,
// logged in as operator 101, the business set and the offices' sets.
class SummaryData
{
public:
    SummaryData()
    {
        m_app.SetProductIdentity();
        m_app.CreateModules();
        m_ok = m_data.ok() && m_data.ProvideYear(kSummarySet, 0) && m_data.ProvideYear(kBusinessSet, kBusinessCustomers);
        for (int office = 0; m_ok && office < kMostOffices; ++office)
            m_ok = m_data.ProvideYear(OfficeSet(office), kOfficeCustomers);
        m_ok = m_ok && OpenSet(kSummarySet);
        if (!m_ok)
            qWarning("%s", qPrintable(m_data.lastError()));
        DlFormulaFunction::install(&m_function);
    }
    ~SummaryData() { DlFormulaFunction::install(nullptr); }

    bool ok() const { return m_ok; }
    CDlSumExchange &exchange() { return m_exchange; }
    QString folder() const { return m_data.folder(); }

    bool OpenSet(const QString &name)
    {
        m_app.m_dsnInfo.m_strDatabase = name;
        if (!m_app.m_accountDb.Open(&m_app.m_dsnInfo, name, QStringLiteral("101"), false))
            return false;
        GetDlDataType()->LoadParams(GetAppDatabase());
        return true;
    }

private:
    CDlReportApp m_app;
    BenchDataSource m_data;
    DlReportFunction m_function;
    CDlSumExchange m_exchange;
    bool m_ok = false;
};

std::unique_ptr<SummaryData> data;

// One cell: a period code, an item, a code list and a month.
struct Cell
{
    QString period;
    int item;
    int list;
    QString code;
    int month;
};

const char *const kPeriods[] = {"MN", "MM", "Mm", "My", "YN", "YM", "YY", "AM"};
const int kItems[] = {20, 51, 72, 77, 90};
const char *const kListColumns[] = {"KO", "UO", "WO", "DJCL"};

QList<Cell> Cells()
{
    const struct
    {
        int list;
        const char *code;
    } lists[] = {{-1, ""}, {0, "12"}, {1, "03"}, {2, "0101"}, {3, "02"}};
    QList<Cell> all;
    for (int month = 1; month <= 12; ++month) {
        for (const char *period : kPeriods) {
            for (int item : kItems) {
                for (const auto &list : lists)
                    all.append({QLatin1String(period), item, list.list, QLatin1String(list.code), month});
            }
        }
    }
    QList<Cell> cells;
    for (qsizetype i = 0; cells.size() < kCells; i += 2)
        cells.append(all[i % all.size()]);
    return cells;
}

QString Formula(const Cell &cell)
{
    QStringList lists(4);
    if (cell.list >= 0)
        lists[cell.list] = cell.code;
    return QStringLiteral("dl(%1,%2,%3,%4,%5)")
        .arg(cell.period)
        .arg(cell.item)
        .arg(lists.join(u','))
        .arg(cell.month)
        .arg(kBusinessSet);
}

// The statement dl() runs for the cell, written out here.
QString Statement(const Cell &cell, QVariantList &params)
{
    QStringList names;
    QList<int> numbers;
    QStringList expressions;
    const bool perPart = cell.list == 3;
    CDlDataType::GetStatItems(false, perPart, names, numbers, expressions);
    const QString m = QString::number(202400 + cell.month);
    QStringList where{QStringLiteral("CCI<'4'")};
    DlPeriodConditions::AppendPeriod(where, params, cell.period[0], cell.period[1], m, false);
    if (cell.list >= 0) {
        where << u'(' + SqlLikeParameter(QLatin1String(kListColumns[cell.list])) + u')';
        params << cell.code + u'%';
    }
    return QStringLiteral("Select Count(*),sum(%1) From %2 Where %3")
        .arg(expressions[numbers.indexOf(cell.item)], perPart ? QStringLiteral("DLDFPer") : QStringLiteral("DLDF"),
             where.join(QLatin1String(" And ")));
}

void BM_DlReport(benchmark::State &state)
{
    if (!data->ok()) {
        state.SkipWithError("the data were not generated");
        return;
    }
    QStringList formulas;
    for (const Cell &cell : Cells())
        formulas << Formula(cell);
    CCaculateChild evaluator;
    int filled = 0;
    for (auto _ : state) {
        filled = 0;
        for (const QString &formula : std::as_const(formulas)) {
            QString value;
            int type = 0;
            if (evaluator.Evaluate(value, type, formula) && !value.isEmpty())
                ++filled;
        }
    }
    state.counters["cells"] = kCells;
    state.counters["filled"] = filled;
}

void BM_StraightAggregates(benchmark::State &state)
{
    if (!data->ok()) {
        state.SkipWithError("the data were not generated");
        return;
    }
    CDatabase business;
    business.Open(GetAppDatabase()->engine()->dataSource(), kBusinessSet);
    QList<QPair<QString, QVariantList>> statements;
    for (const Cell &cell : Cells()) {
        QVariantList params;
        const QString sql = Statement(cell, params);
        statements.append({sql, params});
    }
    int filled = 0;
    for (auto _ : state) {
        filled = 0;
        for (const auto &[sql, params] : std::as_const(statements)) {
            auto rows = business.engine()->query(sql, params);
            if (rows && rows->next() && rows->integer(0) > 0 && rows->real(1) != 0.0)
                ++filled;
        }
    }
    state.counters["cells"] = kCells;
    state.counters["filled"] = filled;
}

void BM_UploadOffices(benchmark::State &state)
{
    if (!data->ok()) {
        state.SkipWithError("the data were not generated");
        return;
    }
    const int offices = int(state.range(0));
    for (auto _ : state) {
        QStringList files;
        for (int office = 0; office < offices; ++office) {
            const QString path = data->folder() + QStringLiteral("/office%1.wxprpt").arg(office);
            bool checked = false;
            if (!data->OpenSet(OfficeSet(office)) || !data->exchange().GenerateUploadFile(path, checked)) {
                state.SkipWithError("a file was not written");
                return;
            }
            files << path;
        }
        if (!data->OpenSet(kSummarySet) || data->exchange().AcceptUploadFiles(files).size() != files.size()) {
            state.SkipWithError("a file was not accepted");
            return;
        }
    }
    state.counters["offices"] = offices;
    state.counters["ms_per_office"] =
        benchmark::Counter(double(offices) * 1e-3, benchmark::Counter::kIsIterationInvariantRate
                                                       | benchmark::Counter::kInvert);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    SilentBoxes boxes;
    MessageBoxService::install(&boxes);
    data = std::make_unique<SummaryData>();
    benchmark::RegisterBenchmark("BM_DlReport", BM_DlReport)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_StraightAggregates", BM_StraightAggregates)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_UploadOffices", BM_UploadOffices)
        ->Arg(1)
        ->Arg(10)
        ->Arg(kMostOffices)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    data.reset();
    MessageBoxService::install(nullptr);
    return 0;
}
