/*
 * Checks a command by running it once cleanly and then once for each chosen read with that read
 * failing, comparing what is stored and told with the clean run. Sweep() drives everything: it
 * keeps the tables' rows in memory through Read(), turns them into text with Text() for
 * comparison, and restores them with PutBack(). These helpers share the sweep's own connections,
 * opened on demand and kept until it is destroyed. The message rules are plain list comparisons in
 * ToldOnceBefore() and ToldAtMostOnceMore().
 */
#include "ReadSweep.h"

#include "DatabaseOutage.h"
#include "FailedRead.h"

#include <gtest/gtest.h>

#include <QHash>

namespace {

std::string Joined(const QStringList &texts)
{
    return texts.join(QStringLiteral(" | ")).toStdString();
}

// The first lines in which two texts differ, for the failure's message.
std::string Difference(const QString &expected, const QString &actual)
{
    const QStringList a = expected.split(u'\n');
    const QStringList b = actual.split(u'\n');
    QStringList lines;
    // Lines are compared by position up to the longer text's end, value() giving an empty text
    // past the shorter one. An extra row may thus make the lines after it differ too; the list
    // stops at six differences.
    for (qsizetype i = 0; i < qMax(a.size(), b.size()) && lines.size() < 6; ++i) {
        if (a.value(i) != b.value(i))
            lines << QStringLiteral("  want %1\n  have %2").arg(a.value(i), b.value(i));
    }
    return lines.join(u'\n').toStdString();
}

} // namespace

ReadSweep::ReadSweep(const TestDataSource &source, const QString &database, MessageRecorder &messages)
    : m_source(source), m_database(database), m_messages(messages)
{
}

SqlEngine *ReadSweep::Connection(const QString &database)
{
    // A reference into the map, so the connection made below is stored there. The map owns it;
    // callers get a borrowed pointer.
    std::unique_ptr<SqlEngine> &connection = m_connections[database];
    if (!connection)
        connection = m_source.connect(database);
    return connection.get();
}

ReadSweep::~ReadSweep() = default;

QList<ReadSweep::Table> ReadSweep::Read(const QStringList &tables)
{
    QList<Table> read;
    for (const QString &name : tables) {
        Table table{name, {}, {}};
        // "year2/orders" is read as table orders on database year2; a plain "orders" has no slash
        // and is read from the database swept.
        SqlEngine *connection = Connection(name.contains(u'/') ? name.section(u'/', 0, 0) : m_database);
        const QString plain = name.section(u'/', -1);
        for (const SqlColumn &column : connection->columns(plain))
            table.columns << column.name;
        // The columns are named so that each value stands at the same place as its column in the
        // INSERT of PutBack().
        auto rows = connection->query(QStringLiteral("SELECT %1 FROM %2").arg(table.columns.join(u','), plain));
        EXPECT_TRUE(rows) << name.toStdString() << ": " << connection->lastError().toStdString();
        while (rows && rows->next()) {
            QVariantList row;
            // NULL becomes an invalid QVariant, which keeps it apart from an empty text; other
            // values are held as text.
            for (int column = 0; column < rows->columnCount(); ++column)
                row << (rows->isNull(column) ? QVariant() : QVariant(rows->text(column)));
            table.rows << row;
        }
        read << table;
    }
    return read;
}

// One line per row, so a row (1, NULL) of table t gives "t:1|∅". An empty table adds no line.
QString ReadSweep::Text(const QList<Table> &tables)
{
    QStringList lines;
    for (const Table &table : tables) {
        QStringList rows;
        for (const QVariantList &row : table.rows) {
            QStringList values;
            for (const QVariant &value : row)
                values << (value.isNull() ? QStringLiteral("∅") : value.toString());
            rows << table.name + u':' + values.join(u'|');
        }
        // The query has no ORDER BY, so rows are sorted within their table; otherwise the same
        // rows in another order would count as a change.
        rows.sort();
        lines << rows;
    }
    return lines.join(u'\n');
}

void ReadSweep::PutBack(const QList<Table> &tables)
{
    for (const Table &table : tables) {
        SqlEngine *connection = Connection(table.name.contains(u'/') ? table.name.section(u'/', 0, 0) : m_database);
        const QString plain = table.name.section(u'/', -1);
        // A failed ASSERT leaves only PutBack(); Sweep() goes on, with the test marked as failed.
        ASSERT_TRUE(connection->exec(QStringLiteral("DELETE FROM ") + plain)) << connection->lastError().toStdString();
        // One placeholder for each column: three columns give VALUES(?,?,?).
        const QString insert = QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                                   .arg(plain, table.columns.join(u','),
                                        QStringList(table.columns.size(), QStringLiteral("?")).join(u','));
        for (const QVariantList &row : table.rows)
            ASSERT_TRUE(connection->exec(insert, row)) << connection->lastError().toStdString();
    }
}

bool ReadSweep::IsNotice(const QString &text, const QString &sql)
{
    // Every text contains the empty text, so without the check for an empty statement any message
    // would pass as a notice.
    return text.startsWith(FailedRead::Notice()) || (!sql.isEmpty() && text.contains(sql));
}

