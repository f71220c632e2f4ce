// The engine layer, run on the engine under test (SQLite, or PostgreSQL in
// the second run of the test script).
#include "ScopedProgramFolder.h"
#include "TestDataSource.h"
#include "sql/SqlEngineFactory.h"
#include "store/DataSourceList.h"

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each TEST_F, so each test starts with its own source and its
// own connection.
class SqlEngineDb : public testing::Test
{
protected:
    void SetUp() override
    {
        // The tests below rely on this name as the current database, for instance where they
        // expect that it cannot be dropped. A failed assertion in SetUp keeps the test body from
        // running with a null connection.
        db = source.connect(QStringLiteral("wxp00012024"));
        ASSERT_TRUE(db);
    }

    // Returns the first column of the first row as text. An error, a missing row and a null each
    // get a mark of their own, so that an expected empty string is matched by an empty text alone.
    QString scalar(const QString &sql)
    {
        auto rows = db->query(sql);
        if (!rows) {
            // ASSERT macros return without a value and cannot be used in a function that returns a
            // QString. The failure is recorded here and the mark lets the caller go on.
            ADD_FAILURE() << sql.toStdString() << ": " << db->lastError().toStdString();
            return QStringLiteral("<error>");
        }
        if (!rows->next())
            return QStringLiteral("<no row>");
        return rows->isNull(0) ? QStringLiteral("<null>") : rows->text(0);
    }

    // Declared before db, so it is destroyed after it: the connection goes first, then the source
    // it came from.
    TestDataSource source;
    std::unique_ptr<SqlEngine> db;
};

TEST_F(SqlEngineDb, RunsStatementsAndReadsTypedValues)
{
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE T (A int, B numeric(12,2), C varchar(20))")));
    // The two blanks after x are part of the value. They must come back, which shows that the
    // varchar column is not trimmed on reading.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T (A, B, C) VALUES (1, 2.5, 'x  ')")));
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T (A, B, C) VALUES (?, ?, ?)"), {2, 7.25, QStringLiteral("中文")}));
    // The count belongs to the last exec alone: one row, not the two that both inserts wrote.
    EXPECT_EQ(db->changes(), 1);

    auto rows = db->query(QStringLiteral("SELECT A, B, C FROM T ORDER BY A"));
    ASSERT_TRUE(rows);
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->integer(0), 1);
    EXPECT_DOUBLE_EQ(rows->real(1), 2.5);
    EXPECT_EQ(rows->text(2), QStringLiteral("x  "));
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->text(2), QStringLiteral("中文"));
    EXPECT_EQ(rows->integer(1), 7) << "a real read as an integer keeps its integer part";
    EXPECT_FALSE(rows->next());
    EXPECT_TRUE(rows->error().isEmpty());

    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE T SET A = A + 10")));
    // Both rows are updated, so the count replaces the 1 of the last insert.
    EXPECT_EQ(db->changes(), 2);
}

TEST_F(SqlEngineDb, ChangesCountTheRowsEveryStatementOfATextWrote)
{
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE T (A int)")));
    // The cases below run one after another on this table, so each expected count depends on the
    // rows that the earlier cases left.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T VALUES (1); INSERT INTO T VALUES (2)")));
    struct Case
    {
        const char *sql;
        // The sum over the statements of the text. The first case inserts one row and then updates
        // three, which makes 4 and leaves 2, 3, 4. The second updates three, leaving 3, 4, 5, and
        // its select adds nothing. The last deletes the 5 alone, and creating a table adds
        // nothing.
        qint64 changes;
    } cases[] = {
        {"INSERT INTO T VALUES (3); UPDATE T SET A = A + 1", 4},
        {"UPDATE T SET A = A + 1; SELECT A FROM T", 3},
        {"SELECT A FROM T", 0},
        {"CREATE TABLE U (B int)", 0},
        {"DELETE FROM T WHERE A > 4; CREATE TABLE V (C int)", 1},
    };
    // The order of the cases must stay as it is, since a case added or moved changes the rows that
    // the following ones count.
    for (const Case &c : cases) {
        ASSERT_TRUE(db->exec(QString::fromLatin1(c.sql))) << c.sql << ": " << db->lastError().toStdString();
        EXPECT_EQ(db->changes(), c.changes) << c.sql;
    }
}

// A text of several statements that fails names the one that failed by its
// place among those it holds, whether it failed as it was prepared or as
// it ran, in a transaction or not, and gives it as the text writes it;
// separators with nothing before them hold none. Each engine splits the
// text as its own parser does: SQLite reads $a$ as a parameter, where
// PostgreSQL begins a literal.
TEST_F(SqlEngineDb, AFailingTextNamesTheStatementThatFailed)
{
    // NOT NULL gives the cases a statement that is well formed and fails only when it runs, beside
    // those that fail because their table is missing.
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE T (A int NOT NULL)")));
    struct Case
    {
        const char *sql;
        // Counted from 0, with -1 for a text that runs through. In the case that starts with ";;"
        // the separators and the piece holding just a note take no place, so the insert is 0 and
        // the select 1.
        qsizetype failed;
        // Without the separator and the blanks around it. It stays empty for the texts that
        // succeed, where it is not compared.
        const char *statement = "";
    };
    // A list and not a plain array, because cases for one engine are appended below.
    QList<Case> cases{
        {"INSERT INTO T VALUES (1); INSERT INTO T VALUES (2)", -1},
        {"INSERT INTO Missing VALUES (1)", 0, "INSERT INTO Missing VALUES (1)"},
        {"INSERT INTO T VALUES (1); INSERT INTO T VALUES (NULL); INSERT INTO T VALUES (3)", 1,
         "INSERT INTO T VALUES (NULL)"},
        {";; INSERT INTO T VALUES (1);\n-- a note\n; SELECT * FROM Missing", 1, "SELECT * FROM Missing"},
        {"SELECT A FROM T; /* ; */ INSERT INTO T VALUES (4); UPDATE Missing SET A = 1", 2,
         "UPDATE Missing SET A = 1"},
        {"SELECT left('甲乙', 1), isnull(NULL, 1); SELECT right(A, 1) FROM Missing ; SELECT 1", 1,
         "SELECT right(A, 1) FROM Missing"},
        // A table the text makes and drops again.
        {"CREATE TABLE U (Ab int, Cd int); INSERT INTO U VALUES (1, 2); DROP TABLE U", -1},
        {"CREATE TABLE U (Ab int); DROP TABLE U; INSERT INTO Missing VALUES (1)", 2, "INSERT INTO Missing VALUES (1)"},
    };
    // PostgreSQL would take everything between the two $a$ marks as one literal, semicolons
    // included, and its triggers have no body between BEGIN and END. For SQLite the semicolon
    // inside the trigger body does not end the statement.
    if (!TestDataSource::usesPostgres()) {
        cases += {
            {"SELECT $a$; SELECT left(A, 1) FROM Missing; SELECT $a$", 1, "SELECT left(A, 1) FROM Missing"},
            {"SELECT 1; CREATE TRIGGER X AFTER INSERT ON Missing BEGIN SELECT 1; END; SELECT 2", 1,
             "CREATE TRIGGER X AFTER INSERT ON Missing BEGIN SELECT 1; END"},
        };
    }
    // The same cases run twice on the same table. That works because the texts that create U drop
    // it again before they end or fail, so the second pass can create it anew.
    for (const bool transaction : {false, true}) {
        // The first pass skips begin through the short circuit, so each text runs with no
        // transaction open. In the second pass one transaction spans all the cases, so each
        // failure must leave it usable for the next case.
        ASSERT_TRUE(!transaction || db->begin());
        for (const Case &c : cases) {
            const QString sql = QString::fromUtf8(c.sql);
            EXPECT_EQ(db->exec(sql), c.failed < 0) << c.sql;
            // Checked after the successful texts too: they must give -1 and not keep the place of
            // an earlier failure.
            EXPECT_EQ(db->failedStatement(), c.failed) << c.sql << ": " << db->lastError().toStdString();
            if (c.failed >= 0) {
                // The caller hands the text in again, and the failed statement is cut out of it.
                EXPECT_EQ(db->failedStatementText(sql), QString::fromUtf8(c.statement)) << c.sql;
            }
        }
        ASSERT_TRUE(!transaction || db->rollback());
    }
    // A null bound to the NOT NULL column. A single statement with parameters reports its failure
    // by place as well, and that place is 0.
    EXPECT_FALSE(db->exec(QStringLiteral("INSERT INTO T VALUES (?)"), {QVariant()}));
    EXPECT_EQ(db->failedStatement(), 0);
    EXPECT_TRUE(db->exec(QStringLiteral("INSERT INTO T VALUES (?)"), {5}));
    // A success after the failure sets the place back to -1.
    EXPECT_EQ(db->failedStatement(), -1);
}

