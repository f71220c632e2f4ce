// An office calculating fees side by side on one PostgreSQL data source
// (TQ_BENCH_PG names it; TQ_BENCH_DATA keeps the year between runs), over
// the generator's year of 10,000 customers (TQ_BENCH_CUSTOMERS for
// another size) in 100 card books.
//
// BM_CardBookFees calculates the customers of a card book, one transaction
// per customer, as the program does; BM_CardBookFeesPeer does the same
// reads and writes with libpq alone: the record, the customer and the rows
// read, then in a transaction the record read again under a row lock
// (FOR UPDATE), the month's rows deleted and written again, the rows read
// back, with statements prepared once on a connection it keeps. Ours
// should cost at most 1.5 times as much per customer. On SQLite the peer
// is sqlite3 alone doing the same in a transaction that takes the write
// lock at its start (BEGIN IMMEDIATE, as ours does), with our page cache;
// ours should stay within 1.06 of it.
//
// Each runs 25 repetitions of 2 card books, the 50 books the same for
// both, and the repetitions of ours and of the peer's run in one shuffled
// order (google benchmark's random interleaving; a command line may turn it
// off): a drift of the disk's speed during the run, which decides the wall
// clock on SQLite (four flushes to disk a customer), falls on both alike.
// Each keeps its connection through its repetitions; the ratio lines
// compare the medians of the repetitions.
//
// Then 1, 2, 4 and 8 processes calculate different card books at once for
// TQ_BENCH_SECONDS (default 10) each: the customers per second of each
// count, and the ratios of 2, 4 and 8 processes to one (4 should reach 3).
// On SQLite the throughput is not measured: it has one writer at a time.
#include "db/CTqDbRd.h"
#include "electricity/billing/CDlDf.h"
#include "electricity/billing/CUserInfo.h"
#include "electricity/billing/DlFeeCalculation.h"
#include "electricity/billing/DlRateTables.h"
#include "electricity/master/module/CDlReportApp.h"
#include "support/BenchDataSource.h"
#include "support/OurSqliteCache.h"
#include "support/PeerRatio.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

const QString kYear = QStringLiteral("wxo00102024");
const QString kMonth = QStringLiteral("202406");
constexpr int kBooks = 100;

int Customers()
{
    return BenchDataSource::EnvNumber("TQ_BENCH_CUSTOMERS", 10000);
}

// The card books of the generated year, in order.
QStringList CardBooks()
{
    QStringList books;
    CTqDbRd list(0, 0, 1, GetAppDatabase());
    for (list.Open(QStringLiteral("Select KNO From KBook Order By KNO")); list.IsOpen() && !list.IsEOF();
         list.MoveNext())
        books << list.m_strValues[0];
    return books;
}

// The customers of a card book with a record of the month: their codes are
// the card book's followed by two digits.
const QString kBookCustomers =
    QStringLiteral("Select HO From DLDF Where MT=? And KO>=? And KO<=? Order By HO");

// The year open as the account set, operator 101 logged in.
class OfficeYear
{
public:
    OfficeYear()
    {
        m_app.SetProductIdentity();
        m_app.CreateModules();
        m_app.m_dsnInfo.m_strDatabase = kYear;
        m_app.m_dsnInfo.m_strUser = m_data.user();
        m_ok = m_data.ok() && m_data.ProvideYear(kYear, Customers())
               && m_app.m_accountDb.Open(&m_app.m_dsnInfo, kYear, QStringLiteral("101"), false);
        if (m_ok) {
            m_books = CardBooks();
            m_rates.Load(*m_app.m_accountDb.GetDatabase(), kMonth);
        }
    }
    bool ok() const { return m_ok && !m_books.isEmpty(); }
    const BenchDataSource &data() const { return m_data; }
    const QStringList &books() const { return m_books; }

