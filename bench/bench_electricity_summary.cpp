// The summaries over the generator's years, on SQLite or, when TQ_BENCH_PG
// names a server (a libpq connection text), on PostgreSQL. TQ_BENCH_DATA
// keeps the generated years between runs; TQ_BENCH_CUSTOMERS sizes the
// business set (100,000 customers, 1.2 million fee records, by default).
//
// A report of 1,000 dl() cells over the business set: fee sums of the
// months by period code, item and code list. BM_DlCellsShared evaluates
// them as a report calculation does, the cells that read the same rows
// sharing one grouped reading of them; BM_DlCellsAlone evaluates each by a
// statement of its own, as before (the shared cells should take at most a
// twentieth of its time). BM_DlCellsPeer computes the same 1,000 numbers
// with the client library alone (sqlite3 or libpq): one statement per
// table and code list grouped by fee month and settlement date, a code
// read as a range of its column, each number added up from the groups its
// period takes (on PostgreSQL the shared cells should cost at most 1.1
// times as much). Its "differ" counter counts the numbers that differ from
// the shared cells' by a cent or more.
//
// BM_FeeStatistics opens the fee statistics by card book of a month with
// their default columns, of every card book and of one office's;
// BM_FeeStatisticsPeer computes the same rows with the client library
// alone, the office's card books read as a range (on PostgreSQL ours
// should cost at most 1.1 times as much). Both read kWarmReadings times
// untimed first: a new PostgreSQL connection runs a statement over many
// rows slower its first few times (the office's sums took 1.0, 0.67,
// 0.42, 0.37 and 0.33 s on five runs in a row in psql, and so again on the
// next connection), and ours reads on the connection that opening the
// business set makes, where the peer's is kept from its earlier runs.
//
// BM_SummaryRows computes the rows of the four summary tables from the
// business set's customer versions and fee records (CDlSumRow);
// BM_SummaryRowsPeer computes the same rows with the client library alone
// from grouped statements (ours should cost at most 1.5 times as much).
// The "differ" counters of these two peers count the rows whose numbers
// differ from ours by a cent or more, or that one side lacks.
// The peers keep their connection between runs, as ours does.
//
// BM_UploadOffices writes the summary upload files of N offices (each a
// set of 1,000 customers, its summary computed from its fee records) and
// accepts them into a summary set; the time per office should stay the
// same from 1 to 30 offices.
//
// The last lines give the ratios of ours to the peers, the peer of the
// shared cells last.
#include "core/MessageBox.h"
#include "support/BenchDataSource.h"
#include "support/RawClient.h"
#include "electricity/billing/CDlDfSumDoc.h"
#include "electricity/billing/CDlSumExchange.h"
#include "electricity/billing/DlSummaryUploadCommands.h"
#include "electricity/billing/CDlSumRow.h"
#include "electricity/billing/DlReportFunction.h"
#include "electricity/master/module/CDlDataType.h"
#include "electricity/master/module/CDlReportApp.h"
#include "electricity/master/module/DlStatisticsForms.h"
#include "report/model/CCaculateChild.h"
#include "report/module/ApplicationReportAccount.h"
#include "support/PeerRatio.h"