TEST_F(SqlEngineDb, NullsReadAsEmptyValues)
{
    auto rows = db->query(QStringLiteral("SELECT NULL, NULL, NULL"));
    ASSERT_TRUE(rows && rows->next());
    EXPECT_TRUE(rows->isNull(0));
    // A null reads as 0, as 0.0 and as an empty text, the same as real values of that kind. A
    // reader that must tell them apart has to ask isNull first.
    EXPECT_EQ(rows->integer(0), 0);
    EXPECT_EQ(rows->real(1), 0.0);
    EXPECT_EQ(rows->text(2), QString());
}

TEST_F(SqlEngineDb, FailingStatementGivesEngineMessage)
{
    EXPECT_FALSE(db->exec(QStringLiteral("INSERT INTO Missing VALUES (1)")));
    EXPECT_FALSE(db->lastError().isEmpty());
    // A query that cannot run gives a null pointer, not an empty set of rows. Callers must test
    // the pointer before they call next.
    EXPECT_EQ(db->query(QStringLiteral("SELEC 1")), nullptr);
    EXPECT_FALSE(db->lastError().isEmpty());
    EXPECT_TRUE(db->exec(QStringLiteral("CREATE TABLE T (A int)")));
    // The message describes the last statement only: a success clears what the failure before it
    // left.
    EXPECT_TRUE(db->lastError().isEmpty());
}

TEST_F(SqlEngineDb, RollbackUndoesAndFailureInsideKeepsTransaction)
{
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE T (A int)")));
    ASSERT_TRUE(db->begin());
    EXPECT_TRUE(db->inTransaction());
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T VALUES (1)")));
    // PostgreSQL by itself refuses every further statement of a transaction once one has failed.
    // The engine layer has to undo the failed one alone to behave as SQLite does.
    EXPECT_FALSE(db->exec(QStringLiteral("INSERT INTO Missing VALUES (1)")));
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T VALUES (2)")))
        << "a failing statement must not spoil the rest of the transaction";
    // The connection sees its own rows before they are committed: 1 and 2 are there, and the
    // failed insert left nothing.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM T")), QStringLiteral("2"));
    ASSERT_TRUE(db->rollback());
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM T")), QStringLiteral("0"));

    ASSERT_TRUE(db->begin());
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T VALUES (3)")));
    ASSERT_TRUE(db->commit());
    // Only the 3 is summed, as the rollback before took 1 and 2 away.
    EXPECT_EQ(scalar(QStringLiteral("SELECT sum(A) FROM T")), QStringLiteral("3"));
}

TEST_F(SqlEngineDb, FailuresInsideTransactionAreUndoneAlone)
{
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE T (A int)")));
    ASSERT_TRUE(db->begin());
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T VALUES (1)")));
    // A failing read must leave the transaction as usable as a failing write does, so both ways of
    // running a statement are tried.
    EXPECT_EQ(db->query(QStringLiteral("SELECT * FROM Missing")), nullptr);
    EXPECT_FALSE(db->lastError().isEmpty());
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T VALUES (2)")));
    EXPECT_TRUE(db->lastError().isEmpty());
    // Two values for a table of one column fail on both engines. The wrong type alone would not
    // do, since SQLite stores such a text in an int column.
    EXPECT_FALSE(db->exec(QStringLiteral("INSERT INTO T VALUES ('not a number', 2)")));
    EXPECT_FALSE(db->exec(QStringLiteral("INSERT INTO Missing VALUES (3)")));
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T VALUES (4)")));
    ASSERT_TRUE(db->commit());
    EXPECT_FALSE(db->inTransaction());
    // 1 + 2 + 4 = 7, so the commit kept the three good inserts and none of the failed ones.
    EXPECT_EQ(scalar(QStringLiteral("SELECT sum(A) FROM T")), QStringLiteral("7"))
        << "the statements that ran before and after the failures stay";
}

// A batch runs its statements in order, one that comes again in it as
// well (a server keeps it prepared from its second sending), and its
// closing select reads what the writes before it did; it tells the rows
// each statement changed, also when it is the first of a transaction and
// carries the transaction's begin and locks. A failing statement is named
// by its place; the statements after it do not run, and the transaction
// goes on.
TEST_F(SqlEngineDb, BatchesRunInOrderAndNameTheStatementThatFailed)
{
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE T (A int, B varchar(4))")));
    // One text for all the inserts, so that the same statement comes twice in a batch and again in
    // the later batches.
    const QString insert = QStringLiteral("INSERT INTO T VALUES (?, ?)");
    // The rounds differ in their surroundings: the first and third run with no transaction open,
    // the second directly after begin and lockForWriting, so that its first statement is the first
    // one of the transaction.
    for (int round = 1; round <= 3; ++round) {
        const bool inTransaction = round == 2;
        ASSERT_TRUE(!inTransaction || (db->begin() && db->lockForWriting(QString(), QStringLiteral("T"))));
        std::unique_ptr<SqlRows> rows;
        QList<qint64> changes;
        // Each batch first clears the rows below 100, so a round finds just the rows it writes
        // itself. The select comes last and its rows are handed out through the pointer. The null
        // pointer shows that a caller need not ask for the place of a failure.
        ASSERT_TRUE(db->execBatch({{QStringLiteral("DELETE FROM T WHERE A < ?"), {100}},
                                   {insert, {round, QStringLiteral("a")}},
                                   {insert, {round * 10, QStringLiteral("b")}},
                                   {QStringLiteral("SELECT sum(A), count(*), max(B) FROM T WHERE A < ?"), {100}}},
                                  &rows, nullptr, &changes))
            << db->lastError().toStdString();
        ASSERT_TRUE(rows && rows->next());
        // The batch inserts round and ten times round. In round 2 that is 2 + 20 = 22, which is 2
        // * 11.
        EXPECT_EQ(rows->integer(0), round * 11);
        EXPECT_EQ(rows->integer(1), 2);
        EXPECT_EQ(rows->text(2), QStringLiteral("b"));
        // One count for each statement in order. The delete finds an empty table in round 1 and
        // the two rows of the round before later on. Each insert counts 1 and the select 0.
        EXPECT_EQ(changes, (QList<qint64>{round == 1 ? 0 : 2, 1, 1, 0}));
        ASSERT_TRUE(!inTransaction || db->commit());
    }

    ASSERT_TRUE(db->begin());
    // This row is written before the failing batch and must outlive it, which the count at the end
    // checks.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T VALUES (100, 'c')")));
    // Starts at a value that differs from the expected 1, so the batch must really write the
    // place.
    qsizetype failed = -1;
    EXPECT_FALSE(db->execBatch({{insert, {5, QStringLiteral("d")}},
                                {QStringLiteral("INSERT INTO Missing VALUES (?)"), {1}},
                                {insert, {6, QStringLiteral("e")}}},
                               nullptr, &failed));
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(db->lastError().isEmpty());
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T VALUES (200, 'f')"))) << db->lastError().toStdString();
    ASSERT_TRUE(db->commit()) << db->lastError().toStdString();
    // 100 and 200 count and 6 does not, because its insert stood after the failed statement. The 5
    // inserted before the failure is not asked for.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM T WHERE A IN (6, 100, 200)")), QStringLiteral("2"));
}

TEST_F(SqlEngineDb, ParametersOfEveryKind)
{
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE P (N int, Big bigint, R float, T varchar(20), B bytea)")));
    // The length is given because the bytes hold a NUL, at which a constructor without it would
    // stop after the first byte. The last byte, 0xff, is not valid UTF-8, so the value cannot pass
    // as text either.
    const QByteArray bytes("a\0b\xff", 4);
    // The sum is not exactly 0.3 but about 0.30000000000000004. It takes 17 significant digits to
    // write it without loss, so a shorter text form on the way would show.
    const double r = 0.1 + 0.2;
    // A bool goes into the int column and reads as 1. The shifted value, 1099511627776, does not
    // fit in 32 bits, and an empty QVariant binds a null.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO P VALUES (?, ?, ?, ?, ?)"),
                         {true, qint64(1) << 40, r, QVariant(), bytes}));
    // A text that holds a number is accepted for the int column and reads back as 7.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO P (N, T) VALUES (?, ?)"),
                         {QStringLiteral("7"), QStringLiteral("中")}));

    auto rows = db->query(QStringLiteral("SELECT N, Big, R, T, length(B) FROM P ORDER BY N"));
    ASSERT_TRUE(rows && rows->next());
    EXPECT_EQ(rows->integer(0), 1);
    EXPECT_EQ(rows->integer(1), qint64(1) << 40);
    EXPECT_EQ(rows->real(2), r) << "a real comes back exactly";
    EXPECT_TRUE(rows->isNull(3));
    // All four bytes arrived: the NUL after the first did not end the value.
    EXPECT_EQ(rows->integer(4), 4);
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->integer(0), 7);
    EXPECT_EQ(rows->text(3), QStringLiteral("中"));
    // The bytes work as a parameter of a comparison too, and match the one row that holds them.
    auto match = db->query(QStringLiteral("SELECT count(*) FROM P WHERE B = ?"), {bytes});
    ASSERT_TRUE(match && match->next());
    EXPECT_EQ(match->integer(0), 1);
}

