// A sweep of one command over its reads. The command runs once without a
// failure, to learn what it stores, what it tells and which reads of the
// data source's connections it makes; then once for each of the reads of
// its connections to the database swept, that read failing as a
// workstation meets it (FailedRead), and once for each statement that its
// other connections read (a work database it makes, another year) on a
// server: on SQLite those reads do not wait for the file held, and
// repeating a statement of them repeats the same work. Each
// run must store exactly what the run without the failure stored, telling
// at most one thing more, or store nothing and stop after telling one
// thing more than the run without the failure had told until then; the
// one thing more is the failed read's own notice (FailedRead::Notice(), on
// PostgreSQL the heading of the statement's box), so that a run that asks
// what the clean run asks and then stops in silence fails. The
// rows of the tables the command writes are compared, and put back after
// each run that changed them; each run is an action of its own, after
// what the operator did before it (a window opened and typed into, a tree
// item selected), which reads as it always does and tells nothing.
#pragma once

#include "MessageRecorder.h"
#include "TestDataSource.h"

#include <functional>
#include <map>
#include <memory>

class ReadSweep
{
public:
    // On database `database` of the source; the messages are those the
    // command shows.
    ReadSweep(const TestDataSource &source, const QString &database, MessageRecorder &messages);
    ~ReadSweep();

    struct Outcome
    {
        int reads = 0;  // of the run without a failure
        int tried = 0;  // runs with one of them failing
        int failed = 0; // of those, runs whose read failed
        int whole = 0;  // of those, runs that stored what the command stores
    };
    // What a command stores outside the database (a file), as text, and
    // how it is taken away again.
    struct Outside
    {
        std::function<QString()> read;
        std::function<void()> remove;
    };
    // Sweeps the command, which writes the tables named (a table of another
    // database of the source as "database/table") and what `outside`
    // reads, `beforeEach` (if any) done before each run; each run that breaks
    // the rule is a failure of the test, naming the read.
    Outcome Sweep(const QStringList &tables, const std::function<void()> &command, const Outside &outside = {},
                  const std::function<void()> &beforeEach = {});
    // The outcome as the test's properties; a sweep that failed no read
    // swept nothing, and fails the test.
    static void Record(const Outcome &outcome);

private:
    struct Table
    {
        QString name;
        QStringList columns;
        QList<QVariantList> rows;
    };
    // The tables' rows as they stand.
    QList<Table> Read(const QStringList &tables);
    static QString Text(const QList<Table> &tables);
    void PutBack(const QList<Table> &tables);
    // Whether a message tells the failed read `sql`: FailedRead::Notice(),
    // or a box of the read's own that names its statement.
    static bool IsNotice(const QString &text, const QString &sql);
    // The messages of a run, against those of the run without a failure:
    // the read's notice after a prefix of them (nothing stored), or at
    // most the notice more anywhere among all of them (the whole stored).
    static bool ToldOnceBefore(const QStringList &told, const QStringList &clean, const QString &sql);
    static bool ToldAtMostOnceMore(const QStringList &told, const QStringList &clean, const QString &sql);

    const TestDataSource &m_source;
    QString m_database;
    MessageRecorder &m_messages;
    // The sweep's own connection to each database of the tables.
    SqlEngine *Connection(const QString &database);

    std::map<QString, std::unique_ptr<SqlEngine>> m_connections;
};
