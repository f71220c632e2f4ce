// An office calculating fees side by side on one PostgreSQL data source
// (TQ_BENCH_PG names it; TQ_BENCH_DATA keeps the year between runs), over
// the generator's year of 10,000 customers (TQ_BENCH_CUSTOMERS for
// another size) in 100 card books.
//
// BM_CardBookFees calculates the customers of a card book, one transaction
// per customer, as the program does; BM_CardBookFeesPeer does the same
// reads and writes with libpq alone: the record, the customer and the rows
// read, then in a transaction the record read again under a row lock
// (FOR UPDATE), the month's record and rows written again in place (the
// record updated, the rows of categories gone deleted, each row updated
// and inserted when missing, by the statements ours sends), the rows read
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

#include <algorithm>
#include <cstdio>
#include <iterator>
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

// The delete of a month's rows that ours sends before it writes rows of
// that many categories: the rows of other categories, and of categories
// stored twice.
QString RowsGone(qsizetype categories)
{
    const QString month = QStringLiteral("DELETE FROM DLDFPer WHERE HO=? AND MT=?");
    if (categories == 0)
        return month;
    return month + QStringLiteral(" AND (coalesce(DJCL,'') NOT IN (%1) OR coalesce(DJCL,'') IN (SELECT coalesce(DJCL,'') "
                                  "FROM DLDFPer WHERE HO=? AND MT=? GROUP BY coalesce(DJCL,'') HAVING count(*)>1))")
                       .arg(QStringList(categories, QStringLiteral("?")).join(u','));
}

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
            m_ok = m_rates.Load(*m_app.m_accountDb.GetDatabase(), kMonth);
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
            if (record.LoadMonth(db) != true || customer.LoadValidAt(db, kMonth, record.HO) != true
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
               && Prepare("locked", "SELECT * FROM DLDF WHERE HO=? AND MT=? FOR UPDATE");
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
            ok = UpdateRecord(record, customer, month) && WriteRows(rows, customer, month);
            PQclear(Run("rows", {customer, month}));
        }
        ok = Command(ok ? "COMMIT" : "ROLLBACK") && ok;
        PQclear(record);
        PQclear(rows);
        return ok;
    }

    // The values of a result's row, the columns named left out.
    static std::vector<const char *> Values(PGresult *result, int row, const QStringList &leftOut = {})
    {
        std::vector<const char *> values;
        for (int c = 0; c < PQnfields(result); ++c) {
            if (!leftOut.contains(QLatin1String(PQfname(result, c))))
                values.push_back(PQgetisnull(result, row, c) ? nullptr : PQgetvalue(result, row, c));
        }
        return values;
    }
    static QStringList Columns(PGresult *result, const QStringList &leftOut = {})
    {
        QStringList columns;
        for (int c = 0; c < PQnfields(result); ++c) {
            if (!leftOut.contains(QLatin1String(PQfname(result, c))))
                columns << QLatin1String(PQfname(result, c));
        }
        return columns;
    }

    bool UpdateRecord(PGresult *record, const QByteArray &customer, const QByteArray &month)
    {
        const QStringList key{QStringLiteral("ho"), QStringLiteral("mt")};
        if (!m_prepared.contains("update record")
            && !Prepare("update record", QStringLiteral("UPDATE DLDF SET %1=? WHERE HO=? AND MT=?")
                                             .arg(Columns(record, key).join(QStringLiteral("=?,")))))
            return false;
        std::vector<const char *> values = Values(record, 0, key);
        values.push_back(customer.constData());
        values.push_back(month.constData());
        return Exec("update record", values);
    }

    // The rows written again as ours writes a month's rows: those of
    // categories gone deleted, each row updated, and inserted when it is
    // missing.
    bool WriteRows(PGresult *rows, const QByteArray &customer, const QByteArray &month)
    {
        const int category = PQfnumber(rows, "djcl");
        QList<QByteArray> categories;
        for (int r = 0; r < PQntuples(rows); ++r) {
            const QByteArray code = PQgetvalue(rows, r, category);
            if (!categories.contains(code))
                categories << code;
        }
        const QByteArray gone = "delete gone " + QByteArray::number(categories.size());
        if (!m_prepared.contains(gone) && !Prepare(gone, RowsGone(categories.size())))
            return false;
        std::vector<const char *> values{customer.constData(), month.constData()};
        for (const QByteArray &code : std::as_const(categories))
            values.push_back(code.constData());
        if (!categories.isEmpty()) {
            values.push_back(customer.constData());
            values.push_back(month.constData());
        }
        if (!Exec(gone, values))
            return false;
        const QStringList key{QStringLiteral("ho"), QStringLiteral("mt")};
        const QString ofCategory = QStringLiteral(" WHERE HO=? AND MT=? AND coalesce(DJCL,'')=?");
        if (PQntuples(rows) > 0 && !m_prepared.contains("update row")
            && !(Prepare("update row", QStringLiteral("UPDATE DLDFPer SET %1=?").arg(Columns(rows, key).join(QStringLiteral("=?,")))
                                           + ofCategory)
                 && Prepare("insert row", QStringLiteral("INSERT INTO DLDFPer(%1) SELECT %2 WHERE NOT EXISTS "
                                                         "(SELECT 1 FROM DLDFPer%3)")
                                              .arg(Columns(rows).join(u','),
                                                   QStringList(PQnfields(rows), QStringLiteral("?")).join(u','),
                                                   ofCategory))))
            return false;
        for (int r = 0; r < PQntuples(rows); ++r) {
            const char *tail[] = {customer.constData(), month.constData(), PQgetvalue(rows, r, category)};
            std::vector<const char *> update = Values(rows, r, key);
            std::vector<const char *> insert = Values(rows, r);
            update.insert(update.end(), std::begin(tail), std::end(tail));
            insert.insert(insert.end(), std::begin(tail), std::end(tail));
            if (!Exec("update row", update) || !Exec("insert row", insert))
                return false;
        }
        return true;
    }

    bool Exec(const QByteArray &name, const std::vector<const char *> &values)
    {
        PGresult *result = PQexecPrepared(m_pg, name.constData(), int(values.size()), values.data(), nullptr, nullptr, 0);
        const bool ok = Check(result);
        PQclear(result);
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
               && PrepareWrites();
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
             && UpdateRecord(record[0], key) && WriteRows(rows, key) && Run("rows", key, nullptr);
        ok = Command(ok ? "COMMIT" : "ROLLBACK") && ok;
        Free(record);
        Free(rows);
        return ok;
    }

    // The columns of a select's rows.
    QStringList Columns(const QByteArray &select) const
    {
        sqlite3_stmt *statement = m_statements.value(select);
        QStringList columns;
        for (int c = 0; c < sqlite3_column_count(statement); ++c)
            columns << QString::fromUtf8(sqlite3_column_name(statement, c)).toUpper();
        return columns;
    }

    // The writes of ours: the record updated, the rows of categories gone
    // deleted, each row updated and inserted when it is missing.
    bool PrepareWrites()
    {
        const QStringList record = Columns("record");
        const QStringList rows = Columns("rows");
        m_recordKey = {int(record.indexOf(QStringLiteral("HO"))), int(record.indexOf(QStringLiteral("MT")))};
        m_rowsKey = {int(rows.indexOf(QStringLiteral("HO"))), int(rows.indexOf(QStringLiteral("MT")))};
        m_category = int(rows.indexOf(QStringLiteral("DJCL")));
        const auto assigned = [](QStringList columns) {
            columns.removeOne(QStringLiteral("HO"));
            columns.removeOne(QStringLiteral("MT"));
            return columns.join(QStringLiteral("=?,")) + QStringLiteral("=?");
        };
        const QString ofCategory = QStringLiteral(" WHERE HO=? AND MT=? AND coalesce(DJCL,'')=?");
        return Prepare("update record", QStringLiteral("UPDATE DLDF SET %1 WHERE HO=? AND MT=?").arg(assigned(record)).toUtf8())
               && Prepare("update row", (QStringLiteral("UPDATE DLDFPer SET %1").arg(assigned(rows)) + ofCategory).toUtf8())
               && Prepare("insert row", QStringLiteral("INSERT INTO DLDFPer(%1) SELECT %2 WHERE NOT EXISTS "
                                                       "(SELECT 1 FROM DLDFPer%3)")
                                            .arg(rows.join(u','), QStringList(rows.size(), QStringLiteral("?")).join(u','),
                                                 ofCategory)
                                            .toUtf8());
    }

    // Binds the row's values, those of the key columns left out, then the
    // texts; from mark 1.
    static void Bind(sqlite3_stmt *statement, const Row &row, const std::vector<int> &leftOut,
                     const QList<QByteArray> &texts)
    {
        int mark = 0;
        for (int c = 0; c < int(row.size()); ++c) {
            if (std::find(leftOut.begin(), leftOut.end(), c) == leftOut.end())
                sqlite3_bind_value(statement, ++mark, row[c]);
        }
        for (const QByteArray &text : texts)
            sqlite3_bind_text(statement, ++mark, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }

    bool UpdateRecord(const Row &record, const QList<QByteArray> &key)
    {
        sqlite3_stmt *update = m_statements.value("update record");
        Bind(update, record, m_recordKey, key);
        return Step(update, nullptr);
    }

    bool WriteRows(const Rows &rows, const QList<QByteArray> &key)
    {
        QList<QByteArray> categories;
        for (const Row &row : rows) {
            const QByteArray code = reinterpret_cast<const char *>(sqlite3_value_text(row[m_category]));
            if (!categories.contains(code))
                categories << code;
        }
        const QByteArray gone = "delete gone " + QByteArray::number(categories.size());
        if (!m_statements.contains(gone) && !Prepare(gone, RowsGone(categories.size()).toUtf8()))
            return false;
        if (!Run(gone, key + categories + (categories.isEmpty() ? QList<QByteArray>() : key), nullptr))
            return false;
        for (const Row &row : rows) {
            const QList<QByteArray> tail =
                key + QList<QByteArray>{reinterpret_cast<const char *>(sqlite3_value_text(row[m_category]))};
            sqlite3_stmt *update = m_statements.value("update row");
            sqlite3_stmt *insert = m_statements.value("insert row");
            Bind(update, row, m_rowsKey, tail);
            if (!Step(update, nullptr))
                return false;
            Bind(insert, row, {}, tail);
            if (!Step(insert, nullptr))
                return false;
        }
        return true;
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
    // The places of the key columns and of the category in the rows read.
    std::vector<int> m_recordKey;
    std::vector<int> m_rowsKey;
    int m_category = 0;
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