TEST_F(SqlEngineDb, PreparedStatementsRunWithNewValuesEachTime)
{
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE P (N int, R float, T varchar(20), B bytea)")));
    // Gives the prepared insert a way to fail when it runs, after it was prepared without error.
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE UNIQUE INDEX P_N ON P (N)")));
    // A missing table is already reported by prepare, which gives a null pointer and leaves the
    // reason in the connection's lastError. Failures while running are in the statement's own
    // error instead.
    EXPECT_EQ(db->prepare(QStringLiteral("INSERT INTO Missing VALUES (?)")), nullptr);
    EXPECT_FALSE(db->lastError().isEmpty());
    auto insert = db->prepare(QStringLiteral("INSERT INTO P VALUES (?, ?, ?, ?)"));
    ASSERT_TRUE(insert) << db->lastError().toStdString();

    ASSERT_TRUE(db->begin());
    // One prepared statement, bound anew and run three times. Parameters count from 0, and
    // bindText takes the text as UTF-8 bytes.
    for (int i = 1; i <= 3; ++i) {
        insert->bindInteger(0, i);
        insert->bindReal(1, i * 0.5);
        insert->bindText(2, QStringLiteral("中%1").arg(i).toUtf8());
        insert->bindBytes(3, QByteArray("a\0b", 3));
        ASSERT_TRUE(insert->exec()) << insert->error().toStdString();
    }
    // The key 2 was inserted by the second turn of the loop, so the unique index refuses it while
    // the transaction is open.
    insert->bindInteger(0, 2);
    EXPECT_FALSE(insert->exec()) << "a duplicate key";
    EXPECT_FALSE(insert->error().isEmpty());
    // Sets all four parameters in one call. The empty text and the nulls stand side by side to
    // show that they are stored as different things.
    insert->bindAll({4, QVariant(), QStringLiteral(""), QVariant()});
    ASSERT_TRUE(insert->exec()) << "the transaction goes on after a failure";
    ASSERT_TRUE(db->commit());

    // T IS NULL is selected after the columns that are compared, while the check of the empty text
    // goes through isNull on T itself.
    auto rows = db->query(QStringLiteral("SELECT N, R, T, length(B), T IS NULL FROM P ORDER BY N"));
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(rows && rows->next()) << i;
        EXPECT_EQ(rows->integer(0), i);
        // Halves such as 0.5 and 1.5 are exact in binary, so the reals can be compared without a
        // tolerance.
        EXPECT_EQ(rows->real(1), i * 0.5);
        EXPECT_EQ(rows->text(2), QStringLiteral("中%1").arg(i));
        EXPECT_EQ(rows->integer(3), 3);
    }
    ASSERT_TRUE(rows->next());
    EXPECT_TRUE(rows->isNull(1) && rows->isNull(3));
    EXPECT_FALSE(rows->isNull(2)) << "an empty text is no null";
    EXPECT_FALSE(rows->next());
    // Let go before the change of database below, so that no result of the old one is still open.
    rows.reset();

    // A statement prepared in one database must not run in another after useDatabase. It fails
    // instead, even though its parameters are bound.
    insert->bindInteger(0, 5);
    ASSERT_TRUE(db->createDatabase(QStringLiteral("other")) && db->useDatabase(QStringLiteral("other")));
    EXPECT_FALSE(insert->exec()) << "its database is no longer the current one";
    insert.reset();
}

// A select repeated with new values reads as if prepared afresh: two runs
// of one text at once, a run left unfinished (which holds no lock), a table
// whose columns changed, and a change of database between runs.
TEST_F(SqlEngineDb, RepeatedSelectsReadAsIfPreparedAfresh)
{
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE K (N int, T varchar(10))")));
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO K VALUES (1, 'a'); INSERT INTO K VALUES (2, 'b')")));
    // The parameter decides how many rows come: with 1 both of them, with 2 only the second.
    const QString byNumber = QStringLiteral("SELECT T FROM K WHERE N >= ? ORDER BY N");
    auto outer = db->query(byNumber, {1});
    ASSERT_TRUE(outer && outer->next());
    {
        // A second run of the same text while the first stands on its first row. Were they to
        // share one prepared statement, binding 2 would reset the outer run.
        auto inner = db->query(byNumber, {2});
        ASSERT_TRUE(inner && inner->next());
        EXPECT_EQ(inner->text(0), QStringLiteral("b"));
        // Read after the inner run moved, so the outer run must still have its own row and value.
        EXPECT_EQ(outer->text(0), QStringLiteral("a"));
        EXPECT_FALSE(inner->next());
    }
    ASSERT_TRUE(outer->next()) << "the other run of the text goes on";
    EXPECT_EQ(outer->text(0), QStringLiteral("b"));
    outer.reset();

    // The second turn repeats the very same text after a column was added. A statement kept from
    // the first turn with its old shape would report two columns where three are due.
    for (int round = 0; round < 2; ++round) {
        auto rows = db->query(QStringLiteral("SELECT * FROM K ORDER BY N"));
        ASSERT_TRUE(rows) << round;
        EXPECT_EQ(rows->columnCount(), 2 + round) << "known before the first row, as readers bind by it";
        ASSERT_TRUE(rows->next());
        EXPECT_EQ(rows->text(1), QStringLiteral("a"));
        // One of the two rows is still unread here. Releasing the rows has to end the read, or the
        // changes to the table that follow could meet a read still open on it.
        rows.reset();
        if (round == 0) {
            ASSERT_TRUE(db->exec(QStringLiteral("ALTER TABLE K ADD COLUMN X int"))) << db->lastError().toStdString();
        }
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM K WHERE N >= 1")), QStringLiteral("2"));
    // SQLite refuses to drop a table while a select of the same connection is unfinished. This
    // succeeds only if the runs above, left before their last row, were really ended.
    ASSERT_TRUE(db->exec(QStringLiteral("DROP TABLE K"))) << "no unfinished read holds the table: "
                                                          << db->lastError().toStdString();

    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE W (T varchar(10)); INSERT INTO W VALUES ('here')")));
    const QString words = QStringLiteral("SELECT T FROM W");
    // These rows stay open across the change of database and are released only afterwards, when
    // the database they came from is no longer the current one.
    auto left = db->query(words);
    ASSERT_TRUE(left && left->next());
    ASSERT_TRUE(db->createDatabase(QStringLiteral("elsewhere")) && db->useDatabase(QStringLiteral("elsewhere")));
    left.reset();
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE W (T varchar(10)); INSERT INTO W VALUES ('there')")));
    // The text is the same as before, but W is now another table. A statement reused from the
    // first database would answer "here".
    EXPECT_EQ(scalar(words), QStringLiteral("there"));
}

TEST_F(SqlEngineDb, RowsReadInOneCallConvertAsTheSingleReaders)
{
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE V (K int, I int, R float, T varchar(20))")));
    // The rows mix the conversions that are easy to get wrong: nulls in each column, a real beyond
    // the range of 64-bit integers, a number after a blank, a text that is no number, and an empty
    // text.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO V VALUES (1, 7, 2.5, '12'), (2, NULL, NULL, NULL), "
                                        "(3, -3, 1e20, ' 4.75'), (4, 0, -0.125, 'abc'), (5, 9, 3, '')")));
    auto rows = db->query(QStringLiteral("SELECT I, R, T FROM V ORDER BY K"));
    ASSERT_TRUE(rows);
    // Every column read as each kind.
    const int columns[] = {0, 1, 2, 0, 1, 2, 0, 1, 2};
    // The nine column numbers are shared out by the sizes of these arrays: the first three fill
    // the integers, the next three the reals, the last three the texts.
    qint64 integers[3];
    double reals[3];
    QString texts[3];
    int count = 0;
    // Moves to the next row and fills the three arrays. The single readers below then read the
    // same row, so both ways must agree for each column and kind.
    while (rows->nextRow({columns, integers, reals, texts})) {
        ++count;
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(integers[c], rows->integer(c)) << "row " << count << " column " << c;
            EXPECT_EQ(reals[c], rows->real(c)) << "row " << count << " column " << c;
            EXPECT_EQ(texts[c], rows->text(c)) << "row " << count << " column " << c;
            // In place: every column as an integer and as its plain text,
            // which the real column of the embedded engine has none of.
            const int plainColumns[] = {c, c};
            // Starts at -1, so that a null or zero column passes only if the call really writes
            // its 0.
            qint64 integer = -1;
            QByteArrayView utf8;
            QByteArrayView single;
            // Whether this column has a plain text in the current row. The call for the whole row
            // has to give the same answer as this one for the single column.
            const bool plain = rows->plainText(c, &single);
            EXPECT_EQ(rows->readPlainRow({plainColumns, {&integer, 1}, {&utf8, 1}}), plain)
                << "row " << count << " column " << c;
            // Compared whether or not the text was plain, so the integers are filled even when the
            // call returns false.
            EXPECT_EQ(integer, integers[c]) << "row " << count << " column " << c;
            // The view is read only after a true result; otherwise there is no text to compare.
            if (plain) {
                EXPECT_EQ(QString::fromUtf8(utf8), texts[c]) << "row " << count << " column " << c;
            }
        }
        if (count == 1) {
            EXPECT_EQ(integers[2], 12) << "a text that holds a number reads as the number";
        }
    }
    EXPECT_EQ(count, 5);
    EXPECT_TRUE(rows->error().isEmpty());
    const int first[] = {0};
    // The loop ended because no row was left, and reading in place must then refuse as well.
    EXPECT_FALSE(rows->readPlainRow({first, std::span<qint64>(integers, 1), {}})) << "no row after the last";
}