bool ReadSweep::ToldOnceBefore(const QStringList &told, const QStringList &clean, const QString &sql)
{
    // With clean [A, B], told [A, notice] passes: one message before the last, equal to the clean
    // run's first. An empty list gives -1 and fails, so stopping in silence is not accepted.
    const qsizetype before = told.size() - 1;
    return before >= 0 && before <= clean.size() && told.mid(0, before) == clean.mid(0, before)
           && IsNotice(told.last(), sql);
}

bool ReadSweep::ToldAtMostOnceMore(const QStringList &told, const QStringList &clean, const QString &sql)
{
    if (told == clean)
        return true;
    // Leaves out each message in turn. With clean [A, B], told [A, notice, B] passes at i = 1; an
    // extra message that is no notice fails even if the rest agrees.
    for (qsizetype i = 0; i < told.size(); ++i) {
        QStringList without = told;
        without.removeAt(i);
        if (without == clean && IsNotice(told[i], sql))
            return true;
    }
    return false;
}

void ReadSweep::Record(const Outcome &outcome)
{
    EXPECT_GT(outcome.failed, 0);
    testing::Test::RecordProperty("reads", outcome.reads);
    testing::Test::RecordProperty("tried", outcome.tried);
    testing::Test::RecordProperty("failed", outcome.failed);
    testing::Test::RecordProperty("whole", outcome.whole);
}

ReadSweep::Outcome ReadSweep::Sweep(const QStringList &tables, const std::function<void()> &command,
                                    const Outside &outside, const std::function<void()> &beforeEach)
{
    const auto stored = [&] { return Text(Read(tables)) + u'\n' + (outside.read ? outside.read() : QString()); };
    // Rows return to their saved state, but what lies outside is only removed, so nothing of it
    // that matters may exist before the sweep.
    const auto putBack = [&](const QList<Table> &rows) {
        PutBack(rows);
        if (outside.remove)
            outside.remove();
    };
    Outcome outcome;
    const QList<Table> before = Read(tables);
    // The rows in `before` serve for restoring, this text for comparing; it also covers what lies
    // outside the database.
    const QString initial = stored();
    const auto prepare = [&] {
        m_messages.clear();
        if (beforeEach)
            beforeEach();
        // Messages left from the previous run are cleared first, so this counts only those of
        // beforeEach. The second clearing keeps them out of the run's own.
        EXPECT_EQ(m_messages.count(), 0) << "before the run: " << Joined(m_messages.texts());
        m_messages.clear();
    };
    prepare();
    QList<int> tried;
    {
        // Reads are numbered from 1 in the list below, so 0 picks none. The object goes at the end
        // of the block, before the sweep reads the tables itself.
        FailedRead counted(m_source, nullptr, m_database, 0);
        command();
        outcome.reads = counted.Reads();
        QHash<QString, bool> elsewhere;
        for (qsizetype i = 0; i < counted.Made().size(); ++i) {
            const FailedRead::Read &read = counted.Made()[i];
            // std::exchange() returns false for a statement first seen and marks it. Reads a on
            // the swept database, b and b on another, then a again give 1, 2, 4 on PostgreSQL and
            // 1, 4 on SQLite.
            if (read.database.compare(m_database, Qt::CaseInsensitive) == 0
                || (TestDataSource::usesPostgres() && !std::exchange(elsewhere[read.sql], true)))
                tried << int(i + 1);
        }
    }
    outcome.tried = int(tried.size());
    EndOfAction();
    const QStringList clean = m_messages.texts();
    const QString whole = stored();
    // If both texts were equal, a run that stored nothing could not be told from one that stored
    // the whole.
    EXPECT_TRUE(whole != initial) << "the command stores something; it told: " << Joined(clean);
    putBack(before);
    for (int n : std::as_const(tried)) {
        prepare();
        bool failed = false;
        QString sql;
        {
            FailedRead read(m_source, nullptr, m_database, n);
            command();
            // Copied out because the FailedRead ends with this block, before stored() makes reads
            // of its own.
            failed = read.Failed();
            sql = read.Sql();
        }
        const QStringList told = m_messages.texts();
        const QString after = stored();
        const std::string where = "read " + std::to_string(n) + " of " + std::to_string(outcome.reads) + ": "
                                  + sql.toStdString() + "\n  told: " + Joined(told);
        // The chosen read did not fail in this run, so it must match the clean run in both rows
        // and messages.
        if (!failed) {
            EXPECT_TRUE(after == whole) << where << "\n" << Difference(whole, after);
            EXPECT_TRUE(told == clean) << where << "\n  without it: " << Joined(clean);
        } else {
            ++outcome.failed;
            if (after == whole) {
                ++outcome.whole;
                EXPECT_TRUE(ToldAtMostOnceMore(told, clean, sql)) << where << "\n  without it: " << Joined(clean);
            } else if (after == initial) {
                EXPECT_TRUE(ToldOnceBefore(told, clean, sql)) << where << "\n  without it: " << Joined(clean);
            } else {
                ADD_FAILURE() << where << "\n  stored in part:\n" << Difference(whole, after);
            }
        }
        EndOfAction();
        // The next run must start from the initial state; a run that left it unchanged needs no
        // rewriting.
        if (after != initial)
            putBack(before);
    }
    return outcome;
}