#include <QApplication>
#include <QHash>

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace {

const QString kSummarySet = QStringLiteral("wxp00012024");
const int kBusinessCustomers = BenchDataSource::EnvNumber("TQ_BENCH_CUSTOMERS", 100000);
// Each size of the business set is a set of its own, numbered by its
// thousands.
const QString kBusinessSet =
    QStringLiteral("wxb%1").arg(kBusinessCustomers / 1000, 4, 10, QLatin1Char('0')) + QStringLiteral("2024");
constexpr int kOfficeCustomers = 1000;
constexpr int kMostOffices = 30;
constexpr int kCells = 1000;
constexpr int kYear = 2024;
// The generator's office codes: the first two characters of a card book,
// whose account-book number has three more.
constexpr int kOfficeLength = 2;
constexpr int kCardBookLength = kOfficeLength + 3;
constexpr int kFirstMoneyItem = 70;
// The untimed readings of the fee statistics and their peer.
constexpr int kWarmReadings = 4;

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
    // The peers' connection to the business set, kept between their runs
    // as ours is.
    RawClient &peer()
    {
        if (!m_peer)
            m_peer = std::make_unique<RawClient>(m_data.source(), kBusinessSet);
        return *m_peer;
    }
    QString folder() const { return m_data.folder(); }
    const SqlDataSource &source() const { return m_data.source(); }

    bool OpenSet(const QString &name)
    {
        m_app.m_dsnInfo.m_strDatabase = name;
        m_app.m_dsnInfo.m_strUser = m_data.user();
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
    std::unique_ptr<RawClient> m_peer;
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

// The shared cells' numbers of the last run, for the peer to compare.
QList<double> sharedNumbers;

void EvaluateCells(benchmark::State &state, bool shared)
{
    if (!data->ok()) {
        state.SkipWithError("the data were not generated");
        return;
    }
    QStringList formulas;
    for (const Cell &cell : Cells())
        formulas << Formula(cell);
    QList<double> numbers;
    for (auto _ : state) {
        CCaculateChild evaluator(&ApplicationReportAccount::Instance());
        evaluator.m_bShareWork = shared;
        // As a report calculation gives them.
        if (shared)
            evaluator.m_plannedFormulas = formulas;
        numbers.clear();
        for (const QString &formula : std::as_const(formulas)) {
            QString value;
            int type = 0;
            evaluator.Evaluate(value, type, formula);
            numbers << value.toDouble();
        }
    }
    if (shared)
        sharedNumbers = numbers;
    state.counters["cells"] = kCells;
    state.counters["filled"] = double(numbers.size() - numbers.count(0.0));
}

void BM_DlCellsShared(benchmark::State &state)
{
    EvaluateCells(state, true);
}

void BM_DlCellsAlone(benchmark::State &state)
{
    EvaluateCells(state, false);
}

// The peer's reading of one table and code list: per fee month and
// settlement month, the count and the sums of the items.
struct PeerGroup
{
    QString month;
    QString settled;
    double count = 0;
    double sums[std::size(kItems)] = {};
};

// The period code's conditions on a group, for the generator's rows (which
// have no nulls).
bool PeerTakes(const QString &period, const QString &m, const PeerGroup &group)
{
    const QString y = m.left(4);
    const QString &mt = group.month;
    const QString &t2 = group.settled;
    const bool fee = period[0] == u'M' ? mt == m : period[0] == u'Y' ? mt <= m && mt.left(4) == y : true;
    switch (period[1].unicode()) {
    case u'M': return fee && t2 == m;
    case u'm': return fee && t2 != m;
    case u'Y': return fee && t2 <= m && t2.left(4) == y;
    case u'y': return fee && (t2 > m || t2.isEmpty());
    default: return fee;
    }
}

// A code list of one code as a range of its column, which the column's
// index serves whatever the server's collation: the cells' codes are
// digits that do not end in 9.
QString PeerRange(const char *column, const QString &code)
{
    QString next = code;
    next.back() = QChar(next.back().unicode() + 1);
    return QStringLiteral("%1 >= '%2' AND %1 < '%3'").arg(QLatin1String(column), code, next);
}

QList<PeerGroup> PeerRead(RawClient &client, const Cell &cell)
{
    QStringList names;
    QList<int> numbers;
    QStringList expressions;
    const bool perPart = cell.list == 3;
    CDlDataType::GetStatItems(false, perPart, names, numbers, expressions);
    QString sql = QStringLiteral("SELECT MT, T2, count(*)");
    for (int item : kItems)
        sql += QStringLiteral(", sum(%1)").arg(expressions[numbers.indexOf(item)]);
    sql += QStringLiteral(" FROM %1 WHERE CCI<'4'").arg(perPart ? QStringLiteral("DLDFPer") : QStringLiteral("DLDF"));
    if (cell.list >= 0)
        sql += QStringLiteral(" AND ") + PeerRange(kListColumns[cell.list], cell.code);
    sql += QStringLiteral(" GROUP BY MT, T2");
    QList<PeerGroup> groups;
    QHash<QString, qsizetype> byMonths;
    client.Select(sql, [&](const std::vector<const char *> &values) {
        PeerGroup group;
        group.month = QString::fromUtf8(values[0]);
        group.settled = QString::fromUtf8(values[1]).left(6);
        const QString key = group.month + u'|' + group.settled;
        auto found = byMonths.constFind(key);
        if (found == byMonths.constEnd()) {
            found = byMonths.insert(key, groups.size());
            groups << group;
        }
        PeerGroup &into = groups[*found];
        into.count += std::strtod(values[2], nullptr);
        for (size_t i = 0; i < std::size(kItems); ++i)
            into.sums[i] += values[3 + i] ? std::strtod(values[3 + i], nullptr) : 0.0;
    });
    return groups;
}

void BM_DlCellsPeer(benchmark::State &state)
{
    if (!data->ok()) {
        state.SkipWithError("the data were not generated");
        return;
    }
    const QList<Cell> cells = Cells();
    QList<double> numbers;
    RawClient &client = data->peer();
    for (auto _ : state) {
        std::map<std::pair<int, QString>, QList<PeerGroup>> read;
        numbers.clear();
        for (const Cell &cell : cells) {
            auto found = read.find({cell.list, cell.code});
            if (found == read.end())
                found = read.emplace(std::pair(cell.list, cell.code), PeerRead(client, cell)).first;
            const QString month = QString::number(kYear * 100 + cell.month);
            const qsizetype item = std::find(std::begin(kItems), std::end(kItems), cell.item) - std::begin(kItems);
            double count = 0;
            double sum = 0;
            for (const PeerGroup &group : found->second) {
                if (PeerTakes(cell.period, month, group)) {
                    count += group.count;
                    sum += group.sums[item];
                }
            }
            numbers << (count >= 1 ? sum : 0.0);
        }
    }
    int differ = 0;
    for (qsizetype i = 0; i < numbers.size() && i < sharedNumbers.size(); ++i)
        differ += std::fabs(numbers[i] - sharedNumbers[i]) >= 0.005;
    state.counters["differ"] = differ;
    state.counters["filled"] = double(numbers.size() - numbers.count(0.0));
}

// The figures of a run by row code: the numbers of the statistic columns
// in their order (counts, then sums), for the peer to compare.
using Figures = std::map<QString, std::vector<double>>;

// The rows that differ by a cent or more, or that one side lacks.
int DifferingRows(const Figures &ours, const Figures &peer)
{
    int differ = 0;
    for (const auto &[code, numbers] : ours) {
        const auto found = peer.find(code);
        bool same = found != peer.end() && found->second.size() == numbers.size();
        for (size_t i = 0; same && i < numbers.size(); ++i)
            same = std::fabs(numbers[i] - found->second[i]) < 0.005;
        differ += !same;
    }
    for (const auto &[code, numbers] : peer)
        differ += !ours.count(code);
    return differ;
}

// The last run's card-book rows of the fee statistics, by argument.
Figures statisticsFigures[2];

// The fee statistics by card book of March opened with their default
// columns: of every card book (0), or of office 12's (1).
QStringList StatisticsConditions(const benchmark::State &state)
{
    return {QStringLiteral("03"), state.range(0) ? QStringLiteral("12") : QString(), {}, {}, {}, {}, {}};
}

void BM_FeeStatistics(benchmark::State &state)
{
    if (!data->ok() || !data->OpenSet(kBusinessSet)) {
        state.SkipWithError("the data were not generated");
        return;
    }
    CDlDfSumDoc doc;
    doc.m_pDatabase = GetAppDatabase();
    doc.m_nFormKind = DlStatisticsForms::kFirstFeeStatisticsKind;
    *doc.m_pDocParams = StatisticsConditions(state);
    doc.LoadDocParams();
    doc.LoadForm();
    // The year set was opened again, on a new connection.
    for (int i = 0; i < kWarmReadings; ++i)
        doc.FillRows(true);
    for (auto _ : state)
        doc.FillRows(true);
    state.counters["rows"] = double(doc.Rows().size());
    // A row: the code and the name, the figures, the hidden code; the
    // offices' subtotals are left out.
    Figures &figures = statisticsFigures[state.range(0)];
    figures.clear();
    for (const QStringList &row : doc.Rows()) {
        if (row.size() < 3 || row.back().size() != kCardBookLength)
            continue;
        std::vector<double> &numbers = figures[row.back()];
        for (qsizetype i = 2; i + 1 < row.size(); ++i)
            numbers.push_back(row[i].toDouble());
    }
    data->OpenSet(kSummarySet);
}

// The same figures with the client library alone: the customer versions
// counted and the month's fees summed by card book in one statement each,
// the office's rows read as a range of their card books, each result row
// merged into the row of its card book.
void BM_FeeStatisticsPeer(benchmark::State &state)
{
    if (!data->ok()) {
        state.SkipWithError("the data were not generated");
        return;
    }
    const QString m = QString::number(kYear * 100 + 3);
    const QString book = QStringLiteral("substr(KO,1,%1)").arg(kCardBookLength);
    const QString office = StatisticsConditions(state)[1];
    const QString range = office.isEmpty() ? QString() : QStringLiteral(" AND ") + PeerRange("KO", office);
    QString counts = QStringLiteral("SELECT sum(CASE WHEN T0<='%1' AND (T1>='%1' OR T1='') THEN 1 ELSE 0 END), "
                                    "sum(CASE WHEN T0='%1' AND BCl=0 THEN 1 ELSE 0 END), "
                                    "sum(CASE WHEN T0='%1' AND BCl>0 THEN 1 ELSE 0 END), "
                                    "sum(CASE WHEN T1='%1' AND BState='7' THEN 1 ELSE 0 END), ")
                         .arg(m);
    counts += QStringLiteral("%1 FROM UserInfo WHERE CCI<'4'%2 GROUP BY %1 ORDER BY %1").arg(book, range);
    QStringList names;
    QList<int> numbers;
    QStringList expressions;
    CDlDataType::GetStatItems(false, false, names, numbers, expressions);
    QString sums = QStringLiteral("SELECT ");
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        if (numbers[i] >= 20 && (numbers[i] < 30 || numbers[i] > 39))
            sums += QStringLiteral("sum(%1), ").arg(expressions[i]);
    }
    sums += QStringLiteral("%1 FROM DLDF WHERE CCI<'4' AND MT='%2' AND substr(T2,1,6)='%2'%3 GROUP BY %1 ORDER BY %1")
                .arg(book, m, range);
    RawClient &client = data->peer();
    Figures rows;
    // The counts go first in a row, the sums after them.
    const auto merge = [&rows](size_t at, const std::vector<const char *> &values) {
        std::vector<double> &row = rows[QString::fromUtf8(values.back())];
        row.resize(std::max(row.size(), at + values.size() - 1));
        for (size_t i = 0; i + 1 < values.size(); ++i)
            row[at + i] += values[i] ? std::strtod(values[i], nullptr) : 0.0;
    };
    const auto read = [&] {
        rows.clear();
        client.Select(counts, [&merge](const std::vector<const char *> &values) { merge(0, values); });
        client.Select(sums, [&merge](const std::vector<const char *> &values) { merge(4, values); });
    };
    // Untimed first, as ours.
    for (int i = 0; i < kWarmReadings; ++i)
        read();
    for (auto _ : state)
        read();
    state.counters["rows"] = double(rows.size());
    state.counters["differ"] = DifferingRows(statisticsFigures[state.range(0)], rows);
}

// A summary row's key: its table, office, code and months.
QString SummaryKey(int table, const QString &office, const QString &code, const QString &month, const QString &settled)
{
    return QString::number(table) + u'|' + office + u'|' + code + u'|' + month + u'|' + settled;
}

// The last run's summary rows, their numbers in item order.
Figures summaryFigures;

void BM_SummaryRows(benchmark::State &state)
{
    CDatabase business;
    if (!data->ok() || !business.Open(data->source(), kBusinessSet)) {
        state.SkipWithError("the data were not generated");
        return;
    }
    qsizetype rows = 0;
    CDlSumRow::List lists[4];
    for (auto _ : state) {
        rows = 0;
        for (int table = 0; table < 4; ++table) {
            lists[table] = {};
            if (!CDlSumRow::ComputeRows(&business, table, kYear, lists[table])) {
                state.SkipWithError("a statement failed");
                return;
            }
            rows += lists[table].rows.size();
        }
    }
    state.counters["rows"] = double(rows);
    summaryFigures.clear();
    for (int table = 0; table < 4; ++table) {
        for (const CDlSumRow &row : std::as_const(lists[table].rows)) {
            std::vector<double> &numbers = summaryFigures[SummaryKey(table, row.KO, row.KNO, row.MT, row.T2)];
            numbers.assign(row.ints.begin(), row.ints.end());
            numbers.insert(numbers.end(), row.reals.begin(), row.reals.end());
        }
    }
}

// The peer's rows of one summary table: the customers counted per month,
// the fee sums per month and settlement month, merged by office, code and
// months, each number at its item's place.
void PeerSummaryRows(RawClient &client, int table, const QString &lastMonth, Figures &rows)
{
    const QString office = QStringLiteral("substr(KO,1,%1)").arg(kOfficeLength);
    const QString codes[] = {office, QStringLiteral("UO"), QStringLiteral("WO"), QStringLiteral("DJCL")};
    const QString group = codes[table] + QStringLiteral(", ") + office;
    QStringList expressions;
    const QList<int> items = CDlSumRow::Items(table, &expressions);
    const auto merge = [&rows, &items](const QString &key, const std::vector<std::pair<int, double>> &values) {
        std::vector<double> &row = rows[key];
        row.resize(size_t(items.size()));
        for (const auto &[at, value] : values)
            row[size_t(at)] += value;
    };
    if (table != 3 && !lastMonth.isEmpty()) {
        QStringList months;
        QString sql = QStringLiteral("SELECT ");
        for (int month = 1; month <= lastMonth.mid(4, 2).toInt(); ++month) {
            const QString m = QString::number(kYear * 100 + month);
            months << m;
            sql += QStringLiteral("sum(CASE WHEN T0<='%1' AND (T1>='%1' OR T1='') THEN 1 ELSE 0 END), "
                                  "sum(CASE WHEN T0='%1' AND BCl=0 THEN 1 ELSE 0 END), "
                                  "sum(CASE WHEN T0='%1' AND BCl>0 THEN 1 ELSE 0 END), "
                                  "sum(CASE WHEN T1='%1' AND BState='7' THEN 1 ELSE 0 END), ")
                       .arg(m);
        }
        sql += QStringLiteral("%1 FROM UserInfo WHERE CCI<'4' GROUP BY %1").arg(group);
        const size_t at = size_t(months.size()) * 4;
        const int countAt[] = {int(items.indexOf(1)), int(items.indexOf(10)), int(items.indexOf(11)),
                               int(items.indexOf(12))};
        client.Select(sql, [&](const std::vector<const char *> &values) {
            for (qsizetype m = 0; m < months.size(); ++m) {
                std::vector<std::pair<int, double>> counts;
                for (size_t i = 0; i < 4; ++i)
                    counts.emplace_back(countAt[i], std::strtod(values[size_t(m) * 4 + i], nullptr));
                merge(SummaryKey(table, QString::fromUtf8(values[at + 1]), QString::fromUtf8(values[at]), months[m], {}),
                      counts);
            }
        });
    }
    QString sql = QStringLiteral("SELECT ");
    const qsizetype first = items.indexOf(20);
    for (qsizetype i = first; i < items.size(); ++i)
        sql += QStringLiteral("sum(%1), ").arg(expressions[i]);
    sql += QStringLiteral("%1, MT, substr(T2,1,6) FROM %2 WHERE CCI<'4' GROUP BY %1, MT, substr(T2,1,6)")
               .arg(group, table == 3 ? QStringLiteral("DLDFPer") : QStringLiteral("DLDF"));
    const size_t sums = size_t(items.size() - first);
    client.Select(sql, [&](const std::vector<const char *> &values) {
        std::vector<std::pair<int, double>> row;
        // The tables keep the numbers before the money as whole ones.
        for (size_t i = 0; i < sums; ++i) {
            const int at = int(first + qsizetype(i));
            const double value = values[i] ? std::strtod(values[i], nullptr) : 0.0;
            row.emplace_back(at, items[at] < kFirstMoneyItem ? double(std::llround(value)) : value);
        }
        merge(SummaryKey(table, QString::fromUtf8(values[sums + 1]), QString::fromUtf8(values[sums]),
                         QString::fromUtf8(values[sums + 2]), QString::fromUtf8(values[sums + 3])),
              row);
    });
}

void BM_SummaryRowsPeer(benchmark::State &state)
{
    if (!data->ok()) {
        state.SkipWithError("the data were not generated");
        return;
    }
    Figures rows;
    RawClient &client = data->peer();
    for (auto _ : state) {
        QString last;
        client.Select(QStringLiteral("SELECT max(MT) FROM DLDF WHERE substr(MT,1,4)='%1'").arg(kYear),
                      [&last](const std::vector<const char *> &values) { last = QString::fromUtf8(values[0]); });
        rows.clear();
        for (int table = 0; table < 4; ++table)
            PeerSummaryRows(client, table, last, rows);
    }
    state.counters["rows"] = double(rows.size());
    state.counters["differ"] = DifferingRows(summaryFigures, rows);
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
            if (!data->OpenSet(OfficeSet(office))
                || !data->exchange().GenerateUploadFile(DlSummaryUploadCommands::AppAccount(*GetTqApp()), path,
                                                        checked)) {
                state.SkipWithError("a file was not written");
                return;
            }
            files << path;
        }
        if (!data->OpenSet(kSummarySet)
            || data->exchange().AcceptUploadFiles(DlSummaryUploadCommands::AppAccount(*GetTqApp()), files).size()
                   != files.size()) {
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
    const auto once = [](benchmark::internal::Benchmark *b, int iterations) {
        b->Iterations(iterations)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    once(benchmark::RegisterBenchmark("BM_DlCellsShared", BM_DlCellsShared), 3);
    once(benchmark::RegisterBenchmark("BM_DlCellsPeer", BM_DlCellsPeer), 3);
    once(benchmark::RegisterBenchmark("BM_DlCellsAlone", BM_DlCellsAlone), 1);
    once(benchmark::RegisterBenchmark("BM_FeeStatistics", BM_FeeStatistics)->Arg(0)->Arg(1), 3);
    once(benchmark::RegisterBenchmark("BM_FeeStatisticsPeer", BM_FeeStatisticsPeer)->Arg(0)->Arg(1), 3);
    once(benchmark::RegisterBenchmark("BM_SummaryRows", BM_SummaryRows), 3);
    once(benchmark::RegisterBenchmark("BM_SummaryRowsPeer", BM_SummaryRowsPeer), 3);
    once(benchmark::RegisterBenchmark("BM_UploadOffices", BM_UploadOffices)->Arg(1)->Arg(10)->Arg(kMostOffices), 1);
    benchmark::Initialize(&argc, argv);
    PeerRatio::RunAndPrint({{"BM_DlCellsShared", "BM_DlCellsAlone"},
                            {"BM_SummaryRows", "BM_SummaryRowsPeer"},
                            {"BM_FeeStatistics", "BM_FeeStatisticsPeer"},
                            {"BM_DlCellsShared", "BM_DlCellsPeer"}});
    benchmark::Shutdown();
    data.reset();
    MessageBoxService::install(nullptr);
    return 0;
}