// Functions that SQLite or PostgreSQL lacks, or treats differently, must give one answer on both.
// Lengths and places count characters, not bytes: right('中文字', 2) is "文字".
TEST_F(SqlEngineDb, CompatibilityFunctions)
{
    struct Case
    {
        // Positions start at 1. stuff('abcdef', 2, 3, 'XY') takes out bcd and puts XY there,
        // giving aXYef. A start outside the text or a negative length gives null, while a length
        // past the end is cut, even the largest 64-bit one, where start plus length would
        // overflow.
        const char *expression;
        // Compared with what scalar returns, so "<null>" stands for a null and "" for an empty
        // text. len leaves out blanks at the end but not in front: '  ' gives 0 and ' a' gives 2.
        // charindex takes a start below 1 as 1, and repeating a negative number of times gives
        // null.
        const char *expected;
    } cases[] = {
        {"len('ab  ')", "2"},
        {"len('')", "0"},
        {"left('abcdef', 2)", "ab"},
        {"right('abcdef', 2)", "ef"},
        {"LEFT('中文字', 1)", "中"},
        {"right('中文字', 2)", "文字"},
        {"left('中a文', 9)", "中a文"},
        {"right('中a文', 9)", "中a文"},
        {"left('ab', 0)", ""},
        {"right('ab', 0)", ""},
        {"left(NULL, 4)", "<null>"},
        {"stuff('abcdef', 2, 3, 'XY')", "aXYef"},
        {"stuff('abc', 5, 1, 'X')", "<null>"},
        {"isnull(NULL, 'd')", "d"},
        {"isnull('v', 'd')", "v"},
        {"isnull(NULL, 0)", "0"},
        {"charindex('c', 'abcabc')", "3"},
        {"charindex('c', 'abcabc', 4)", "6"},
        {"charindex('z', 'abc')", "0"},
        {"replicate('ab', 3)", "ababab"},
        {"'[' || space(3) || ']'", "[   ]"},
        {"rtrim('a  ') || 'b'", "ab"},
        {"substr('abcdef', 2, 3)", "bcd"},
        {"coalesce(NULL, 'x')", "x"},
        {"CASE WHEN 1 = 1 THEN 'y' ELSE 'n' END", "y"},
        {"CAST(12 AS varchar(10)) || 'x'", "12x"},
        {"len(NULL)", "<null>"},
        {"len('  ')", "0"},
        {"len(' a')", "2"},
        {"stuff('abc', 3, 0, 'X')", "abXc"},
        {"stuff('abc', 2, 10, 'X')", "aX"},
        {"stuff('abc', 2, 9223372036854775807, 'X')", "aX"},
        {"stuff('abc', 2, 1, NULL)", "ac"},
        {"stuff('abc', 0, 1, 'X')", "<null>"},
        {"stuff('abc', 2, -1, 'X')", "<null>"},
        {"stuff(NULL, 1, 1, 'X')", "<null>"},
        {"isnull(NULL, NULL)", "<null>"},
        {"charindex('', 'abc')", "0"},
        {"charindex('c', 'abc', 0)", "3"},
        {"charindex('c', 'abc', -5)", "3"},
        {"charindex('a', 'abc', 9)", "0"},
        {"charindex('bc', 'abcbc', 3)", "4"},
        {"charindex(NULL, 'abc')", "<null>"},
        {"replicate('ab', 0)", ""},
        {"replicate('ab', -1)", "<null>"},
        {"space(-1)", "<null>"},
    };
    // The expressions go through fromUtf8, as they hold Chinese characters.
    for (const Case &c : cases)
        EXPECT_EQ(scalar(QStringLiteral("SELECT %1").arg(QString::fromUtf8(c.expression))), QString::fromUtf8(c.expected))
            << c.expression;
}

TEST_F(SqlEngineDb, HugeRepetitionsFailInsteadOfExhaustingMemory)
{
    // The count is beyond a signed 32-bit integer, and the first text would take 8,000,000,000
    // bytes.
    for (const char *sql : {"SELECT replicate('ab', 4000000000)", "SELECT space(4000000000)"}) {
        auto rows = db->query(QLatin1String(sql));
        // The engines may refuse at different moments: when the query is made, or when its first
        // row is asked for. Either counts as a failure.
        EXPECT_TRUE(!rows || !rows->next()) << sql;
    }
}

TEST_F(SqlEngineDb, LikeIsCaseExactAndEscapable)
{
    // By default SQLite's LIKE ignores the case of ASCII letters, by which 'a%' would match 'Abc'.
    // The count of 0 needs that default changed.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM (SELECT 'Abc' AS V) X WHERE V LIKE 'a%'")),
              QStringLiteral("0"));
    // The value is a\b_c, with one backslash. Since ESCAPE names the exclamation mark, the
    // backslash in the pattern is an ordinary character and "!_" stands for a real underscore.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM (SELECT 'a\\b_c' AS V) X WHERE V LIKE 'a\\b!_%' ESCAPE '!'")),
              QStringLiteral("1"));
}

TEST_F(SqlEngineDb, DatabasesAreCreatedListedAndDropped)
{
    // The test did not create master; it is there on a new connection.
    EXPECT_TRUE(db->databaseExists(QStringLiteral("master")));
    EXPECT_TRUE(db->databaseExists(QStringLiteral("WXP00012024"))) << "names match whatever their case";
    ASSERT_TRUE(db->createDatabase(QStringLiteral("TqReportMDB")));
    // Differs from the existing name in case alone, which is not enough to make it a new one.
    EXPECT_FALSE(db->createDatabase(QStringLiteral("tqreportmdb")));
    EXPECT_TRUE(db->databases().contains(QStringLiteral("TqReportMDB")));
    // A name with a path in it and one with a quote are both refused, since names are used in
    // places where such characters would have a meaning.
    EXPECT_FALSE(db->createDatabase(QStringLiteral("../evil")));
    EXPECT_FALSE(db->createDatabase(QStringLiteral("x\"; DROP")));
    EXPECT_FALSE(db->dropDatabase(QStringLiteral("wxp00012024"))) << "the current database is in use";
    ASSERT_TRUE(db->dropDatabase(QStringLiteral("TqReportMDB"))) << db->lastError().toStdString();
    EXPECT_FALSE(db->databaseExists(QStringLiteral("TqReportMDB")));
    // A dropped database can no longer be chosen, and the call says so instead of creating it
    // again.
    EXPECT_FALSE(db->useDatabase(QStringLiteral("TqReportMDB")));
}

