// The SQL helpers and recordsets on the engine under test.
#include "DatabaseOutage.h"
#include "FailedRead.h"
#include "MessageRecorder.h"
#include "TestDataSource.h"
#include "db/ActionNotice.h"
#include "db/BatchInsert.h"
#include "db/CTqDbRd.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "db/SqlLiteral.h"
#include "db/TQ_Dbset.h"
#include "sql/SqlLockWait.h"

#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The start of the box for a failing statement; the tests append the statement and the engine's
// reason to it.
const QString kErrorPrefix = QStringLiteral("执行下列SQL语句时出错！\n");
const QString kHelpersSource = QStringLiteral("wxp00012024");
const QString kHelpersTarget = QStringLiteral("wxp00012025");

// Gives each test a fresh connection to a small table with known rows. The engine is a parameter
// so that a derived fixture can ask for a server of its own.
class SqlHelpersDb : public testing::Test
{
protected:
    explicit SqlHelpersDb(TestDataSource::Engine engine = TestDataSource::Engine::UnderTest) : source(engine) {}

    void SetUp() override
    {
        source.connect(QStringLiteral("wxp00012024"));
        ASSERT_TRUE(db.Open(source.source(), QStringLiteral("wxp00012024"))) << db.GetLastError().toStdString();
        // ExecSql returns 1 for success and 0 for failure, so the tests compare with 1 and 0.
        ASSERT_EQ(ExecSql(&db, QStringLiteral("CREATE TABLE SysCsTab (Cs int, CsN int, CsNa varchar(40), "
                                              "CsVal varchar(255), Amount numeric(14,2))")),
                  1);
        // The counts and sums in the tests below rest on these three rows: two with Cs 9130 and
        // one with Cs 1, their amounts adding up to 6.75. The blanks after x are there for the
        // trimming checks.
        ASSERT_EQ(ExecSql(&db, QStringLiteral("INSERT INTO SysCsTab VALUES (9130, 1, 'a', 'x  ', 1.5)")), 1);
        ASSERT_EQ(ExecSql(&db, QStringLiteral("INSERT INTO SysCsTab VALUES (9130, 2, 'b', 'y', 2.25)")), 1);
        ASSERT_EQ(ExecSql(&db, QStringLiteral("INSERT INTO SysCsTab VALUES (1, 7, 'c', 'z', 3)")), 1);
        ASSERT_EQ(messages.count(), 0);
    }

    // A second database of the data source with the same table, empty; its
    // columns in the order given.
    void makeTarget(CDatabase &target, const QString &columns = QStringLiteral(
                                           "Cs int, CsN int, CsNa varchar(40), CsVal varchar(255), Amount numeric(14,2)"))
    {
        source.connect(QStringLiteral("wxp00012025"));
        // A failing ASSERT leaves only this method, not the test that called it.
        ASSERT_TRUE(target.Open(source.source(), QStringLiteral("wxp00012025")));
        ASSERT_EQ(ExecSql(&target, QStringLiteral("CREATE TABLE SysCsTab (%1)").arg(columns)), 1);
    }

    // Declared first and so destroyed last: the recorder is still there while db and then source
    // are taken down.
    MessageRecorder messages;
    TestDataSource source;
    CDatabase db;
};

TEST_F(SqlHelpersDb, RecordsetBindsByPositionWhateverTheNames)
{
    // Two integers, one double and one text, filled from the select's columns in that order. The
    // aliases are swapped on purpose; binding by name would put the wrong columns into the values.
    CTqDbRd rd(2, 1, 1, &db);
    ASSERT_TRUE(rd.Open(QStringLiteral("SELECT CsN AS CsVal, Cs, Amount, CsVal AS CsN FROM SysCsTab ORDER BY CsN")));
    ASSERT_FALSE(rd.IsEOF());
    EXPECT_EQ(rd.m_lValues, (QList<qint32>{1, 9130}));
    EXPECT_DOUBLE_EQ(rd.m_dValues[0], 1.5);
    EXPECT_EQ(rd.m_strValues[0], QStringLiteral("x")) << "texts are trimmed on the right";
    rd.MoveNext();
    rd.MoveNext();
    EXPECT_EQ(rd.m_lValues[0], 7);
    // The step past the third row reaches the end and sets the values back to zero, so no row's
    // values linger.
    rd.MoveNext();
    EXPECT_TRUE(rd.IsEOF());
    EXPECT_EQ(rd.m_lValues, (QList<qint32>{0, 0}));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(SqlHelpersDb, RecordsetCutsLongTextsAndClearsOnFailure)
{
    // A text wider than its column, as statements of other programs may
    // have stored it (ExecSql refuses it).
    const QString longText = QString(200, QChar(0x4E2D));
    ASSERT_TRUE(db.engine()->exec(QStringLiteral("UPDATE SysCsTab SET CsVal = ? WHERE CsN = 7"), {longText}));
    CTqDbRd rd(0, 0, 1, &db);
    ASSERT_TRUE(rd.Open(QStringLiteral("SELECT CsVal FROM SysCsTab WHERE CsN = 7")));
    EXPECT_EQ(rd.m_strValues[0], QString(127, QChar(0x4E2D))) << "255 GBK bytes hold 127 Chinese characters";

    rd.Close();
    // One recordset is set up anew for each select. The failing Open has to leave a single zero,
    // matching the new column count.
    rd.SetColumns(1, 0, 0, &db);
    EXPECT_FALSE(rd.Open(QStringLiteral("SELECT Nothing FROM SysCsTab")));
    EXPECT_EQ(rd.m_lValues, QList<qint32>{0});
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.texts()[0], kErrorPrefix + QStringLiteral("SELECT Nothing FROM SysCsTab\n\n错误原因：")
                                       + rd.GetLastError());
    EXPECT_EQ(messages.requests()[0].icon, MsgIcon::None);

    // The statement itself is valid; Open fails because two integers are bound and only one column
    // comes back.
    rd.SetColumns(2, 0, 0, &db);
    EXPECT_FALSE(rd.Open(QStringLiteral("SELECT Cs FROM SysCsTab"))) << "fewer columns than bound";
    rd.SetColumns(1, 0, 0, &db);
    // No row is not a failure: Open succeeds and the recordset is at its end at once.
    ASSERT_TRUE(rd.Open(QStringLiteral("SELECT Cs FROM SysCsTab WHERE 1 = 0")));
    EXPECT_TRUE(rd.IsEOF());
}