    // Calculates every customer of the card book; the number calculated,
    // -1 when one failed.
    int CalculateCardBook(const QString &book)
    {
        CDatabase &db = *m_app.m_accountDb.GetDatabase();
        const DlFeeCalculation::Stamp stamp{m_app.m_accountDb.GetOperatorCode(), m_app.m_accountDb.GetYear()};
        CTqDbRd customers(0, 0, 1, &db);
        int done = 0;
        for (customers.Open(kBookCustomers, {kMonth, book + QStringLiteral("00"), book + QStringLiteral("99")});
             customers.IsOpen() && !customers.IsEOF(); customers.MoveNext()) {
            CDlDf record;
            record.HO = customers.m_strValues[0];
            record.MT = kMonth;
            CUserInfo customer;
            customer.Reset();
            if (!record.LoadMonth(db) || !customer.LoadValidAt(db, kMonth, record.HO)
                || !DlFeeCalculation(db, record, customer, m_rates).Run(false, false, stamp))
                return -1;
            ++done;
        }
        return done;
    }

private:
    CDlReportApp m_app;
    BenchDataSource m_data;
    QStringList m_books;
    DlRateTables m_rates;
    bool m_ok = false;
};

std::unique_ptr<OfficeYear> year;

// The card book a benchmark calculates next: the books in order, on from
// where its last repetition stopped.
const QString &NextBook(int &turn)
{
    return year->books()[turn++ % year->books().size()];
}

// The same reads and writes by libpq alone, on a connection it keeps.
class PlainFeeClient
{
public:
    explicit PlainFeeClient(const QString &connection)
    {
        m_pg = PQconnectdb(connection.toUtf8().constData());
        m_ok = PQstatus(m_pg) == CONNECTION_OK
               && Command(QStringLiteral("SET search_path = %1").arg(kYear.toLower()).toUtf8())
               && Prepare("list", kBookCustomers) && Prepare("record", "SELECT * FROM DLDF WHERE HO=? AND MT=?")
               && Prepare("customer", "SELECT * FROM UserInfo WHERE HO=?")
               && Prepare("rows", "SELECT * FROM DLDFPer WHERE HO=? AND MT=? ORDER BY DJCL")
               && Prepare("locked", "SELECT * FROM DLDF WHERE HO=? AND MT=? FOR UPDATE")
               && Prepare("delete record", "DELETE FROM DLDF WHERE HO=? AND MT=?")
               && Prepare("delete rows", "DELETE FROM DLDFPer WHERE HO=? AND MT=?");
    }
    ~PlainFeeClient() { PQfinish(m_pg); }
    bool ok() const { return m_ok; }

    int CalculateCardBook(const QString &book)
    {
        const QByteArray month = kMonth.toUtf8();
        PGresult *list = Run("list", {month, (book + QStringLiteral("00")).toUtf8(), (book + QStringLiteral("99")).toUtf8()});
        int done = 0;
        for (int i = 0; list && i < PQntuples(list); ++i) {
            if (!CalculateCustomer(PQgetvalue(list, i, 0), month))
                break;
            ++done;
        }
        PQclear(list);
        return done;
    }

private:
    bool CalculateCustomer(const QByteArray &customer, const QByteArray &month)
    {
        PQclear(Run("record", {customer, month}));
        PQclear(Run("customer", {customer}));
        PGresult *rows = Run("rows", {customer, month});
        bool ok = rows && Command("BEGIN");
        PGresult *record = ok ? Run("locked", {customer, month}) : nullptr;
        ok = record && PQntuples(record) == 1;
        if (ok) {
            PQclear(Run("delete record", {customer, month}));
            PQclear(Run("delete rows", {customer, month}));
            ok = Insert("DLDF", record) && (PQntuples(rows) == 0 || Insert("DLDFPer", rows));
            PQclear(Run("rows", {customer, month}));
        }
        ok = Command(ok ? "COMMIT" : "ROLLBACK") && ok;
        PQclear(record);
        PQclear(rows);
        return ok;
    }