TEST_F(SqlEngineDb, DatabasesAreRenamedWithTheirTables)
{
    ASSERT_TRUE(db->createDatabase(QStringLiteral("wxp00012013")));
    {
        // The block ends this connection before the rename, so that db alone still has to let go
        // of the old name.
        auto other = source.connect(QStringLiteral("wxp00012013"));
        ASSERT_TRUE(other->exec(QStringLiteral("CREATE TABLE T (A int)")));
        ASSERT_TRUE(other->exec(QStringLiteral("INSERT INTO T VALUES (13)")));
    }
    // Asks for the qualified name anew at each call and reads through the connection under test,
    // not through one opened on the other database.
    const auto valueIn = [this](const char *database) {
        return scalar(QStringLiteral("SELECT A FROM %1").arg(db->tableName(QLatin1String(database), QStringLiteral("T"))));
    };
    // Named once, so that the SQLite connection holds it attached.
    EXPECT_EQ(valueIn("wxp00012013"), QStringLiteral("13"));
    // The old name is given in another case than it was created with, and must still be found.
    ASSERT_TRUE(db->renameDatabase(QStringLiteral("WXP00012013"), QStringLiteral("wxp00032013")))
        << db->lastError().toStdString();
    EXPECT_FALSE(db->databaseExists(QStringLiteral("wxp00012013")));
    EXPECT_TRUE(db->databases().contains(QStringLiteral("wxp00032013")));
    // The table moved with its row: the value written under the old name is read under the new
    // one.
    EXPECT_EQ(valueIn("wxp00032013"), QStringLiteral("13"));

    // Renames that must be refused, each for a reason of its own. The taken name is written in
    // capitals to show that case does not make it free, and master can be neither the old name nor
    // the new one.
    EXPECT_FALSE(db->renameDatabase(QStringLiteral("wxp00012024"), QStringLiteral("wxp00052024"))) << "current";
    EXPECT_FALSE(db->renameDatabase(QStringLiteral("wxp00032013"), QStringLiteral("WXP00012024"))) << "taken";
    EXPECT_FALSE(db->renameDatabase(QStringLiteral("wxp00099999"), QStringLiteral("wxp00062013"))) << "missing";
    EXPECT_FALSE(db->renameDatabase(QStringLiteral("wxp00032013"), QStringLiteral("../x"))) << "not a plain name";
    EXPECT_FALSE(db->renameDatabase(QStringLiteral("master"), QStringLiteral("wxp00072013")));
    EXPECT_FALSE(db->renameDatabase(QStringLiteral("wxp00032013"), QStringLiteral("master")));
    // After the refusals the database is still there under the name it had.
    EXPECT_TRUE(db->databaseExists(QStringLiteral("wxp00032013")));
}

TEST_F(SqlEngineDb, TextColumnsAreWidened)
{
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE OPR (OPNO varchar(3), NA varchar(8), PSD varchar(10))")));
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO OPR VALUES ('101', '管理员', 'abc')")));
    // Longer than the 10 characters declared and within the 100 asked for. PostgreSQL refuses an
    // overlong value, so the update below needs the wider column there, while SQLite does not
    // enforce the length.
    const QString wide(90, u'x');
    // Table and column are named in lower case although they were declared in capitals.
    ASSERT_TRUE(db->widenTextColumn(QStringLiteral("opr"), QStringLiteral("psd"), 100))
        << db->lastError().toStdString();
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE OPR SET PSD = ?"), {wide}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PSD FROM OPR")), wide);
    // Asking for 20 when the column already takes 100 succeeds and changes nothing; the 90
    // characters read back next would not fit otherwise.
    EXPECT_TRUE(db->widenTextColumn(QStringLiteral("OPR"), QStringLiteral("PSD"), 20)) << "a wider column stays";
    EXPECT_EQ(scalar(QStringLiteral("SELECT PSD FROM OPR")), wide);
    const QList<SqlColumn> columns = db->columns(QStringLiteral("OPR"));
    ASSERT_EQ(columns.size(), 3);
    // Looked up by position, so the column must also keep its place as the third.
    EXPECT_EQ(columns[2].name, QStringLiteral("PSD")) << "the declared name stays";
    EXPECT_EQ(columns[2].kind, SqlColumnKind::Character);
    EXPECT_FALSE(db->widenTextColumn(QStringLiteral("OPR"), QStringLiteral("PWD"), 100));
    EXPECT_FALSE(db->widenTextColumn(QStringLiteral("NOPE"), QStringLiteral("PSD"), 100));

    // Names are the catalogue's and may hold a per cent sign and a digit.
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE \"T%4\" (\"C%4\" varchar(3))")));
    // When QString::arg calls are chained, a %4 inside a name already put in would be taken for a
    // place still to fill. The statement must be built so that this cannot happen.
    ASSERT_TRUE(db->widenTextColumn(QStringLiteral("T%4"), QStringLiteral("C%4"), 40)) << db->lastError().toStdString();
    // Exactly as long as the new width, where the declared one took 3.
    EXPECT_TRUE(db->exec(QStringLiteral("INSERT INTO \"T%4\" VALUES (?)"), {QString(40, u'y')}));
}

TEST_F(SqlEngineDb, IndexesAreListedWithTheirColumns)
{
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE DirSheet (Cl varchar(1), T varchar(6), OPNO varchar(3), "
                                        "PRIMARY KEY (OPNO))")));
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE INDEX DirSheet_ClT ON DirSheet (Cl, T)")));
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE INDEX DirSheet2 ON DirSheet (T)")));
    // Asked for in lower case, while the table was declared as DirSheet.
    const QList<SqlIndex> indexes = db->indexes(QStringLiteral("dirsheet"));
    ASSERT_EQ(indexes.size(), 2) << "the key's own index is not listed";
    // The list is ordered by name, and '2' sorts before '_', so the index created last comes
    // first. The names are compared in lower case because PostgreSQL folds names written without
    // quotes.
    EXPECT_EQ(indexes[0].name.toLower(), QStringLiteral("dirsheet2"));
    EXPECT_EQ(indexes[0].columns, QStringList{QStringLiteral("T")});
    EXPECT_EQ(indexes[1].name.toLower(), QStringLiteral("dirsheet_clt"));
    // The columns come in the order of the index and with the case they were declared in.
    EXPECT_EQ(indexes[1].columns, (QStringList{QStringLiteral("Cl"), QStringLiteral("T")}));
    EXPECT_FALSE(indexes[1].unique);
    EXPECT_TRUE(db->indexes(QStringLiteral("NOPE")).isEmpty());
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE UNIQUE INDEX DirSheet3 ON DirSheet (Cl, T, OPNO)")));
    // DirSheet3 takes the place between the other two, which is 1. value() gives a default entry
    // where the list is too short, instead of reading past its end.
    EXPECT_TRUE(db->indexes(QStringLiteral("DirSheet")).value(1).unique) << "DirSheet3";
}

// The whole schema at once is what the table-by-table questions give: the
// tables in their order, columns with declared names, kinds and widths,
// indexes (not a key's own) with their columns in key order; of the
// current database or another.
TEST_F(SqlEngineDb, TheSchemaIsWhatTheTableQuestionsGive)
{
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE DirSheet (Cl varchar(1), T varchar(6), OPNO varchar(3), "
                                        "PRIMARY KEY (OPNO))")));
    // The index names T before Cl, the other way round from the table, so that a listing in table
    // order would differ from one in key order.
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE INDEX DirSheet_ClT ON DirSheet (T, Cl)")));
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE UNIQUE INDEX DirSheet3 ON DirSheet (Cl, T, OPNO)")));
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE Elnet (T varchar(6), KNO varchar(12), RONL int, "
                                        "Amount numeric(14,2))")));
    // A column added later, with mixed case, through a table name in capitals: its declared name
    // must still reach both ways of asking.
    ASSERT_TRUE(db->exec(QStringLiteral("ALTER TABLE ELNET ADD NaMe varchar(40)")));
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE UNIQUE INDEX Elnet_TKNO ON Elnet (T, KNO)")));
    // A table without any index, so that a schema read by joining tables to indexes must not lose
    // it.
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE Empty (A int)")));
    ASSERT_TRUE(db->createDatabase(QStringLiteral("wxp00012025")));
    const QString other = db->tableName(QStringLiteral("wxp00012025"), QStringLiteral("OtherTab"));
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE %1 (KeyNo int, Na varchar(8))").arg(other)));

    // Writes a table as one line that can be compared: its name, then each column with kind and
    // width, then each index with "!" if it is unique. DirSheet3 becomes "dirsheet3! Cl,T,OPNO".
    const auto text = [](const QString &table, const QList<SqlColumn> &columns, const QList<SqlIndex> &indexes) {
        QStringList parts{table};
        for (const SqlColumn &c : columns)
            parts << QStringLiteral("%1 %2 %3").arg(c.name).arg(int(c.kind)).arg(c.width);
        for (const SqlIndex &i : indexes)
            parts << i.name.toLower() + (i.unique ? QStringLiteral("! ") : QStringLiteral(" ")) + i.columns.join(u',');
        return parts.join(QStringLiteral("; ")).toStdString();
    };
    // The empty string stands for the current database. The other one is named in capitals to
    // check that case does not matter here either.
    for (const QString &database : {QString(), QStringLiteral("WXP00012025")}) {
        std::vector<std::string> asked;
        // The order is compared as well, since both lists are filled in the order in which the
        // tables are given.
        for (const QString &table : db->tables(database))
            asked.push_back(text(table, db->columns(table, database), db->indexes(table, database)));
        std::vector<std::string> whole;
        for (const SqlTable &table : db->schema(database))
            whole.push_back(text(table.name, table.columns, table.indexes));
        // An empty list could also mean that the read failed, so the error is checked before the
        // lists are.
        EXPECT_TRUE(db->lastError().isEmpty()) << db->lastError().toStdString();
        EXPECT_EQ(whole, asked) << database.toStdString();
        // Two empty lists would be equal too. The counts make sure that there was something to
        // compare: three tables here, one in the other database.
        EXPECT_EQ(whole.size(), database.isEmpty() ? 3u : 1u);
    }
    // A database that does not exist gives no tables, and only lastError tells it from one that
    // has none.
    EXPECT_TRUE(db->schema(QStringLiteral("nope")).isEmpty());
    EXPECT_FALSE(db->lastError().isEmpty());
}