TEST_F(SqlHelpersDb, BatchInsertPutsEveryRowOnceInFullAndPartialBatches)
{
    ASSERT_EQ(ExecSql(&db, QStringLiteral("DELETE FROM SysCsTab")), 1);
    // With a unique key, a row sent twice would fail its batch instead of slipping in unnoticed.
    ASSERT_EQ(ExecSql(&db, QStringLiteral("CREATE UNIQUE INDEX SysCsTab_Key ON SysCsTab (Cs, CsN)")), 1);
    // Five columns: 400 rows to a full batch.
    BatchInsert insert(&db, QStringLiteral("SysCsTab"), {"Cs", "CsN", "CsNa", "CsVal", "Amount"});
    // 807 rows make two full batches and a partial one of 7; the 3 rows then go through the same
    // object, which must be usable again after Finish. Cs holds the number of rows of the run,
    // which tells the two runs apart.
    for (int rows : {2 * 400 + 7, 3}) {
        for (int i = 0; i < rows; ++i)
            ASSERT_TRUE(insert.Add({rows, i, QStringLiteral("名%1").arg(i), QVariant(), i * 0.5})) << rows;
        ASSERT_TRUE(insert.Finish()) << insert.lastError().toStdString();
    }
    // 807 and 3 rows, every one with a null CsVal.
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From SysCsTab Where CsVal Is Null")), 810);
    // CsN runs from 0 to 806, whose sum is 325221. A lost or wrongly numbered row would change it.
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Sum(CsN) From SysCsTab Where Cs=807")), 806 * 807 / 2);
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From SysCsTab Where Cs=3")), 3);
    EXPECT_EQ(ReadString(&db, QStringLiteral("Select CsNa From SysCsTab Where Cs=807 And CsN=806")),
              QStringLiteral("名806"));
    EXPECT_EQ(ReadDouble(&db, QStringLiteral("Select Amount From SysCsTab Where Cs=3 And CsN=2")), 1.0);

    BatchInsert duplicate(&db, QStringLiteral("SysCsTab"), {"Cs", "CsN"});
    // Add only collects these rows, so the clash shows no earlier than Finish. Row (3, 9) is new
    // and (3, 1) is already there; both go in one statement, and the new row must not stay behind.
    ASSERT_TRUE(duplicate.Add({3, 9}) && duplicate.Add({3, 1}));
    EXPECT_FALSE(duplicate.Finish());
    EXPECT_FALSE(duplicate.lastError().isEmpty());
    // Two rows were pending, yet the statement is given in its form for a single row.
    EXPECT_EQ(duplicate.Statement(), QStringLiteral("Insert Into SysCsTab(Cs,CsN) Values(?,?)"));
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From SysCsTab")), 810) << "the failing batch adds nothing";
}