    // Writes the rows of a result again, by one statement prepared for that
    // table and number of rows.
    bool Insert(const char *table, PGresult *result)
    {
        const int columns = PQnfields(result);
        const int rows = PQntuples(result);
        const QByteArray name = QByteArray("insert ") + table + ' ' + QByteArray::number(rows);
        if (!m_prepared.contains(name)) {
            QStringList values;
            for (int r = 0; r < rows; ++r) {
                QStringList marks;
                for (int c = 0; c < columns; ++c)
                    marks << QStringLiteral("?");
                values << u'(' + marks.join(u',') + u')';
            }
            if (!Prepare(name, QStringLiteral("INSERT INTO %1 VALUES %2").arg(QLatin1String(table), values.join(u','))))
                return false;
        }
        std::vector<const char *> values;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c)
                values.push_back(PQgetisnull(result, r, c) ? nullptr : PQgetvalue(result, r, c));
        }
        PGresult *inserted = PQexecPrepared(m_pg, name.constData(), int(values.size()), values.data(), nullptr, nullptr, 0);
        const bool ok = Check(inserted);
        PQclear(inserted);
        return ok;
    }

    bool Prepare(const QByteArray &name, const QString &sql)
    {
        QString numbered = sql;
        for (int mark = 1; numbered.contains(u'?'); ++mark)
            numbered.replace(numbered.indexOf(u'?'), 1, u'$' + QString::number(mark));
        PGresult *result = PQprepare(m_pg, name.constData(), numbered.toUtf8().constData(), 0, nullptr);
        const bool ok = Check(result);
        PQclear(result);
        if (ok)
            m_prepared << name;
        return ok;
    }
    bool Prepare(const QByteArray &name, const char *sql) { return Prepare(name, QString::fromUtf8(sql)); }

    PGresult *Run(const QByteArray &name, const QList<QByteArray> &params)
    {
        std::vector<const char *> values;
        for (const QByteArray &value : params)
            values.push_back(value.constData());
        PGresult *result = PQexecPrepared(m_pg, name.constData(), int(values.size()), values.data(), nullptr, nullptr, 0);
        if (Check(result))
            return result;
        PQclear(result);
        return nullptr;
    }

    bool Command(const QByteArray &sql)
    {
        PGresult *result = PQexec(m_pg, sql.constData());
        const bool ok = Check(result);
        PQclear(result);
        return ok;
    }

    bool Check(PGresult *result)
    {
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
            return true;
        std::fprintf(stderr, "%s", PQresultErrorMessage(result));
        return false;
    }

    PGconn *m_pg = nullptr;
    QList<QByteArray> m_prepared;
    bool m_ok = false;
};