// Rows that repeat another in every column, nulls included, go down to
// one; rows that differ in any column stay.
TEST_F(SqlEngineDb, RepeatedRowsAreDeletedDownToOne)
{
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE UserClass (KNO varchar(4), NA varchar(30), N int)")));
    // Three equal rows, one that differs in the number, one that differs in the name, two equal
    // rows with nulls, and one with an empty text where those have a null.
    const char *rows[] = {"('01','居民',1)", "('01','居民',1)", "('01','居民',1)", "('01','居民',2)",
                          "('01','民',1)",   "('02',NULL,NULL)", "('02',NULL,NULL)", "('02','',NULL)"};
    for (const char *row : rows)
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO UserClass VALUES ") + QString::fromUtf8(row)));
    ASSERT_TRUE(db->deleteRepeatedRows(QStringLiteral("UserClass"))) << db->lastError().toStdString();
    // Two of the three equal rows go and one of the two with nulls, which leaves five of the
    // eight. An ordinary comparison would miss the latter, as in SQL a null does not equal a null.
    EXPECT_EQ(db->changes(), 3);
    QStringList left;
    // Nulls in NA are shown as "-", so that the row with the empty text stays distinct from the
    // one with the null.
    auto result = db->query(QStringLiteral("SELECT KNO, coalesce(NA,'-'), coalesce(N,0) FROM UserClass"));
    while (result && result->next())
        left << result->text(0) + u'|' + result->text(1) + u'|' + result->text(2);
    // The select asks for no order, so the rows are sorted here before they are compared.
    left.sort();
    EXPECT_EQ(left, (QStringList{"01|居民|1", "01|居民|2", "01|民|1", "02|-|0", "02||0"}));
    EXPECT_FALSE(db->deleteRepeatedRows(QStringLiteral("NOPE")));
    // The whole text is taken as one name and refused; the DROP in it is not run.
    EXPECT_FALSE(db->deleteRepeatedRows(QStringLiteral("UserClass; DROP TABLE UserClass")));
}

TEST_F(SqlEngineDb, TablesAreLockedOnlyInsideATransaction)
{
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE Dlco (KNO varchar(4))")));
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE Depart (KNO varchar(4))")));
    // A lock lasts until its transaction ends, so without one the call must fail and not merely do
    // nothing.
    EXPECT_FALSE(db->lockTables({QStringLiteral("Dlco")})) << "no transaction";
    ASSERT_TRUE(db->begin());
    // Refused inside the transaction, which must remain usable: the proper call that follows has
    // to succeed.
    EXPECT_FALSE(db->lockTables({QStringLiteral("Dlco; DROP TABLE Depart")}));
    EXPECT_TRUE(db->lockTables({QStringLiteral("Dlco"), QStringLiteral("Depart")})) << db->lastError().toStdString();
    if (TestDataSource::usesPostgres()) {
        // Another connection may read the table but not write it.
        auto other = source.connect(QStringLiteral("wxp00012024"));
        // The lock is held by db in this same thread, so without a time limit the insert below
        // would wait for a commit that cannot come.
        ASSERT_TRUE(other->exec(QStringLiteral("SET lock_timeout = '100ms'")));
        EXPECT_TRUE(other->query(QStringLiteral("SELECT COUNT(*) FROM Dlco")));
        EXPECT_FALSE(other->exec(QStringLiteral("INSERT INTO Dlco VALUES ('01')")));
    }
    ASSERT_TRUE(db->commit());
    // Depart was named in the refused text and must still exist after the commit.
    EXPECT_TRUE(db->tableExists(QStringLiteral("Depart")));
}

TEST_F(SqlEngineDb, TablesOfAnotherDatabaseAreLockedThroughThisConnection)
{
    auto other = source.connect(QStringLiteral("wxp00012023"));
    ASSERT_TRUE(other->exec(QStringLiteral("CREATE TABLE KBook (KNO varchar(11))")));
    // The transaction is opened on db, while the table belongs to the database that the other
    // connection works in.
    ASSERT_TRUE(db->begin());
    EXPECT_TRUE(db->lockTables({QStringLiteral("KBook")}, QStringLiteral("wxp00012023")))
        << db->lastError().toStdString();
    if (TestDataSource::usesPostgres()) {
        ASSERT_TRUE(other->exec(QStringLiteral("SET lock_timeout = '100ms'")));
        EXPECT_TRUE(other->query(QStringLiteral("SELECT COUNT(*) FROM KBook")));
        EXPECT_FALSE(other->exec(QStringLiteral("INSERT INTO KBook VALUES ('0101001')")));
        // The failure must leave the transaction open, since the commit is expected to succeed
        // after it.
        EXPECT_FALSE(db->lockTables({QStringLiteral("KBook")}, QStringLiteral("wxp00019999"))) << "no such database";
    }
    ASSERT_TRUE(db->commit());
    // The same insert that was refused under the lock goes through once the commit has released
    // it.
    EXPECT_TRUE(other->exec(QStringLiteral("INSERT INTO KBook VALUES ('0101001')")));
}

TEST_F(SqlEngineDb, CatalogueKeepsDeclaredNamesAndKinds)
{
    ASSERT_TRUE(db->exec(QStringLiteral(
        "CREATE TABLE SysCsTab (Cs int NOT NULL, CsN smallint, CsNa varchar(40), CsVal varchar(255), "
        "Amount numeric(14,2), Rate float, Note text, Stamp date, PRIMARY KEY (Cs, CsN))")));
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE OPR (OPNO char(3))")));
    // The tables come in the order they were created; by the alphabet OPR would stand first.
    EXPECT_EQ(db->tables(), (QStringList{QStringLiteral("SysCsTab"), QStringLiteral("OPR")}));
    EXPECT_TRUE(db->tableExists(QStringLiteral("syscstab")));
    // The beginning of a table's name is not enough to find it.
    EXPECT_FALSE(db->tableExists(QStringLiteral("SysCs")));

    const QList<SqlColumn> columns = db->columns(QStringLiteral("SYSCSTAB"));
    ASSERT_EQ(columns.size(), 8);
    const QStringList names{"Cs", "CsN", "CsNa", "CsVal", "Amount", "Rate", "Note", "Stamp"};
    // In the order of the names above: smallint counts as an integer, float as numeric, text as
    // character, and a date falls under Other.
    const SqlColumnKind kinds[] = {SqlColumnKind::Integer,   SqlColumnKind::Integer, SqlColumnKind::Character,
                                   SqlColumnKind::Character, SqlColumnKind::Numeric, SqlColumnKind::Numeric,
                                   SqlColumnKind::Character, SqlColumnKind::Other};
    // A width is given only where a character type declares a length. The 14 of numeric(14,2) is
    // not one, and an unlimited text column gives 0.
    const int widths[] = {0, 0, 40, 255, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(columns[i].name, names[i]);
        EXPECT_EQ(columns[i].kind, kinds[i]) << names[i].toStdString();
        EXPECT_EQ(columns[i].width, widths[i]) << names[i].toStdString();
    }
    // A missing table gives an empty list.
    EXPECT_TRUE(db->columns(QStringLiteral("Missing")).isEmpty());

    // The keys are the column names in lower case, whatever case they were declared in, and char
    // counts as well as varchar.
    EXPECT_EQ(db->textWidths(QStringLiteral("opr")), (QHash<QString, int>{{"opno", 3}}));
    // The widths were read once just before, so an answer kept from then would miss the new
    // column.
    ASSERT_TRUE(db->exec(QStringLiteral("ALTER TABLE OPR ADD PSD varchar(10)")));
    EXPECT_EQ(db->columns(QStringLiteral("OPR")).last().name, QStringLiteral("PSD"));
    EXPECT_EQ(db->textWidths(QStringLiteral("OPR")), (QHash<QString, int>{{"opno", 3}, {"psd", 10}}))
        << "a statement that changes a table makes the widths be read again";
}