// A text its column cannot keep whole never reaches the engine, the same on
// both: one holding NUL (the server engine cuts it there), or one wider in
// GBK bytes than the column (the server engine counts characters); the
// operator is told which text and which column. Texts bound to a condition
// or an expression are checked for NUL only.
TEST_F(SqlHelpersDb, TextsTheirColumnsCannotKeepWholeAreRefusedWithAMessage)
{
    // Twenty characters of two bytes each fill the 40 bytes of CsNa exactly; the x makes it 41.
    // Counted in characters, 21 would still fit, so the case separates the two ways of counting.
    const QString wide = QStringLiteral("电").repeated(20);
    const QString over = wide + u'x';
    const QString widthMessage =
        QStringLiteral("“电电电电电电电电电电…”超出了SysCsTab.CsNa的宽度40个字节（一个汉字占两个字节），不能保存！");
    // The NUL is shown as a question mark. QStringLiteral takes the length from the literal, so
    // the text written with \0 below really holds three characters.
    const QString nulMessage = QStringLiteral("“a?b”中含有不能保存的控制字符！");
    const QString insert = QStringLiteral("INSERT INTO SysCsTab(Cs,CsN,CsNa,CsVal) VALUES (?,?,?,?)");
    const QString update = QStringLiteral("UPDATE SysCsTab SET CsVal=?, CsNa = ? WHERE Cs=?");
    const struct
    {
        const char *what;
        QString sql;
        QVariantList params;
        QString message; // empty: stored
    } cases[] = {
        {"forty bytes of Chinese", insert, {5, 1, wide, QString()}, {}},
        {"one byte more", insert, {5, 2, over, QString()}, widthMessage},
        {"NUL in a column", insert, {5, 3, QStringLiteral("a\0b"), QString()}, nulMessage},
        {"an update", update, {QString(), over, 9130}, widthMessage},
        {"NUL in the condition", QStringLiteral("DELETE FROM SysCsTab WHERE CsNa=?"), {QStringLiteral("a\0b")},
         nulMessage},
        {"an expression is no column's", QStringLiteral("UPDATE SysCsTab SET CsNa=substr(?,1,40) WHERE Cs=1"),
         {over}, {}},
        {"a long text of a wide column", insert, {5, 4, QString(), QString(255, u'y')}, {}},
    };
    for (const auto &c : cases) {
        // Each case is judged by its own boxes, so those of the case before must go first.
        messages.clear();
        const int before = ReadLong(&db, QStringLiteral("Select Count(*) From SysCsTab")).value();
        EXPECT_EQ(ExecSql(&db, c.sql, c.params), c.message.isEmpty() ? 1 : 0) << c.what;
        EXPECT_EQ(messages.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.what;
        if (!c.message.isEmpty()) {
            // value(0) gives a default request if no box was shown, so a failing case is reported
            // instead of ending the run.
            EXPECT_EQ(messages.requests().value(0).icon, MsgIcon::Stop) << c.what;
            // An unchanged count shows that neither a refused insert nor the refused delete ran.
            EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From SysCsTab")), before) << c.what;
        }
    }
    // The text of exactly 40 bytes was stored whole, not cut.
    EXPECT_EQ(ReadString(&db, QStringLiteral("Select CsNa From SysCsTab Where CsN=1 And Cs=5")), wide);

    messages.clear();
    BatchInsert batch(&db, QStringLiteral("SysCsTab"), {"Cs", "CsN", "CsNa"});
    EXPECT_TRUE(batch.Add({7, 1, wide}));
    // The refusal comes from Add itself, before anything is sent. It shows no box; that is left to
    // ShowFailure, which puts up the text Refusal gives.
    EXPECT_FALSE(batch.Add({7, 2, over}));
    EXPECT_EQ(batch.Refusal(), widthMessage);
    batch.ShowFailure();
    EXPECT_EQ(messages.texts(), QStringList{widthMessage});
    // The first row was accepted but only collected, and without Finish it is not in the table.
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From SysCsTab Where Cs=7")), 0);
}

TEST_F(SqlHelpersDb, ScalarSelects)
{
    EXPECT_EQ(ReadLong(&db, QStringLiteral("SELECT max(CsN) FROM SysCsTab")), 7);
    // No row gives 0, which is a valid answer and distinct from the nullopt of a failed select.
    EXPECT_EQ(ReadLong(&db, QStringLiteral("SELECT CsN FROM SysCsTab WHERE Cs = 5")), 0);
    // 1.5, 2.25 and 3 add up to 6.75. All are exact in binary, so plain equality will do.
    EXPECT_EQ(ReadDouble(&db, QStringLiteral("SELECT sum(Amount) FROM SysCsTab")), 6.75);
    EXPECT_EQ(ReadString(&db, QStringLiteral("SELECT CsVal FROM SysCsTab WHERE CsN = 1")), QStringLiteral("x"));
    EXPECT_EQ(ReadString(&db, QStringLiteral("SELECT CsVal FROM SysCsTab WHERE CsN = 99")), QString());
    EXPECT_EQ(messages.count(), 0);

    // ReadCountString is given the select without its first word and returns the value as text. A
    // maximum over no rows is null in SQL and arrives as the empty text.
    EXPECT_EQ(ReadCountString(&db, QStringLiteral("max(CsN) From SysCsTab Where Cs=9005")), QString());
    EXPECT_EQ(ReadCountString(&db, QStringLiteral("max(CsN) From SysCsTab Where Cs=9130")), QStringLiteral("2"));
    EXPECT_EQ(ReadCountString(&db, QStringLiteral("max(CsNa) From SysCsTab Where Cs=9130")), QStringLiteral("b"));
    EXPECT_EQ(ReadCountString(&db, QStringLiteral("max(CsNa) From SysCsTab Where Cs=1234")), QString())
        << "nothing found is the empty text, never a null";
    EXPECT_EQ(messages.count(), 0);

    // A select that failed is none, never the empty result of no row.
    EXPECT_EQ(ReadLong(&db, QStringLiteral("SELECT bad syntax")), std::nullopt);
    EXPECT_EQ(ReadDouble(&db, QStringLiteral("SELECT bad syntax")), std::nullopt);
    EXPECT_EQ(ReadString(&db, QStringLiteral("SELECT bad syntax")), std::nullopt);
    EXPECT_EQ(ReadCountString(&db, QStringLiteral("max(Nothing) From SysCsTab")), std::nullopt);
    // Errors in statements are told each time, even within one action. A lost or busy database is
    // told once an action instead.
    EXPECT_EQ(messages.count(), 4) << "one box per failing reader";
}

TEST_F(SqlHelpersDb, RowCountOfUpdatesAndFailures)
{
    // Starts at -1 so that the count is seen to be written; the failing update must then set the 3
    // back to 0.
    int count = -1;
    EXPECT_EQ(ExecSqlRowCount(&db, QStringLiteral("UPDATE SysCsTab SET CsNa = 'n'"), count), 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(ExecSqlRowCount(&db, QStringLiteral("UPDATE Missing SET A = 1"), count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(messages.count(), 1);
}

TEST_F(SqlHelpersDb, CatalogueTests)
{
    // Tables and columns are found whatever the case of the name, and something absent is a plain
    // false without a box. That holds for a column of an absent table too.
    EXPECT_EQ(ReadTableExists(&db, QStringLiteral("SYSCSTAB")), true);
    EXPECT_EQ(ReadTableExists(&db, QStringLiteral("OPR")), false);
    EXPECT_EQ(ReadColumnExists(&db, QStringLiteral("SysCsTab"), QStringLiteral("csval")), true);
    EXPECT_EQ(ReadColumnExists(&db, QStringLiteral("SysCsTab"), QStringLiteral("PSD")), false);
    EXPECT_EQ(ReadColumnExists(&db, QStringLiteral("OPR"), QStringLiteral("Cs")), false);
    EXPECT_EQ(ReadDatabaseExists(&db, QStringLiteral("wxp00012024")), true);
    EXPECT_EQ(ReadDatabaseExists(&db, QStringLiteral("wxp00019999")), false);

    // The names are appended, so the two already in the list stay in front. The call for the
    // absent table adds nothing: 2 and 5 make 7.
    QStringList names{QStringLiteral("one"), QStringLiteral("two")};
    EXPECT_TRUE(GetColumnNames(&db, QStringLiteral("SysCsTab"), names));
    EXPECT_EQ(names.mid(2), (QStringList{"Cs", "CsN", "CsNa", "CsVal", "Amount"}));
    EXPECT_FALSE(GetColumnNames(&db, QStringLiteral("OPR"), names));
    EXPECT_EQ(names.size(), 7);
    EXPECT_EQ(messages.count(), 0);
}

// A catalogue that could not be read is no answer, after its one box:
// never taken for a table, column or database that is not there.
TEST_F(SqlHelpersDb, ACatalogueThatCouldNotBeReadIsNoAnswer)
{
    // Runs the question with the connection's first read failing; whether
    // it failed (SQLite lists the files of its databases without a read).
    const auto failing = [this](const std::function<void()> &ask) {
        messages.clear();
        bool failed = false;
        {
            // The failure lasts for this block only. Failed has to be asked before the block ends,
            // as the guard is gone afterwards.
            const FailedRead read(source, db.engine(), kHelpersSource, 1);
            ask();
            failed = read.Failed();
        }
        // Closes the action, so that the next question counts as a new one and tells its own
        // failure.
        EndOfAction();
        return failed;
    };
    const struct
    {
        const char *question;
        std::function<std::optional<bool>()> ask;
    } cases[] = {
        {"table", [this] { return ReadTableExists(&db, QStringLiteral("SysCsTab")); }},
        {"column", [this] { return ReadColumnExists(&db, QStringLiteral("SysCsTab"), QStringLiteral("CsVal")); }},
        {"database", [this] { return ReadDatabaseExists(&db, kHelpersSource); }},
    };
    for (const auto &c : cases) {
        std::optional<bool> answer;
        // Where the question needed no read, nothing could fail, and the ordinary answer is
        // expected.
        if (!failing([&] { answer = c.ask(); })) {
            EXPECT_EQ(answer, true) << c.question;
            continue;
        }
        EXPECT_EQ(answer, std::nullopt) << c.question;
        EXPECT_EQ(messages.count(), 1) << c.question << ": " << messages.texts().join(u'|').toStdString();
    }

    QStringList names;
    bool read = true;
    // Column names take a read on either engine, so here the failure must really have happened.
    // The flag starts as true to show that the call sets it to false.
    ASSERT_TRUE(failing([&] { read = GetColumnNames(&db, QStringLiteral("SysCsTab"), names); }));
    EXPECT_FALSE(read);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_EQ(messages.count(), 1);
}

TEST_F(SqlHelpersDb, SelectHelpersBindTheirValues)
{
    // Pasted into the statement, this text would end the literal and add a condition that is true
    // for each row. Bound as a value, it is stored and found as it stands.
    const QString quoted = QStringLiteral("it's ' OR '1'='1");
    ASSERT_EQ(ExecSql(&db, QStringLiteral("INSERT INTO SysCsTab VALUES (2, 8, ?, 'q', 4)"), {quoted}), 1);
    EXPECT_EQ(ReadLong(&db, QStringLiteral("SELECT CsN FROM SysCsTab WHERE CsNa = ?"), {quoted}), 8);
    EXPECT_EQ(ReadString(&db, QStringLiteral("SELECT CsVal FROM SysCsTab WHERE CsNa = ?"), {quoted}),
              QStringLiteral("q"));
    EXPECT_EQ(ReadDouble(&db, QStringLiteral("SELECT Amount FROM SysCsTab WHERE CsN = ?"), {2}), 2.25);
    EXPECT_EQ(ReadCountString(&db, QStringLiteral("Max(CsNa) FROM SysCsTab WHERE Cs = ?"), {1}), QStringLiteral("c"));
    // A lone quote is an ordinary value as well: it matches no row and causes no error.
    EXPECT_EQ(ReadCountString(&db, QStringLiteral("Max(CsN) FROM SysCsTab WHERE CsNa = ?"), {QStringLiteral("'")}),
              QString());
    int changed = -1;
    ASSERT_EQ(ExecSqlRowCount(&db, QStringLiteral("UPDATE SysCsTab SET CsVal = ? WHERE Cs = ?"), changed,
                              {QStringLiteral("w"), 9130}),
              1);
    // Only the two rows with Cs 9130 change; those with Cs 1 and Cs 2 are left out.
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(SqlHelpersDb, CopyMissingRowsCopiesOnlyWhatTheTargetLacks)
{
    CDatabase target;
    makeTarget(target);
    // Has the key of a source row but other contents, so an overwrite would show.
    ASSERT_EQ(ExecSql(&target, QStringLiteral("INSERT INTO SysCsTab VALUES (9130, 1, 'kept', 'k', 0)")), 1);

    const QStringList keys{QStringLiteral("Cs"), QStringLiteral("CsN")};
    // Of the two source rows with Cs 9130, the target has the key (9130, 1) already. Only (9130,
    // 2) is copied, which makes two rows.
    ASSERT_TRUE(CopyMissingRows(&target, kHelpersSource, kHelpersTarget, QStringLiteral("SysCsTab"),
                                QStringLiteral("Where Cs=?"), keys, {9130}));
    EXPECT_EQ(ReadLong(&target, QStringLiteral("SELECT count(*) FROM SysCsTab")), 2);
    EXPECT_EQ(ReadString(&target, QStringLiteral("SELECT CsNa FROM SysCsTab WHERE CsN = 1")), QStringLiteral("kept"));
    ASSERT_TRUE(CopyMissingRows(&target, kHelpersSource, kHelpersTarget, QStringLiteral("SysCsTab"),
                                QStringLiteral("Where Cs=?"), keys, {9130}));
    EXPECT_EQ(ReadLong(&target, QStringLiteral("SELECT count(*) FROM SysCsTab")), 2) << "a second run copies nothing";

    // Without a condition the whole source is considered, and only (1, 7) is still lacking.
    ASSERT_TRUE(CopyMissingRows(&target, kHelpersSource, kHelpersTarget, QStringLiteral("SysCsTab"),
                                QString(), keys));
    EXPECT_EQ(ReadLong(&target, QStringLiteral("SELECT count(*) FROM SysCsTab")), 3);
    // Without keys a row is lacking unless one equal in every column is
    // there, nulls included; so a second run copies nothing either.
    ASSERT_EQ(ExecSql(&db, QStringLiteral("UPDATE SysCsTab SET CsNa = NULL WHERE CsN = 2")), 1);
    // Compared in full, the source's row 1 differs from the kept one, and its row 2 now has a null
    // name where the target has b. Both are added to the three rows there, and (1, 7) is equal and
    // is not. The second run stays at 5 only if a null counts as equal to a null.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(CopyMissingRows(&target, kHelpersSource, kHelpersTarget, QStringLiteral("SysCsTab"),
                                    QString(), {}));
        EXPECT_EQ(ReadLong(&target, QStringLiteral("SELECT count(*) FROM SysCsTab")), 5) << run;
    }

    // A table the databases lack is refused with false and no box.
    EXPECT_FALSE(CopyMissingRows(&target, kHelpersSource, kHelpersTarget, QStringLiteral("OPR"), QString(), keys));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(SqlHelpersDb, CopyMissingRowsTakesEachValueIntoItsOwnColumn)
{
    CDatabase target;
    // The same columns in reverse order. A copy by position would put amounts into Cs and numbers
    // into texts.
    makeTarget(target, QStringLiteral("Amount numeric(14,2), CsVal varchar(255), CsNa varchar(40), CsN int, Cs int"));
    // The condition may name the source table by the alias T1.
    ASSERT_TRUE(CopyMissingRows(&target, kHelpersSource, kHelpersTarget, QStringLiteral("SysCsTab"),
                                QStringLiteral("Where T1.Cs=9130"), {QStringLiteral("Cs"), QStringLiteral("CsN")}));
    EXPECT_EQ(ReadString(&target, QStringLiteral("SELECT CsNa || CsVal FROM SysCsTab WHERE CsN = 2")),
              QStringLiteral("by"));
    EXPECT_EQ(ReadDouble(&target, QStringLiteral("SELECT Amount FROM SysCsTab WHERE CsN = 2")), 2.25);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(SqlHelpersDb, CopyTableMakesTheTargetACopyOrDoesNothing)
{
    CDatabase target;
    makeTarget(target);
    // Shares its key with a source row but not its contents. CopyTable must replace it, where
    // CopyMissingRows would keep it.
    ASSERT_EQ(ExecSql(&target, QStringLiteral("INSERT INTO SysCsTab VALUES (9130, 1, 'old', 'o', 0)")), 1);
    // The second run meets a target that is a copy already and must leave 3 rows, not 6.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(
            CopyTable(&db, QStringLiteral("wxp00012024"), QStringLiteral("wxp00012025"), QStringLiteral("SysCsTab")));
        EXPECT_EQ(ReadLong(&target, QStringLiteral("SELECT count(*) FROM SysCsTab")), 3) << run;
        EXPECT_EQ(ReadLong(&target, QStringLiteral("SELECT count(*) FROM SysCsTab WHERE CsNa = 'old'")), 0);
    }
    EXPECT_FALSE(CopyTable(&db, QStringLiteral("wxp00012024"), QStringLiteral("wxp00012025"), QStringLiteral("OPR")));
    EXPECT_EQ(messages.count(), 0) << "a table the database lacks is refused without running anything";
}

// The box of a failing statement gives the engine's reason below it.
TEST_F(SqlHelpersDb, TheStatementBoxGivesTheEnginesReason)
{
    const QString sql = QStringLiteral("UPDATE SysCsTab SET Nothing = 1");
    EXPECT_EQ(ExecSql(&db, sql), 0);
    // Read straight after the failure, before another statement on this connection can replace it.
    const QString reason = db.engine()->lastError();
    // PostgreSQL folds unquoted names to lower case while SQLite reports them as written, so the
    // case is ignored.
    EXPECT_TRUE(reason.contains(QLatin1String("nothing"), Qt::CaseInsensitive)) << reason.toStdString();
    EXPECT_EQ(messages.texts(), QStringList{kErrorPrefix + sql + QStringLiteral("\n\n错误原因：") + reason});
}

// A batch's box names the statement of it that failed; those after it do
// not run.
TEST_F(SqlHelpersDb, TheBatchBoxNamesTheStatementThatFailed)
{
    // Second of three statements. The box shows its text with the question marks, not with the
    // bound values.
    const BoundSql failing(QStringLiteral("UPDATE SysCsTab SET Nothing = ? WHERE Cs = ?"), {1, 9130});
    EXPECT_EQ(ExecSqlBatch(&db, {BoundSql(QStringLiteral("DELETE FROM SysCsTab WHERE Cs = ?"), {9130}), failing,
                                 BoundSql(QStringLiteral("INSERT INTO SysCsTab VALUES (9131, 0, 'n', 'v', 0)"))}),
              0);
    const QString reason = db.engine()->lastError();
    EXPECT_EQ(messages.texts(), QStringList{kErrorPrefix + failing.text + QStringLiteral("\n\n错误原因：") + reason});
    // Row 9131 would come from the third statement, which must not have run.
    EXPECT_EQ(ReadLong(&db, QStringLiteral("SELECT count(*) FROM SysCsTab WHERE Cs = 9131")), 0);
}

// A writer that cannot begin its transaction (SQLite: another connection
// writes the file, and lets it go right after the wait gave up; PostgreSQL:
// the server ended the session) says so once and writes nothing, though it
// neither checks its lock nor stops at a failure.
TEST_F(SqlHelpersDb, AWriterWhoseTransactionCannotBeginWritesNothingAndSaysWhyOnce)
{
    // Creating the outage only prepares it; the database is cut off from Start on.
    DatabaseOutage outage(source, db.engine(), kHelpersSource);
    outage.Start();
    {
        // The block ends the transaction before EndOfAction closes the action, so everything in it
        // counts as one action.
        ScopedTransaction transaction(&db);
        EXPECT_FALSE(transaction.LockTables({QStringLiteral("SysCsTab")}));
        EXPECT_FALSE(transaction.LockRows(QStringLiteral("SysCsTab 9130")));
        EXPECT_EQ(ExecSql(&db, QStringLiteral("DELETE FROM SysCsTab WHERE Cs = 9130")), 0);
        EXPECT_EQ(ReadLong(&db, QStringLiteral("SELECT count(*) FROM SysCsTab")), std::nullopt) << "refused too";
        EXPECT_EQ(ExecSql(&db, QStringLiteral("INSERT INTO SysCsTab VALUES (9130, 3, 'c', 'w', 1)")), 0);
        // Finish reports failure although it is asked to commit, as there is no transaction to
        // commit.
        EXPECT_FALSE(transaction.Finish(true));
    }
    // Six calls failed, yet the operator sees a single notice.
    EXPECT_EQ(messages.texts(), QStringList{DatabaseOutage::Notice()});

    EndOfAction();
    // Two rows means that neither statement ran: the delete alone would leave none, the insert
    // alone three, and both together one.
    EXPECT_EQ(ReadLong(&db, QStringLiteral("SELECT count(*) FROM SysCsTab WHERE Cs = 9130")), 2);
    ScopedTransaction next(&db);
    // Finish takes the result of the write, so the delete is kept only if it succeeded. The row
    // with Cs 1 remains.
    EXPECT_TRUE(next.Finish(ExecSql(&db, QStringLiteral("DELETE FROM SysCsTab WHERE Cs = 9130"))));
    EXPECT_EQ(ReadLong(&db, QStringLiteral("SELECT count(*) FROM SysCsTab")), 1);
    EXPECT_EQ(messages.count(), 1);
}

// Gives every wait for another workstation up at once, counting them.
class GivingUpWait : public SqlLockWait
{
public:
    GivingUpWait() { SqlLockWait::install(this); }
    ~GivingUpWait() override { SqlLockWait::install(nullptr); }
    // Returning false ends the wait; the statement that was waiting then fails as busy.
    bool waiting(std::chrono::milliseconds) override
    {
        ++givenUp;
        return false;
    }
    void over() override {}

    int givenUp = 0;
};

// Another workstation holds the rows an action writes (SQLite: the file):
// the action's writes say once, in the operator's words, that the database
// is busy, however many of them met the wait, and write nothing; the next
// action writes.
TEST_F(SqlHelpersDb, ABusyDatabaseIsToldOnceAnActionInTheOperatorsWords)
{
    const QString busy = QStringLiteral("数据库正被其他工作站使用，请稍后再试！");
    auto workstation = source.connect(kHelpersSource);
    ASSERT_TRUE(workstation->begin());
    // Sets each name to itself: no data changes, but the open transaction now holds the rows.
    ASSERT_TRUE(workstation->exec(QStringLiteral("UPDATE SysCsTab SET CsNa = CsNa")));
    GivingUpWait wait;
    // Starts the action afresh, so that the two deletes and the failure notice below share one.
    EndOfAction();
    EXPECT_EQ(ExecSql(&db, QStringLiteral("DELETE FROM SysCsTab WHERE CsN = ?"), {1}), 0);
    EXPECT_EQ(ExecSql(&db, QStringLiteral("DELETE FROM SysCsTab WHERE CsN = ?"), {2}), 0);
    // Shows nothing here, because the action has already told the operator that the database is
    // busy.
    ActionNotice::ShowWorkFailure(QStringLiteral("保存失败！"));
    EXPECT_EQ(messages.texts(), QStringList{busy});
    // The second delete is refused without a wait of its own, so an action with many writes does
    // not keep the operator waiting for each.
    EXPECT_EQ(wait.givenUp, 1) << "the action waits once";

    // Lets the rows go, so that the count can be read and the next action can write.
    ASSERT_TRUE(workstation->rollback());
    EXPECT_EQ(ReadLong(&db, QStringLiteral("SELECT count(*) FROM SysCsTab")), 3);
    EndOfAction();
    EXPECT_EQ(ExecSql(&db, QStringLiteral("DELETE FROM SysCsTab WHERE CsN = ?"), {1}), 1);
    EXPECT_EQ(messages.texts(), QStringList{busy});
}

// On a server of its own, which the test stops.
class SqlHelpersServerDb : public SqlHelpersDb, public testing::WithParamInterface<DatabaseOutage::Kind>
{
protected:
    SqlHelpersServerDb() : SqlHelpersDb(TestDataSource::Engine::OwnServer) {}
};

// The server ended or stopped before an action: its selects and writes tell
// the loss once, in the operator's words (never the statement box, never the
// driver's text), and the job's own word of its failure is not added; the
// next action says so again while the server is away, and reads and writes
// once it is back.
TEST_P(SqlHelpersServerDb, ALostServerIsToldOnceAnActionInTheOperatorsWords)
{
    if (!TestDataSource::usesPostgres())
        GTEST_SKIP() << "an embedded database has no server to lose";
    const QString count = QStringLiteral("SELECT count(*) FROM SysCsTab WHERE Cs = ?");
    // The statements and the job's own notice of one action. It does not close the action itself,
    // so a caller running it twice must call EndOfAction in between.
    const auto action = [&] {
        messages.clear();
        EXPECT_EQ(ReadLong(&db, count, {9130}), std::nullopt);
        EXPECT_EQ(ReadString(&db, QStringLiteral("SELECT CsNa FROM SysCsTab WHERE CsN = 1")), std::nullopt);
        EXPECT_EQ(ExecSql(&db, QStringLiteral("DELETE FROM SysCsTab WHERE Cs = ?"), {9130}), 0);
        ActionNotice::ShowWorkFailure(QStringLiteral("保存失败！"));
        EXPECT_EQ(messages.texts(), QStringList{DatabaseOutage::Notice()})
            << messages.texts().join(u'|').toStdString();
    };
    // When only the session was ended, the server still runs and a second action could succeed.
    // The notice is therefore expected again only where the server was stopped.
    const bool stopped = GetParam() != DatabaseOutage::Kind::EndSession;
    {
        // The outage lasts until the end of this block; the checks after it need the server back.
        DatabaseOutage outage(source, db.engine(), kHelpersSource, GetParam());
        outage.Start();
        action();
        if (stopped) {
            EndOfAction();
            action();
        }
    }
    EndOfAction();
    messages.clear();
    // Both rows are still there, so the deletes tried during the outage left no trace.
    EXPECT_EQ(ReadLong(&db, count, {9130}), 2);
    EXPECT_EQ(ExecSql(&db, QStringLiteral("DELETE FROM SysCsTab WHERE Cs = ?"), {9130}), 1);
    EXPECT_EQ(ReadLong(&db, count, {9130}), 0);
    // No loss was told in this action, so the job's own notice is shown this time.
    ActionNotice::ShowWorkFailure(QStringLiteral("保存失败！"));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("保存失败！")}) << "nothing told before in the action";
}