// The same reads and writes by sqlite3 alone, on the year's file, with
// statements prepared once.
class PlainSqliteFeeClient
{
public:
    explicit PlainSqliteFeeClient(const QString &folder)
    {
        const QByteArray file = QDir(folder).filePath(kYear + QStringLiteral(".db")).toUtf8();
        m_ok = sqlite3_open_v2(file.constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
               && Command(OurSqliteCachePragma()) && Command("PRAGMA case_sensitive_like = ON")
               && Prepare("list", kBookCustomers.toUtf8()) && Prepare("record", "SELECT * FROM DLDF WHERE HO=? AND MT=?")
               && Prepare("customer", "SELECT * FROM UserInfo WHERE HO=?")
               && Prepare("rows", "SELECT * FROM DLDFPer WHERE HO=? AND MT=? ORDER BY DJCL")
               && Prepare("delete record", "DELETE FROM DLDF WHERE HO=? AND MT=?")
               && Prepare("delete rows", "DELETE FROM DLDFPer WHERE HO=? AND MT=?");
    }
    ~PlainSqliteFeeClient()
    {
        for (sqlite3_stmt *statement : std::as_const(m_statements))
            sqlite3_finalize(statement);
        sqlite3_close(m_db);
    }
    bool ok() const { return m_ok; }

    int CalculateCardBook(const QString &book)
    {
        Rows customers;
        if (!Run("list", {kMonth.toUtf8(), (book + QStringLiteral("00")).toUtf8(), (book + QStringLiteral("99")).toUtf8()},
                 &customers))
            return 0;
        int done = 0;
        for (const Row &customer : customers) {
            if (!CalculateCustomer(reinterpret_cast<const char *>(sqlite3_value_text(customer[0]))))
                break;
            ++done;
        }
        Free(customers);
        return done;
    }

private:
    using Row = std::vector<sqlite3_value *>;
    using Rows = std::vector<Row>;

    bool CalculateCustomer(const QByteArray &customer)
    {
        const QList<QByteArray> key{customer, kMonth.toUtf8()};
        Rows record;
        Rows rows;
        bool ok = Run("record", key, &record) && Run("customer", {customer}, nullptr) && Run("rows", key, &rows);
        Free(record);
        record.clear();
        ok = ok && Command("BEGIN IMMEDIATE") && Run("record", key, &record) && record.size() == 1
             && Run("delete record", key, nullptr) && Run("delete rows", key, nullptr) && Insert("DLDF", record)
             && (rows.empty() || Insert("DLDFPer", rows)) && Run("rows", key, nullptr);
        ok = Command(ok ? "COMMIT" : "ROLLBACK") && ok;
        Free(record);
        Free(rows);
        return ok;
    }

    // Writes the rows again by one statement prepared for that table and
    // number of rows.
    bool Insert(const char *table, const Rows &rows)
    {
        const QByteArray name = QByteArray("insert ") + table + ' ' + QByteArray::number(rows.size());
        if (!m_statements.contains(name)) {
            QByteArray marks = "(?" + QByteArray(",?").repeated(qsizetype(rows[0].size()) - 1) + ')';
            QByteArrayList values(qsizetype(rows.size()), marks);
            if (!Prepare(name, QByteArray("INSERT INTO ") + table + " VALUES " + values.join(',')))
                return false;
        }
        sqlite3_stmt *insert = m_statements.value(name);
        int mark = 0;
        for (const Row &row : rows) {
            for (sqlite3_value *value : row)
                sqlite3_bind_value(insert, ++mark, value);
        }
        return Step(insert, nullptr);
    }

    bool Run(const QByteArray &name, const QList<QByteArray> &params, Rows *rows)
    {
        sqlite3_stmt *statement = m_statements.value(name);
        for (int i = 0; i < params.size(); ++i)
            sqlite3_bind_text(statement, i + 1, params[i].constData(), int(params[i].size()), SQLITE_TRANSIENT);
        return Step(statement, rows);
    }

    // Runs a statement to its end, keeping copies of its rows when asked.
    bool Step(sqlite3_stmt *statement, Rows *rows)
    {
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            if (!rows)
                continue;
            Row row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c)
                row.push_back(sqlite3_value_dup(sqlite3_column_value(statement, c)));
            rows->push_back(std::move(row));
        }
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return step == SQLITE_DONE || Failed();
    }

    static void Free(Rows &rows)
    {
        for (Row &row : rows) {
            for (sqlite3_value *value : row)
                sqlite3_value_free(value);
        }
    }

    bool Prepare(const QByteArray &name, const QByteArray &sql)
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK)
            return Failed();
        m_statements.insert(name, statement);
        return true;
    }

    bool Command(const QByteArray &sql)
    {
        return sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK || Failed();
    }

    bool Failed()
    {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(m_db));
        return false;
    }

    sqlite3 *m_db = nullptr;
    QHash<QByteArray, sqlite3_stmt *> m_statements;
    bool m_ok = false;
};

constexpr int kRepetitions = 25;

void BM_CardBookFees(benchmark::State &state)
{
    if (!year->ok()) {
        state.SkipWithError("the year was not generated");
        return;
    }
    static int turn = 0;
    int customers = 0;
    for (auto _ : state) {
        const int done = year->CalculateCardBook(NextBook(turn));
        if (done < 0) {
            state.SkipWithError("a calculation failed");
            return;
        }
        customers += done;
    }
    state.SetItemsProcessed(customers);
}

// The peer's connection, made at its first repetition and kept, as ours
// keeps its own.
std::unique_ptr<PlainFeeClient> postgresPeer;
std::unique_ptr<PlainSqliteFeeClient> sqlitePeer;