// A text holding NUL is refused by both engines, through every way a value
// is bound: the server engine would keep the text up to the NUL alone; and
// so is a statement holding one.
TEST_F(SqlEngineDb, ATextHoldingNulIsRefusedByBothEngines)
{
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE P (N int, T varchar(20))")));
    // QStringLiteral takes the length from the literal, so the string has three characters and the
    // NUL is in the middle. A conversion from const char * would stop after the a.
    const QString nul = QStringLiteral("a\0b");
    EXPECT_FALSE(db->exec(QStringLiteral("INSERT INTO P VALUES (1, ?)"), {nul}));
    // Compared with the shared text, so both engines must give the very same message and not one
    // of their own.
    EXPECT_EQ(db->lastError(), SqlStatement::nulRefused());
    EXPECT_EQ(db->query(QStringLiteral("SELECT N FROM P WHERE T = ?"), {nul}), nullptr);
    EXPECT_EQ(db->lastError(), SqlStatement::nulRefused());
    auto insert = db->prepare(QStringLiteral("INSERT INTO P VALUES (?, ?)"));
    ASSERT_TRUE(insert);
    insert->bindInteger(0, 2);
    // bindText reports nothing itself; the refusal shows when the statement is run.
    insert->bindText(1, nul.toUtf8());
    EXPECT_FALSE(insert->exec());
    EXPECT_EQ(insert->error(), SqlStatement::nulRefused());
    // Only the text is bound again. The statement must have kept no trace of the refusal.
    insert->bindText(1, QByteArrayLiteral("ab"));
    EXPECT_TRUE(insert->exec()) << "the next values go in";
    insert.reset();
    auto rows = db->query(QStringLiteral("SELECT N, T FROM P"));
    ASSERT_TRUE(rows && rows->next());
    EXPECT_EQ(rows->text(1), QStringLiteral("ab"));
    EXPECT_FALSE(rows->next());
    rows.reset();

    // So is a statement whose own text holds NUL, of which nothing runs:
    // the server would run what comes before it, SQLite read no further.
    const QString cut = QStringLiteral("INSERT INTO P VALUES (3, 'c'); DELETE FROM P") + QChar(0)
                        + QStringLiteral(" WHERE N = 9");
    // The part before the NUL would insert a row and then empty the table, so either statement
    // having run would show in the count below.
    EXPECT_FALSE(db->exec(cut));
    EXPECT_EQ(db->query(QStringLiteral("SELECT N FROM P") + QChar(0)), nullptr);
    EXPECT_EQ(db->prepare(QStringLiteral("DELETE FROM P") + QChar(0)), nullptr);
    rows = db->query(QStringLiteral("SELECT COUNT(*) FROM P"));
    ASSERT_TRUE(rows && rows->next());
    // The one row is the one holding "ab" from the prepared insert: the 3 was not added and
    // nothing was deleted.
    EXPECT_EQ(rows->integer(0), 1);
}

TEST_F(SqlEngineDb, DeclaredNamesSurviveEveryWayOfCreating)
{
    // Keeps just the names, in column order, for the comparisons below.
    const auto names = [](const QList<SqlColumn> &columns) {
        QStringList list;
        for (const SqlColumn &c : columns)
            list.append(c.name);
        return list;
    };
    // Two tables from one text, the second with its names in quotes, so that each statement of a
    // text must be looked at.
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE FeeA (Code int); "
                                        "CREATE TABLE \"FeeB\" (\"Name\" varchar(10))")));
    // The table is written in lower case here, and the new column has to be added to the names
    // kept for FeeA.
    ASSERT_TRUE(db->exec(QStringLiteral("ALTER TABLE feea ADD COLUMN RateNo int")));
    ASSERT_TRUE(db->createDatabase(QStringLiteral("wxp00012025")));
    const QString other = db->tableName(QStringLiteral("wxp00012025"), QStringLiteral("OtherTab"));
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE %1 (KeyNo int)").arg(other)));
    ASSERT_TRUE(db->begin());
    // The repeated column makes this fail after its names could already have been read from the
    // text. The commit below must not bring Broken into the list.
    EXPECT_FALSE(db->exec(QStringLiteral("CREATE TABLE Broken (A int, A int)")));
    ASSERT_TRUE(db->commit());

    EXPECT_EQ(db->tables(), (QStringList{QStringLiteral("FeeA"), QStringLiteral("FeeB")}));
    EXPECT_EQ(names(db->columns(QStringLiteral("FEEA"))),
              (QStringList{QStringLiteral("Code"), QStringLiteral("RateNo")}));
    EXPECT_EQ(names(db->columns(QStringLiteral("FeeB"))), QStringList{QStringLiteral("Name")});
    // The table made through its qualified name is listed under the other database and, by the
    // check before, not under the current one.
    EXPECT_EQ(db->tables(QStringLiteral("WXP00012025")), QStringList{QStringLiteral("OtherTab")});
    EXPECT_EQ(names(db->columns(QStringLiteral("othertab"), QStringLiteral("wxp00012025"))),
              QStringList{QStringLiteral("KeyNo")});
}

TEST_F(SqlEngineDb, DatabaseNamesKeepTheirCaseAndMatchAnyCase)
{
    ASSERT_TRUE(db->createDatabase(QStringLiteral("TqReportMDB")));
    ASSERT_TRUE(db->useDatabase(QStringLiteral("TQREPORTMDB")));
    // Gives the spelling of the creation, not the one that was passed to useDatabase.
    EXPECT_EQ(db->currentDatabase(), QStringLiteral("TqReportMDB"));
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE T (A int)")));
    ASSERT_TRUE(db->useDatabase(QStringLiteral("wxp00012024")));
    // Built while another database is the current one, with the name in a third spelling, and then
    // used for both writing and reading.
    const QString t = db->tableName(QStringLiteral("tqreportmdb"), QStringLiteral("T"));
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO %1 VALUES (5)").arg(t)));
    EXPECT_EQ(scalar(QStringLiteral("SELECT A FROM %1").arg(t)), QStringLiteral("5"));

    // master is taken in any case, and it cannot be dropped, though it can be chosen like the
    // others.
    EXPECT_FALSE(db->createDatabase(QStringLiteral("MASTER")));
    EXPECT_FALSE(db->dropDatabase(QStringLiteral("Master")));
    ASSERT_TRUE(db->useDatabase(QStringLiteral("master")));
    EXPECT_EQ(db->currentDatabase(), QStringLiteral("master"));
    ASSERT_TRUE(db->begin());
    // Refused without ending the transaction: the rollback that follows must still find it open.
    EXPECT_FALSE(db->useDatabase(QStringLiteral("wxp00012024"))) << "the database stays while a transaction is open";
    EXPECT_EQ(db->currentDatabase(), QStringLiteral("master"));
    ASSERT_TRUE(db->rollback());
    EXPECT_FALSE(db->commit()) << "no transaction is open";
}