// Runs the test once for each kind of outage, with the kind in the name of the test.
INSTANTIATE_TEST_SUITE_P(EveryKind, SqlHelpersServerDb, testing::ValuesIn(DatabaseOutage::Kinds()), OutageKindName);

TEST_F(SqlHelpersDb, TransactionsThroughTheConnection)
{
    // ExecSql runs on the connection's own transaction, so the rollback brings back all three
    // rows.
    ASSERT_TRUE(db.BeginTrans());
    ASSERT_EQ(ExecSql(&db, QStringLiteral("DELETE FROM SysCsTab")), 1);
    ASSERT_TRUE(db.Rollback());
    EXPECT_EQ(ReadLong(&db, QStringLiteral("SELECT count(*) FROM SysCsTab")), 3);
}

TEST(SqlHelpers, LocalFileRecordsetBindsByNameAndShowsNothing)
{
    MessageRecorder messages;
    // Declared before the database, so the file is closed before its directory is removed.
    QTemporaryDir dir;
    CDaoDatabase dao;
    ASSERT_TRUE(dao.Open(dir.filePath(QStringLiteral("Wexdol.PST"))));
    ASSERT_TRUE(dao.Execute(QStringLiteral("CREATE TABLE SYSCSTAB (Cs int, CsN int, CsNa varchar(40), CsVal varchar(255))")));
    ASSERT_TRUE(dao.Execute(QStringLiteral("INSERT INTO SYSCSTAB VALUES (1202, 0, '数据源名', 'MQIS  ')")));

    // One integer, no doubles and two texts. The names must be set before Open, which looks the
    // columns up by them.
    TQ_Dbset set(1, 0, 2, &dao);
    set.m_lNames = {QStringLiteral("CsN")};
    set.m_strNames = {QStringLiteral("CsVal"), QStringLiteral("CsNa")};
    // Selects the texts in the other order than m_strNames lists them, so binding by position
    // would swap them. The blanks after MQIS are trimmed.
    ASSERT_TRUE(set.Open(QStringLiteral("SELECT CsNa, CsVal, CsN FROM SYSCSTAB WHERE Cs = 1202")));
    EXPECT_EQ(set.m_lValues[0], 0);
    EXPECT_EQ(set.m_strValues, (QStringList{"MQIS", "数据源名"}));

    EXPECT_EQ(DaoSelectString(&dao, QStringLiteral("SELECT rtrim(CsVal) FROM SYSCSTAB WHERE Cs = 1202")), QStringLiteral("MQIS"));
    // Of several columns only the first is returned, as text even when it is a number. No row
    // gives the empty text.
    EXPECT_EQ(DaoSelectString(&dao, QStringLiteral("SELECT CsN, CsNa, rtrim(CsVal) FROM SYSCSTAB")), QStringLiteral("0"))
        << "Expr1000 is the first column";
    EXPECT_EQ(DaoSelectString(&dao, QStringLiteral("SELECT CsVal FROM SYSCSTAB WHERE Cs = 1")), QString());

    // Open fails when one of the names is not among the selected columns, even though the
    // statement is valid.
    set.m_strNames = {QStringLiteral("Missing"), QStringLiteral("CsNa")};
    EXPECT_FALSE(set.Open(QStringLiteral("SELECT CsNa, CsVal, CsN FROM SYSCSTAB")));
    EXPECT_FALSE(dao.Execute(QStringLiteral("SELECT FROM")));
    EXPECT_FALSE(dao.GetLastError().isEmpty());
    EXPECT_EQ(messages.count(), 0) << "errors of the local file reach the caller, not the user";
}

TEST(SqlLiteral, LikePatterns)
{
    // The wildcards and the escape character itself each get an exclamation mark in front; the
    // backslash stays as it is.
    EXPECT_EQ(SqlLikeEscape(QStringLiteral("a\\1_%!")), QStringLiteral("a\\1!_!%!!"));
    // Gives only the condition, with the pattern left to be bound. Its ESCAPE must name the
    // character SqlLikeEscape puts in, or escaped wildcards would not match literally. Naming it
    // also keeps PostgreSQL from treating the backslash as its default escape.
    EXPECT_EQ(SqlLikeParameter(QStringLiteral("KNO")), QStringLiteral("KNO LIKE ? ESCAPE '!'"));
}

} // namespace