template<class Client>
void RunPeer(benchmark::State &state, std::unique_ptr<Client> &client)
{
    if (!client)
        client = std::make_unique<Client>(year->data().source().location);
    if (!client->ok()) {
        state.SkipWithError("the plain client did not start");
        return;
    }
    static int turn = 0;
    int customers = 0;
    for (auto _ : state)
        customers += client->CalculateCardBook(NextBook(turn));
    state.SetItemsProcessed(customers);
}

void BM_CardBookFeesPeer(benchmark::State &state)
{
    if (!year->ok()) {
        state.SkipWithError("the year was not generated");
        return;
    }
    if (year->data().usesPostgres())
        RunPeer(state, postgresPeer);
    else
        RunPeer(state, sqlitePeer);
}

void Repeated(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Iterations(kBooks / 2 / kRepetitions)
        ->Repetitions(kRepetitions)
        ->DisplayAggregatesOnly()
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

// A worker process: calculates the card books number, number + of, ...
// round and round for the seconds given; prints the customers done.
int Work(int number, int of, int seconds)
{
    if (!year->ok())
        return 1;
    // As many books to each worker, so that no two ever share one.
    const qsizetype books = year->books().size() - year->books().size() % of;
    QElapsedTimer clock;
    clock.start();
    int customers = 0;
    for (qsizetype book = number; clock.elapsed() < seconds * 1000; book += of) {
        const int done = year->CalculateCardBook(year->books()[book % books]);
        if (done < 0)
            return 1;
        customers += done;
    }
    std::printf("%d %lld\n", customers, static_cast<long long>(clock.elapsed()));
    return 0;
}

// Customers per second of `processes` workers at once; 0 when one failed.
double Throughput(const QString &program, int processes, int seconds)
{
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < processes; ++i) {
        auto worker = std::make_unique<QProcess>();
        worker->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        worker->start(program, {QStringLiteral("--worker"), QString::number(i), QString::number(processes),
                                QString::number(seconds)});
        workers.push_back(std::move(worker));
    }
    double perSecond = 0;
    bool all = true;
    for (auto &worker : workers) {
        all = worker->waitForFinished(-1) && worker->exitCode() == 0 && all;
        const QStringList done = QString::fromUtf8(worker->readAllStandardOutput()).trimmed().split(u' ');
        if (done.size() == 2 && done[1].toDouble() > 0)
            perSecond += done[0].toDouble() * 1000 / done[1].toDouble();
    }
    return all ? perSecond : 0;
}

void PrintThroughput(const QString &program)
{
    const int seconds = BenchDataSource::EnvNumber("TQ_BENCH_SECONDS", 10);
    double one = 0;
    for (int processes : {1, 2, 4, 8}) {
        const double perSecond = Throughput(program, processes, seconds);
        std::printf("throughput %d processes: %.0f customers/s\n", processes, perSecond);
        if (processes == 1)
            one = perSecond;
        else if (one > 0)
            std::printf("ratio throughput %d processes / 1: %.2f\n", processes, perSecond / one);
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    year = std::make_unique<OfficeYear>();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() == 5 && arguments[1] == QLatin1String("--worker")) {
        const int status = Work(arguments[2].toInt(), arguments[3].toInt(), arguments[4].toInt());
        year.reset();
        return status;
    }
    benchmark::RegisterBenchmark("BM_CardBookFees", BM_CardBookFees)->Apply(Repeated);
    benchmark::RegisterBenchmark("BM_CardBookFeesPeer", BM_CardBookFeesPeer)->Apply(Repeated);
    // The flag first, so that the command line's own may override it.
    char interleaved[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char *> flags(argv, argv + argc);
    flags.insert(flags.begin() + 1, interleaved);
    int flagCount = int(flags.size());
    flags.push_back(nullptr);
    benchmark::Initialize(&flagCount, flags.data());
    PeerRatio::RunAndPrint({{"BM_CardBookFees", "BM_CardBookFeesPeer"}});
    benchmark::Shutdown();
    postgresPeer.reset();
    sqlitePeer.reset();
    if (year->ok() && year->data().usesPostgres())
        PrintThroughput(QApplication::applicationFilePath());
    year.reset();
    return 0;
}