TEST_F(SqlEngineDb, TablesOfAnotherDatabaseAreNamedThroughTheHelper)
{
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE T (A int, B varchar(10))")));
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T VALUES (1, 'a')")));
    ASSERT_TRUE(db->createDatabase(QStringLiteral("wxp00012025")));
    auto other = source.connect(QStringLiteral("wxp00012025"));
    ASSERT_TRUE(other->exec(QStringLiteral("CREATE TABLE T (A int, B varchar(10))")));
    // Closed first, so that just one connection is at work when db writes into that database.
    other.reset();

    const QString target = db->tableName(QStringLiteral("wxp00012025"), QStringLiteral("T"));
    // One statement reads from the current database and writes into the other, so a single
    // connection has to reach both.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO %1 (A, B) SELECT A, B FROM T").arg(target)));
    EXPECT_EQ(scalar(QStringLiteral("SELECT B FROM %1").arg(target)), QStringLiteral("a"));
    // The current database, in any case, needs no prefix, and the bare table name comes back.
    EXPECT_EQ(db->tableName(QStringLiteral("WXP00012024"), QStringLiteral("T")), QStringLiteral("T"));
    EXPECT_EQ(db->tables(QStringLiteral("wxp00012025")), QStringList{QStringLiteral("T")});
    // The name holds a quote and belongs to no database. Whatever tableName makes of it, the
    // statement must fail.
    EXPECT_FALSE(db->exec(QStringLiteral("SELECT * FROM %1")
                              .arg(db->tableName(QStringLiteral("nosuch\"db"), QStringLiteral("T")))));
}

TEST_F(SqlEngineDb, ManyDatabasesCanBeNamedInTurn)
{
    // By default SQLite attaches at most 10 databases to a connection. Naming 14 in turn works
    // only if earlier ones are let go to make room.
    for (int i = 0; i < 14; ++i) {
        const QString name = QStringLiteral("wxp0001%1").arg(2030 + i);
        ASSERT_TRUE(db->createDatabase(name));
        auto other = source.connect(name);
        ASSERT_TRUE(other->exec(QStringLiteral("CREATE TABLE T (A int)")));
        other.reset();
        const QString table = db->tableName(name, QStringLiteral("T"));
        // The two-argument form of arg fills both places in one step, so nothing in the table name
        // can be taken for a place.
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, QString::number(i))));
    }
    // The first database is named again after thirteen others, and must be reachable once more
    // with the 0 it was given.
    EXPECT_EQ(scalar(QStringLiteral("SELECT A FROM %1").arg(db->tableName(QStringLiteral("wxp00012030"), QStringLiteral("T")))),
              QStringLiteral("0"));
}

TEST_F(SqlEngineDb, ParametersAndQuotedTextsStayValues)
{
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE T (A varchar(40))")));
    // Bound as a parameter, the quote in it ends nothing, and the question mark in it is no
    // further parameter.
    const QString hostile = QStringLiteral("x'); DROP TABLE T; --?");
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T VALUES (?)"), {hostile}));
    // Here the question mark stands inside a literal, where it must not be counted as a parameter
    // either. The doubled quote is read as one.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T VALUES ('it''s ?')")));
    // Also shows that the table still exists.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM T")), QStringLiteral("2"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT A FROM T WHERE A LIKE 'it%'")), QStringLiteral("it's ?"));
}

// A server whose setting treats backslashes in plain literals as escapes
// (here through the client's environment) still reads quoted texts as
// written, also after a statement turned the setting off.
TEST_F(SqlEngineDb, BackslashesInQuotedTextsNeverEndTheLiteral)
{
    // PostgreSQL's client library reads this variable when it connects, so it needs to hold the
    // setting only during the connect below.
    const QByteArray former = qgetenv("PGOPTIONS");
    qputenv("PGOPTIONS", "-c standard_conforming_strings=off");
    std::unique_ptr<SqlEngine> other = source.connect(QStringLiteral("wxp00012024"));
    // Put back before anything is asserted, since a failed assertion would leave the test and
    // later connections would get the changed setting.
    qputenv("PGOPTIONS", former);
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->exec(QStringLiteral("CREATE TABLE PWR (OPNO varchar(40))")));
    ASSERT_TRUE(other->exec(QStringLiteral("INSERT INTO PWR VALUES ('101')")));
    // The value is x\'); and so on, and quoting doubles its quote. Were the backslash an escape,
    // it would use up the first of the two, the second would end the literal, and the DELETE would
    // run.
    const QString hostile = QStringLiteral("x\\'); DELETE FROM PWR; --");
    const auto quote = [](QString text) { return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\''; };
    other->exec(QStringLiteral("INSERT INTO PWR VALUES (%1)").arg(quote(hostile)));
    if (TestDataSource::usesPostgres()) {
        // Turns the setting off within the session, after connecting. The engine must notice this
        // or not depend on it.
        ASSERT_TRUE(other->exec(QStringLiteral("SET standard_conforming_strings = off")));
    }
    // This value ends in a backslash, which as an escape would swallow the closing quote. The
    // results of the two quoted inserts are not tested here, as the list below shows what they
    // stored.
    other->exec(QStringLiteral("INSERT INTO PWR VALUES (%1)").arg(quote(QStringLiteral("a\\b\\"))));
    QStringList values;
    auto rows = other->query(QStringLiteral("SELECT OPNO FROM PWR ORDER BY OPNO"));
    while (rows && rows->next())
        values << rows->text(0);
    // The row 101 was there before the first hostile text, so finding it means the DELETE in that
    // text did not run. The other two must have each backslash they were written with.
    EXPECT_EQ(values, (QStringList{QStringLiteral("101"), QStringLiteral("a\\b\\"), hostile}));
}

TEST(SqlEngineNames, PlainNames)
{
    EXPECT_TRUE(SqlEngine::isPlainName(QStringLiteral("wxp00012024")));
    EXPECT_TRUE(SqlEngine::isPlainName(QStringLiteral("Tq_Report")));
    // The empty name, blanks, dots, quotes, slashes and semicolons are all refused, and so is a
    // letter outside ASCII.
    for (const char *bad : {"", "a b", "a.b", "a\"b", "../x", "a;b", "表"})
        EXPECT_FALSE(SqlEngine::isPlainName(QString::fromUtf8(bad))) << bad;
    // Made of allowed letters, but too long: PostgreSQL keeps at most 63 bytes of a name.
    EXPECT_FALSE(SqlEngine::isPlainName(QString(64, u'a')));
}

} // namespace

// Reports read whole tables: each database of a SQLite connection, the
// ones attached for a statement too, has the page cache that the data
// source names (its list keeps it), or a share of the memory far above
// SQLite's own 2 MiB.
TEST(SqliteEngineCache, EveryDatabaseOfTheConnectionHasTheDataSourcesCache)
{
    ScopedProgramFolder folder;
    // Names its engine, so this test runs on SQLite in the PostgreSQL run of the tests as well.
    TestDataSource sqlite(TestDataSource::Engine::Sqlite);
    SqlDataSource sized = sqlite.source();
    sized.cacheMiB = 3;
    // Saved under one spelling and found under another, with the cache size still in it.
    ASSERT_TRUE(DataSourceList::save(QStringLiteral("Branch"), sized));
    ASSERT_EQ(DataSourceList::find(QStringLiteral("branch"))->cacheMiB, 3);
    // Both turns connect to the same place. The first has the size set to 3 MiB, the second takes
    // the source as it comes.
    for (const SqlDataSource &source : {sized, sqlite.source()}) {
        QString error;
        auto db = SqlEngineFactory::connect(source, &error);
        ASSERT_TRUE(db) << error.toStdString();
        // The second turn finds the databases that the first created, so failing to create one is
        // accepted if it exists.
        ASSERT_TRUE(db->createDatabase(QStringLiteral("wxp00012024")) || db->databaseExists(QStringLiteral("wxp00012024")));
        ASSERT_TRUE(db->createDatabase(QStringLiteral("wxp00012025")) || db->databaseExists(QStringLiteral("wxp00012025")));
        ASSERT_TRUE(db->useDatabase(QStringLiteral("wxp00012024")));
        // Naming a table of the second database makes the connection attach it. sqlite_master is
        // in every SQLite database, so no table has to be created, and the condition keeps the
        // select from giving rows.
        ASSERT_TRUE(db->exec(QStringLiteral("SELECT 1 FROM %1 WHERE 0=1")
                                 .arg(db->tableName(QStringLiteral("wxp00012025"), QStringLiteral("sqlite_master")))));
        // main is SQLite's own name for the database the connection was opened on; the attached
        // one is asked for by its name.
        for (const char *schema : {"main", "wxp00012025"}) {
            auto rows = db->query(QStringLiteral("PRAGMA %1.cache_size").arg(QLatin1String(schema)));
            ASSERT_TRUE(rows && rows->next()) << schema;
            // SQLite gives a cache size in KiB as a negative number, so 3 MiB reads as -3072. With
            // no size named the value must be -65536 or below, which means 64 MiB or more.
            if (source.cacheMiB > 0)
                EXPECT_EQ(rows->integer(0), -3 * 1024) << schema;
            else
                EXPECT_LE(rows->integer(0), -64 * 1024) << schema;
        }
    }
}
