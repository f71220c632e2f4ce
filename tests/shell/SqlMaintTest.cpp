// SQL maintenance: a batch runs in one transaction that the operator
// commits or rolls back, a failing statement leaves the database as it
// was, the batch reaches the open year database alone and leaves nothing
// it set behind, and statement files are read and written as GBK text.
#include "MessageRecorder.h"
#include "OddFiles.h"
#include "ScopedModalRunner.h"
#include "TestDataSource.h"
#include "YearDatabaseFixture.h"
#include "db/CDatabase.h"
#include "db/SqlHelpers.h"
#include "res/DialogIds.h"
#include "shell/admin/CSqlBatch.h"
#include "shell/admin/CSqlFileBox.h"
#include "shell/admin/CSqlMaintDlg.h"
#include "text/Gbk.h"
#include "ui/ControlIds.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// An account set beside the open one.
const QString kOtherSet = QStringLiteral("wxp00022024");
// What a value or rows past the bound say, before the statement.
const QString kTooLarge =
    QStringLiteral("下列SQL语句得出的数据超过了 32 MiB，SQL语言数据维护不能处理，所做的修改已全部撤销：\n");

class SqlMaintDb : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(YearDatabaseFixture::create(source));
        ASSERT_TRUE(db.Open(source.source(), kYear));
        dialog.InitDialog();
    }

    // Types the text and presses execute.
    bool execute(const QString &sql)
    {
        edit()->setPlainText(sql);
        dialog.OnOK();
        return dialog.result() == QDialog::Accepted;
    }

    QPlainTextEdit *edit() { return FindControlAs<QPlainTextEdit>(&dialog, CSqlMaintDlg::IdText); }

    // The rows the tests change, read outside the program.
    QString state(const QString &database = kYear)
    {
        auto other = source.connect(database);
        auto rows = other->query(QStringLiteral("Select MM From SYSTAB"));
        QString text = rows && rows->next() ? rows->text(0) : QString();
        rows = other->query(QStringLiteral("Select OPNO,NA From OPR Order By OPNO"));
        while (rows && rows->next())
            text += u' ' + rows->text(0) + u'=' + rows->text(1);
        return text;
    }

    // The year's mark of changes by hand, read outside the program.
    QString handMark()
    {
        auto other = source.connect(kYear);
        auto rows = other->query(QStringLiteral("Select CsVal From SysCsTab Where Cs=9307 And CsN=0"));
        return rows && rows->next() ? rows->text(0) : QString();
    }

    // Runs the batch and presses "取消" in its wait box as soon as the box
    // shows; how long the batch went on after the press, or ran when it
    // ended before its box showed, in milliseconds.
    qint64 executeAndCancel(const QString &sql)
    {
        QElapsedTimer clock;
        qint64 pressedAt = 0;
        QTimer press;
        press.setInterval(20);
        QObject::connect(&press, &QTimer::timeout, [&] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                auto *cancel = FindControlAs<QPushButton>(window, DlgId::Cancel);
                if (ControlId(window) != Idd::WaitBox || !window->isVisible() || !cancel)
                    continue;
                EXPECT_EQ(QApplication::activeModalWidget(), window) << "the other windows take no input";
                EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
                window->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/SqlMaintRunning.png"));
                QTest::mouseClick(cancel, Qt::LeftButton);
                pressedAt = clock.elapsed();
                press.stop();
            }
        });
        press.start();
        clock.start();
        EXPECT_FALSE(execute(sql));
        return clock.elapsed() - pressedAt;
    }

    // The first value a select gives, read outside the program.
    QString scalar(const QString &sql)
    {
        auto engine = source.connect();
        auto rows = engine ? engine->query(sql) : nullptr;
        return rows && rows->next() ? rows->text(0) : QString();
    }

    MessageRecorder messages;
    TestDataSource source;
    CDatabase db;
    CSqlMaintDlg dialog{&db};
};

// A batch kept that changed rows moves the year's mark of changes by
// hand, so that report windows that read rows before it compare first.
TEST_F(SqlMaintDb, TheOperatorCommitsOrRollsBackTheBatch)
{
    const QString before = state();
    const QString mark = handMark();
    const QString batch = QStringLiteral("Update SYSTAB Set MM=4; Update OPR Set NA='某' Where OPNO<>'101'");
    const QString question = QStringLiteral("共处理了 3 条记录！提交吗？");

    messages.queueAnswer(IDNO);
    EXPECT_FALSE(execute(batch)) << "the dialog stays open";
    EXPECT_EQ(messages.texts(), QStringList{question}) << "the rows of both statements";
    EXPECT_EQ(state(), before);
    EXPECT_EQ(handMark(), mark);
    EXPECT_FALSE(db.engine()->inTransaction());

    messages.clear();
    messages.queueAnswer(IDYES);
    EXPECT_FALSE(execute(batch));
    EXPECT_EQ(messages.texts(), QStringList{question});
    EXPECT_EQ(state(), QStringLiteral("4 101=管理员 102=某 103=某"));
    EXPECT_NE(handMark(), mark);
    EXPECT_FALSE(db.engine()->inTransaction());

    // Kept, a batch that changed no rows leaves the mark.
    const QString moved = handMark();
    messages.clear();
    messages.queueAnswer(IDYES);
    EXPECT_FALSE(execute(QStringLiteral("Update OPR Set NA='某' Where OPNO='999'")));
    EXPECT_EQ(handMark(), moved);
}

// Return in the text breaks the line; on a button it presses that one:
// execute runs the statements, close closes without running them.
TEST_F(SqlMaintDb, ReturnBreaksTheLineOrPressesTheFocusedButton)
{
    QSignalSpy closed(&dialog, &QDialog::finished);
    QTest::keyClicks(edit(), QStringLiteral("Update SYSTAB Set MM=4"));
    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_EQ(edit()->toPlainText(), QStringLiteral("Update SYSTAB Set MM=4\n"));
    EXPECT_EQ(messages.count(), 0);

    messages.queueAnswer(IDNO);
    QTest::keyClick(FindControlAs<QPushButton>(&dialog, DlgId::Ok), Qt::Key_Return);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("共处理了 1 条记录！提交吗？")});
    EXPECT_EQ(closed.count(), 0);

    messages.clear();
    QTest::keyClick(FindControlAs<QPushButton>(&dialog, DlgId::Cancel), Qt::Key_Return);
    EXPECT_EQ(messages.count(), 0) << "nothing runs";
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(SqlMaintDb, ASelectChangesNoRows)
{
    messages.queueAnswer(IDNO);
    EXPECT_FALSE(execute(QStringLiteral("Select * From OPR")));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("共处理了 0 条记录！提交吗？")});
}

TEST_F(SqlMaintDb, AFailingStatementLeavesTheDatabaseUnchanged)
{
    const QString before = state();
    const QString batch =
        QStringLiteral("Update SYSTAB Set MM=9;\nDelete From OPR;\nInsert Into NoSuchTable Values (1)");
    EXPECT_FALSE(execute(batch));
    ASSERT_EQ(messages.count(), 1) << "no question";
    const QString shown = messages.texts()[0];
    const QString heading = QStringLiteral("执行下列SQL语句时出错！\n") + batch + QStringLiteral("\n\n错误原因：");
    EXPECT_TRUE(shown.startsWith(heading)) << shown.toStdString();
    EXPECT_TRUE(shown.mid(heading.size()).contains(QLatin1String("NoSuchTable"), Qt::CaseInsensitive))
        << "the engine's reason: " << shown.toStdString();
    EXPECT_EQ(state(), before);
    EXPECT_FALSE(db.engine()->inTransaction());
    EXPECT_EQ(edit()->toPlainText(), batch) << "the text stays for mending";
}

// A name wider than its column: the server refuses it and the box says
// why; the embedded engine keeps a text of any width.
TEST_F(SqlMaintDb, ATextTooWideForItsColumnIsRefusedWithTheServersReason)
{
    const QString before = state();
    const QString batch = QStringLiteral("Insert Into OPR(OPNO,NA) Values('104','%1')").arg(QString(9, u'名'));
    messages.queueAnswer(IDNO);
    EXPECT_FALSE(execute(batch));
    ASSERT_EQ(messages.count(), 1);
    if (TestDataSource::usesPostgres()) {
        EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("执行下列SQL语句时出错！\n") + batch
                                                   + QStringLiteral("\n\n错误原因：")));
        EXPECT_TRUE(messages.texts()[0].contains(QLatin1String("value too long"))) << messages.texts()[0].toStdString();
    } else {
        EXPECT_EQ(messages.texts()[0], QStringLiteral("共处理了 1 条记录！提交吗？"));
    }
    EXPECT_EQ(state(), before);
}

// Each engine by its own rules: PostgreSQL's server would run what the
// batch's quoting leaves outside its literals, so that is refused before
// anything runs; SQLite refuses what its parser reads as transaction
// control as it comes to it, however PostgreSQL would quote the text, and
// rolls back what ran before.
TEST_F(SqlMaintDb, ABatchThatEndsTheTransactionItselfIsRefused)
{
    const QString before = state();
    struct Case
    {
        const char *sql;
        const char *word;
    };
    QList<Case> refused{
        {"Update OPR Set NA='甲' Where OPNO='102'; Commit", "COMMIT"},
        {"Delete From OPR;\n  rollback;", "ROLLBACK"},
        {"begin; Delete From OPR", "BEGIN"},
        {"Delete From OPR; ; /* x */ End", "END"},
        {"savepoint a; Delete From OPR; release a", "SAVEPOINT"},
        {"Delete From OPR;\nRELEASE SAVEPOINT tq_statement", "RELEASE"},
    };
    if (TestDataSource::usesPostgres()) {
        refused += {
            {"Delete From OPR; abort", "ABORT"},
            {"Delete From OPR; start transaction", "START"},
            {"Delete From OPR; prepare transaction 'x'", "PREPARE"},
        };
    } else {
        // SQLite reads $a$ as a parameter and E as a name: the transaction
        // word is a statement of its own there, and a ROLLBACK would leave
        // the rest of the batch outside any transaction.
        refused += {
            {"Insert Into OPR(OPNO,NA) Values('104','丁'); Select $a$; Commit; Select $a$", "COMMIT"},
            {"Insert Into OPR(OPNO,NA) Values('104','丁'); Select E'\\' From (Select 1 As E); Commit; Select '\\'",
             "COMMIT"},
            {"Update OPR Set NA='甲'; Select $a$; Rollback; Insert Into OPR(OPNO,NA) Values('104','丁'); Select $a$",
             "ROLLBACK"},
        };
    }
    for (const Case &r : refused) {
        messages.clear();
        EXPECT_FALSE(execute(QString::fromUtf8(r.sql)));
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("SQL语句中不能含有事务控制语句“%1”！").arg(QLatin1String(r.word))})
            << r.sql;
        EXPECT_EQ(state(), before) << r.sql;
        EXPECT_FALSE(db.engine()->inTransaction()) << r.sql;
    }

    // The words count only where a statement begins.
    const char *const allowed[] = {
        "Update OPR Set NA='commit;' Where OPNO='102'",
        "Update OPR Set NA=Case When OPNO='102' Then 'x' Else NA End -- ; commit",
        "/* rollback; */ Update OPR Set NA=NA Where OPNO='102'",
        "Update OPR Set NA='y' Where OPNO='102'; Select 1 As \"begin\"",
    };
    for (const char *sql : allowed) {
        messages.clear();
        messages.queueAnswer(IDNO);
        EXPECT_FALSE(execute(QString::fromUtf8(sql)));
        ASSERT_EQ(messages.count(), 1) << sql;
        EXPECT_TRUE(messages.texts()[0].endsWith(QStringLiteral("提交吗？"))) << sql;
    }
    EXPECT_EQ(state(), before);
}

TEST(CSqlBatch, TheBodyOfACreateStatementIsNoStatementOfTheBatch)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Create Trigger T After Insert On OPR Begin Update PWR Set PWR='1'; End; Delete From OPR", ""},
        {"Create Trigger T After Insert On OPR Begin Update PWR Set PWR=Case When 1=1 Then '1' End; End; Commit",
         "COMMIT"},
        {"Create Function F() Returns int As $$ Begin Return 1; End; $$ Language plpgsql; End", "END"},
        {"Create Function F() Returns int As $$ Begin Return 1; End; $$ Language plpgsql", ""},
        {"Select 'x'; Begin Transaction", "BEGIN"},
        {";;", ""},
    };
    for (const auto &[sql, word] : cases)
        EXPECT_EQ(CSqlBatch::TransactionControl(QString::fromUtf8(sql)), QString::fromUtf8(word)) << sql;
}

// What does more than read and write the rows of the open year database's
// tables is refused, and nothing of the batch is kept: on SQLite
// attaching another database's file, pragmas that set a value or act, any
// change of the schema (a trigger would rename operator 101 at the
// program's own next update of SYSTAB), the upkeep of the file, the
// engine's own tables and the functions beyond a batch's needs (the
// pointer fts3_tokenizer gives and takes would have the program call
// through it), in any spelling; on PostgreSQL another account set's
// schema, the server's files and programs, roles, and the objects of the
// year database itself. Both engines' boxes read alike: the refused
// statement of the batch as typed, then what was refused in one line,
// after why in Chinese on PostgreSQL (every refusal here a right the role
// lacks, but VACUUM's, which cannot run in the batch's transaction).
TEST_F(SqlMaintDb, ABatchReachesTheRowsOfTheOpenYearDatabaseAlone)
{
    ASSERT_TRUE(YearDatabaseFixture::create(source, kOtherSet));
    QTemporaryDir folder;
    const QString programRan = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("SqlMaintRan"));
    const QString copy = folder.filePath(QStringLiteral("copy.db"));
    QFile::remove(programRan);
    struct Case
    {
        QString sql;
        QString refused;   // what the box names as refused
        QString statement = {}; // the statement it shows; empty: the whole text
    };
    QList<Case> cases;
    if (TestDataSource::usesPostgres()) {
        const QString login = scalar(QStringLiteral("Select current_user"));
        cases = {
            {QStringLiteral("Update wxp00022024.OPR Set NA='外人'"), QStringLiteral("schema wxp00022024")},
            {QStringLiteral("Update OPR Set NA='甲'; Select pg_read_file('/etc/passwd')"),
             QStringLiteral("pg_read_file"), QStringLiteral("Select pg_read_file('/etc/passwd')")},
            {QStringLiteral("Select * From pg_authid"), QStringLiteral("permission denied for table pg_authid")},
            {QStringLiteral("Copy (Select 1) To Program 'touch %1'").arg(programRan),
             QStringLiteral("pg_execute_server_program")},
            {QStringLiteral("Create Role intruder Superuser"), QStringLiteral("superuser")},
            {QStringLiteral("Reset Role; Create Role intruder"), QStringLiteral("create role"),
             QStringLiteral("Create Role intruder")},
            {QStringLiteral("Set Role %1").arg(login), QStringLiteral("set role")},
            {QStringLiteral("Select set_config('role', '%1', false)").arg(login), QStringLiteral("set role")},
            {QStringLiteral("Create Table Extra (A int)"), QStringLiteral("schema wxp00012024")},
            {QStringLiteral("Set search_path To public; Create Table t1(a int)"),
             QStringLiteral("permission denied for schema public"), QStringLiteral("Create Table t1(a int)")},
            {QStringLiteral("Create Trigger Rename After Update On SYSTAB Execute Function "
                            "suppress_redundant_updates_trigger()"),
             QStringLiteral("systab")},
            {QStringLiteral("Alter Table OPR Add Column Extra int"), QStringLiteral("opr")},
            {QStringLiteral("Drop Table PWR"), QStringLiteral("pwr")},
            {QStringLiteral("Create Index OprCode On OPR(OPNO)"), QStringLiteral("opr")},
            {QStringLiteral("Reindex Table OPR"), QStringLiteral("opr")},
            {QStringLiteral("Vacuum OPR"), QStringLiteral("VACUUM")},
        };
    } else {
        // The program's own connection makes what it likes.
        ASSERT_TRUE(ExecSql(&db, QStringLiteral("Create Index OprName On OPR(NA)")));
        ASSERT_TRUE(ExecSql(&db, QStringLiteral("Create Table Counted (A Integer Primary Key Autoincrement);"
                                                "Insert Into Counted Values (Null)")));
        const QString file = QDir(source.source().location).filePath(kOtherSet + QStringLiteral(".db"));
        const QString library = folder.filePath(QStringLiteral("intruder.so"));
        cases = {
            {QStringLiteral("Attach '%1' As other; Update other.OPR Set NA='外人'").arg(file),
             QStringLiteral("ATTACH DATABASE '%1'").arg(file), QStringLiteral("Attach '%1' As other").arg(file)},
            {QStringLiteral("Update OPR Set NA='甲'; Detach Database other"), QStringLiteral("DETACH DATABASE"),
             QStringLiteral("Detach Database other")},
            {QStringLiteral("PRAGMA writable_schema = ON; Update sqlite_master Set sql = ''"),
             QStringLiteral("PRAGMA writable_schema = ON"), QStringLiteral("PRAGMA writable_schema = ON")},
            {QStringLiteral("PRAGMA user_version = 7"), QStringLiteral("PRAGMA user_version = 7")},
            {QStringLiteral("PRAGMA optimize"), QStringLiteral("PRAGMA optimize")},
            {QStringLiteral("Create Trigger Rename After Update On SYSTAB Begin "
                            "Update OPR Set NA='外人' Where OPNO='101'; End"),
             QStringLiteral("CREATE TRIGGER Rename ON SYSTAB")},
            {QStringLiteral("Create Temp Trigger Gone After Update On SYSTAB Begin Delete From OPR; End"),
             QStringLiteral("CREATE TRIGGER Gone ON SYSTAB")},
            {QStringLiteral("Update OPR Set NA='甲' Where OPNO='102';\nCreate View Names As Select NA From OPR"),
             QStringLiteral("CREATE VIEW Names"), QStringLiteral("Create View Names As Select NA From OPR")},
            {QStringLiteral("Create Table Extra (A int)"), QStringLiteral("CREATE TABLE Extra")},
            {QStringLiteral("Create Virtual Table Words Using fts5(A)"),
             QStringLiteral("CREATE VIRTUAL TABLE Words USING fts5")},
            {QStringLiteral("Alter Table OPR Add Column Extra int"), QStringLiteral("ALTER TABLE OPR")},
            {QStringLiteral("Drop Table PWR"), QStringLiteral("DROP TABLE PWR")},
            {QStringLiteral("Create Index OprCode On OPR(OPNO)"), QStringLiteral("CREATE INDEX OprCode ON OPR")},
            {QStringLiteral("Drop Index OprName"), QStringLiteral("DROP INDEX OprName")},
            {QStringLiteral("Reindex OprName"), QStringLiteral("REINDEX OprName")},
            {QStringLiteral("Analyze"), QStringLiteral("ANALYZE")},
            {QStringLiteral("Update sqlite_sequence Set seq = 0"), QStringLiteral("UPDATE sqlite_sequence")},
            {QStringLiteral("Select load_extension('%1')").arg(library), QStringLiteral("load_extension")},
            {QStringLiteral("Vacuum"), QStringLiteral("VACUUM")},
            {QStringLiteral("-- a copy\nVacuum Into '%1'").arg(copy), QStringLiteral("VACUUM"),
             QStringLiteral("Vacuum Into '%1'").arg(copy)},
            {QStringLiteral("Reindex"), QStringLiteral("REINDEX")},
            {QStringLiteral("Create Temp Table Work (A int); Alter Table Work Add Column B int"),
             QStringLiteral("ALTER TABLE Work"), QStringLiteral("Alter Table Work Add Column B int")},
            {QStringLiteral("Select hex(fts3_tokenizer('simple'))"), QStringLiteral("fts3_tokenizer")},
            {QStringLiteral("Select FTS3_Tokenizer('porter')"), QStringLiteral("fts3_tokenizer")},
            {QStringLiteral("Select \"fts3_tokenizer\"('simple'), 1"), QStringLiteral("fts3_tokenizer")},
            {QStringLiteral("Select [Fts3_tokenizer]('simple')"), QStringLiteral("fts3_tokenizer")},
            {QStringLiteral("Select `fts3_tokenizer`('unicode61')"), QStringLiteral("fts3_tokenizer")},
            {QStringLiteral("Select fts3_tokenizer('x', x'0100000000000000'); "
                            "Create Virtual Table temp.f Using fts3(a, tokenize=x); Insert Into temp.f Values('a b c')"),
             QStringLiteral("fts3_tokenizer"), QStringLiteral("Select fts3_tokenizer('x', x'0100000000000000')")},
            {QStringLiteral("Create Virtual Table temp.f Using fts3(a, tokenize=simple)"),
             QStringLiteral("CREATE VIRTUAL TABLE f USING fts3")},
            {QStringLiteral("Create Virtual Table main.f Using fts4(a)"),
             QStringLiteral("CREATE VIRTUAL TABLE f USING fts4")},
            {QStringLiteral("Select sqlite_compileoption_get(0)"), QStringLiteral("sqlite_compileoption_get")},
        };
    }
    const QString before = state();
    const QString otherBefore = state(kOtherSet);
    const QString heading = QStringLiteral("SQL语言数据维护只能查询和修改当前年度数据库中的数据，下列SQL语句被拒绝：\n");
    for (const Case &c : cases) {
        messages.clear();
        EXPECT_FALSE(execute(c.sql));
        ASSERT_EQ(messages.count(), 1) << c.sql.toStdString();
        const QString shown = messages.texts()[0];
        const QString lead =
            heading + (c.statement.isEmpty() ? c.sql : c.statement) + QStringLiteral("\n\n被拒绝的操作：");
        EXPECT_TRUE(shown.startsWith(lead)) << shown.toStdString();
        const QString refused = shown.mid(lead.size());
        EXPECT_TRUE(refused.contains(c.refused)) << shown.toStdString();
        if (TestDataSource::usesPostgres()) {
            const QString why = c.refused == QLatin1String("VACUUM") ? QStringLiteral("不能在事务中执行（")
                                                                    : QStringLiteral("没有权限（");
            EXPECT_TRUE(refused.startsWith(why) && refused.endsWith(u'）')) << shown.toStdString();
        }
        EXPECT_FALSE(refused.contains(u'\n') || refused.contains(QLatin1String("ERROR"))) << shown.toStdString();
        // The program's own statements find the year database as it was.
        messages.clear();
        EXPECT_TRUE(ExecSql(&db, QStringLiteral("Update SYSTAB Set MM=MM"))) << c.sql.toStdString();
        EXPECT_EQ(state(), before) << c.sql.toStdString();
        EXPECT_EQ(state(kOtherSet), otherBefore) << c.sql.toStdString();
    }
    dialog.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/SqlMaintRefused.png"));
    EXPECT_FALSE(QFile::exists(programRan));
    EXPECT_FALSE(QFile::exists(copy));
    if (TestDataSource::usesPostgres()) {
        EXPECT_EQ(scalar(QStringLiteral("Select count(*) From pg_roles Where rolname = 'intruder'")),
                  QStringLiteral("0"));
    }
    EXPECT_EQ(db.engine()->columns(QStringLiteral("OPR")).size(), 3);
    EXPECT_TRUE(ExecSql(&db, QStringLiteral("Create Table Extra (A int)")))
        << "the program's own connection is not confined";

    // A question about a table is answered.
    messages.clear();
    messages.queueAnswer(IDNO);
    EXPECT_FALSE(execute(TestDataSource::usesPostgres() ? QStringLiteral("Select * From information_schema.columns")
                                                        : QStringLiteral("PRAGMA table_info(OPR)")));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("共处理了 0 条记录！提交吗？")});
}

// What a batch needs passes the confinement: reading and writing the rows,
// the functions of texts, numbers, dates and values, aggregates and window
// functions, the compatibility functions, recursive queries, objects of
// its own in the temporary database and the questions about a table.
TEST_F(SqlMaintDb, WhatABatchNeedsIsLetThrough)
{
    QList<QString> allowed{
        QStringLiteral("Update OPR Set NA = upper(NA) || lower('A') Where OPNO = '102'; "
                       "Insert Into OPR(OPNO,NA) Values('104', replace(trim(' 丁 '), 'x', 'y')); "
                       "Delete From OPR Where OPNO = '104'"),
        QStringLiteral("Select len(NA), left(NA, 1), right(NA, 1), isnull(NA, ''), charindex('三', NA), "
                       "replicate('x', 2), space(2), stuff(NA, 1, 1, 'x') From OPR"),
        QStringLiteral("Select count(*), sum(1), avg(1), max(OPNO), min(OPNO) From OPR"),
        QStringLiteral("Select OPNO, row_number() Over (Order By OPNO), rank() Over (Order By NA), "
                       "lag(OPNO) Over (Order By OPNO) From OPR"),
        QStringLiteral("Select substr(NA, 1, 1), coalesce(NA, ''), nullif(NA, ''), abs(-1), round(1.25, 1), "
                       "length(NA) From OPR Where NA Like '%三' Or OPNO In (Select OPNO From OPR)"),
        QStringLiteral("With Recursive c(x) As (Select 1 Union All Select x + 1 From c Where x < 3) "
                       "Select x From c"),
        QStringLiteral("Create Temp Table Work As Select * From OPR; Update Work Set NA = 'x'; "
                       "Update OPR Set NA = (Select NA From Work Where Work.OPNO = OPR.OPNO)"),
        QStringLiteral("Create Temp View Names As Select len(NA) As L, left(NA, 1) As F From OPR; "
                       "Select L, F From Names"),
        QStringLiteral("Create Temp Table Work (A int); Insert Into Work Values (1); Drop Table Work"),
    };
    if (!TestDataSource::usesPostgres()) {
        allowed += {
            QStringLiteral("Select date('now'), datetime('now'), strftime('%Y', 'now'), julianday('now'), "
                           "unixepoch('now'), time('now'), current_date, current_timestamp"),
            QStringLiteral("Select printf('%05d', 1), format('%s', NA), instr(NA, '三'), hex(NA), quote(NA), "
                           "typeof(NA), iif(NA Is Null, 1, 2), ifnull(NA, ''), char(65), unicode(NA), "
                           "glob('1*', OPNO), ltrim(NA), rtrim(NA), substring(NA, 1) From OPR"),
            QStringLiteral("Select group_concat(NA), total(1), floor(1.5), ceil(1.5), trunc(1.5), power(2, 3), "
                           "sqrt(4), mod(5, 3), random(), changes(), total_changes(), last_insert_rowid() From OPR"),
            QStringLiteral("PRAGMA table_info(OPR); PRAGMA index_list(OPR); PRAGMA table_list; "
                           "PRAGMA integrity_check; PRAGMA foreign_key_check"),
            QStringLiteral("Select name, type From pragma_table_info('OPR')"),
        };
    }
    const QString before = state();
    for (const QString &sql : allowed) {
        messages.clear();
        messages.queueAnswer(IDNO);
        EXPECT_FALSE(execute(sql));
        ASSERT_EQ(messages.count(), 1) << sql.toStdString();
        EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("共处理了"))) << messages.texts()[0].toStdString();
    }
    EXPECT_EQ(state(), before);
}

// The program's own connection has made temporary work tables (as the
// year-end carry-over does): a batch still runs, and reaches none of them.
TEST_F(SqlMaintDb, TheProgramsOwnTemporaryTablesLeaveBatchesAsTheyWere)
{
    ASSERT_TRUE(ExecSql(&db, QStringLiteral("Create Temporary Table Kept(A int)")));
    ASSERT_TRUE(ExecSql(&db, QStringLiteral("Insert Into Kept Values (1)")));
    messages.clear();
    messages.queueAnswer(IDNO);
    EXPECT_FALSE(execute(QStringLiteral("Update OPR Set NA = NA")));
    EXPECT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.texts().value(0).startsWith(QStringLiteral("共处理了"))) << messages.texts().value(0).toStdString();
    messages.clear();
    EXPECT_FALSE(execute(QStringLiteral("Select A From Kept")));
    EXPECT_EQ(messages.count(), 1) << "the program's temporary table is not the batch's";
    EXPECT_TRUE(ExecSql(&db, QStringLiteral("Drop Table Kept")));
}

// A batch that the operator commits may set what it likes for itself: the
// program's own statements afterwards still read and write the open year
// database, and so does the next batch.
TEST_F(SqlMaintDb, NothingABatchSetsOutlivesIt)
{
    ASSERT_TRUE(YearDatabaseFixture::create(source, kOtherSet));
    ASSERT_TRUE(source.connect(kOtherSet)->exec(QStringLiteral("Update SYSTAB Set MM=7")));
    struct Case
    {
        QString sql;
        bool refused; // else committed
    };
    // Objects of the batch's own in the temporary database are let through.
    QList<Case> cases{{QStringLiteral("Create Temp Table SYSTAB (MM int); Insert Into SYSTAB Values (8)"), false},
                      {QStringLiteral("Create Temp Table Work (A int); Create Index WorkA On Work(A);"
                                      "Create Temp View Works As Select A From Work; Insert Into Work Values (1);"
                                      "Drop View Works; Drop Index WorkA"),
                       false}};
    if (TestDataSource::usesPostgres()) {
        cases += {
            {QStringLiteral("Set search_path To wxp00022024, tqcompat"), false},
            {QStringLiteral("Set default_transaction_read_only = on"), false},
            {QStringLiteral("Alter Role Current_User Set default_transaction_read_only = on"), false},
            {QStringLiteral("Alter Role Current_User Set search_path = wxp00022024"), false},
        };
    } else {
        cases += {
            {QStringLiteral("PRAGMA query_only = 1"), true},
            {QStringLiteral("PRAGMA case_sensitive_like = OFF"), true},
        };
    }
    for (const Case &c : cases) {
        messages.clear();
        if (!c.refused)
            messages.queueAnswer(IDYES);
        EXPECT_FALSE(execute(c.sql));
        ASSERT_EQ(messages.count(), 1) << c.sql.toStdString();
        EXPECT_EQ(messages.texts()[0].endsWith(QStringLiteral("提交吗？")), !c.refused)
            << c.sql.toStdString() << ": " << messages.texts()[0].toStdString();

        messages.clear();
        EXPECT_EQ(ReadLong(&db, QStringLiteral("Select MM From SYSTAB")), 3) << c.sql.toStdString();
        EXPECT_TRUE(ExecSql(&db, QStringLiteral("Update SYSTAB Set MM=MM"))) << c.sql.toStdString();
        messages.queueAnswer(IDYES);
        EXPECT_FALSE(execute(QStringLiteral("Update SYSTAB Set MM=3")));
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("共处理了 1 条记录！提交吗？")}) << c.sql.toStdString();
        EXPECT_EQ(state(), QStringLiteral("3 101=管理员 102=张三 103=李四")) << c.sql.toStdString();
    }
}

// "取消" in the wait box stops the batch within a second, rolls it back and
// says so once; a value past the bound ends it at once. SQLite hears the
// stop between the steps of a statement, so a single call builds no more
// than the bound (printf's precision of 2,000,000,000 counted its
// characters one by one for many seconds after the stop); PostgreSQL's
// server hears it between the steps of its work, so a statement it does
// not end (a gigabyte's length measured, a block that catches the cancel
// and went on for ten seconds) has its session cut off. The bound of 3
// seconds leaves a slow machine room; the times are recorded.
TEST_F(SqlMaintDb, CancelInTheWaitBoxStopsTheBatchWithinASecondAndKeepsNothing)
{
    const QString stopped = QStringLiteral("SQL语句已停止执行，所做的修改已全部撤销！");
    struct Case
    {
        const char *name;
        QString sql;
        QString says;
    };
    QList<Case> cases;
    if (TestDataSource::usesPostgres()) {
        cases = {
            {"sleep", QStringLiteral("Select pg_sleep(3600)"), stopped},
            {"string_agg", QStringLiteral("Select length(string_agg(repeat('x', 1000000), '')) "
                                          "From generate_series(1, 1000)"),
             stopped},
            {"deaf_block", QStringLiteral("Do $$ Begin While clock_timestamp() < statement_timestamp() + "
                                          "interval '10 seconds' Loop Begin Perform pg_sleep(0.05); "
                                          "Exception When query_canceled Then Null; End; End Loop; End $$"),
             stopped},
        };
    } else {
        const QString printf = QStringLiteral("Select printf('%.*c', 2000000000, 'x')");
        // Toward 100 GB: SQLite tells the text too big only once it has
        // gone through the rows.
        const QString groupConcat =
            QStringLiteral("With Recursive c(x) As (Select 1 Union All Select x + 1 From c Where x < 100000) "
                           "Select group_concat(replicate('x', 1000000), '') From c");
        cases = {
            {"endless", QStringLiteral("With Recursive c(x) As (Select 1 Union All Select x + 1 From c) "
                                       "Select count(*) From c"),
             stopped},
            {"printf", printf, kTooLarge + printf},
            {"printf_each_row", QStringLiteral("With Recursive c(x) As (Select 1 Union All Select x + 1 From c) "
                                               "Select length(printf('%.*c', 5000000, 'x')) From c"),
             stopped},
            {"group_concat", groupConcat, stopped},
        };
    }
    const QString before = state();
    for (const Case &c : cases) {
        messages.clear();
        const qint64 ms = executeAndCancel(QStringLiteral("Update OPR Set NA='某' Where OPNO='102'; ") + c.sql);
        RecordProperty(c.name, int(ms));
        EXPECT_LT(ms, 3000) << c.name;
        EXPECT_EQ(messages.texts(), QStringList{c.says}) << c.name << ": " << messages.texts().join(u'|').toStdString();
        EXPECT_EQ(state(), before) << c.name;
        EXPECT_FALSE(db.engine()->inTransaction()) << c.name;
    }

    // The next batch runs as ever.
    messages.clear();
    messages.queueAnswer(IDYES);
    EXPECT_FALSE(execute(QStringLiteral("Update OPR Set NA='某' Where OPNO='102'")));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("共处理了 1 条记录！提交吗？")});
    EXPECT_EQ(state(), QStringLiteral("3 101=管理员 102=某 103=李四"));
}

// A value longer than the batch's connection keeps, and on PostgreSQL
// rows of one statement that add up to more (fetched whole before), are
// refused with the bound named, and nothing of the batch is kept.
TEST_F(SqlMaintDb, AValueOrRowsPastTheBoundAreRefused)
{
    QStringList refused{QStringLiteral("Select printf('%.*c', 40000000, 'x')"),
                        QStringLiteral("Select replicate('x', 40000000)")};
    if (TestDataSource::usesPostgres())
        refused = {QStringLiteral("Select repeat('x', 40000000)"),
                   QStringLiteral("Select repeat('x', 1000000) From generate_series(1, 40)")};
    const QString before = state();
    for (const QString &sql : refused) {
        messages.clear();
        EXPECT_FALSE(execute(QStringLiteral("Update OPR Set NA='某' Where OPNO='102';\n") + sql));
        EXPECT_EQ(messages.texts(), QStringList{kTooLarge + sql});
        EXPECT_EQ(state(), before) << sql.toStdString();
        EXPECT_FALSE(db.engine()->inTransaction());
    }
}

// The question counts the rows a statement returns too; a batch whose rows
// cannot be counted (on PostgreSQL: a block, a function, a data-modifying
// WITH under a select) says so where it said "0 条". Kept, a batch whose
// transaction wrote moves the year's mark of changes by hand, whatever its
// count; one that only read leaves it.
TEST_F(SqlMaintDb, TheQuestionCountsWhatTheBatchWroteAndAKeptWriteMovesTheMark)
{
    const QString uncounted = QStringLiteral("SQL语句可能修改了记录，但修改的记录条数无法统计！提交吗？");
    const auto counted = [](int rows) { return QStringLiteral("共处理了 %1 条记录！提交吗？").arg(rows); };
    struct Case
    {
        QString sql;
        QString question;
        bool moves;
    };
    QList<Case> cases{
        {QStringLiteral("Update OPR Set NA='甲' Where OPNO<>'101' Returning OPNO"), counted(2), true},
        {QStringLiteral("With x As (Select '102' As n) Update OPR Set NA='乙' Where OPNO In (Select n From x) "
                        "Returning NA"),
         counted(1), true},
        {QStringLiteral("Select * From OPR"), counted(0), false},
    };
    if (TestDataSource::usesPostgres()) {
        cases += {
            {QStringLiteral("With u As (Update OPR Set NA='丙' Where OPNO='102' Returning OPNO) "
                            "Select count(*) From u"),
             uncounted, true},
            {QStringLiteral("Do $$ Begin Update OPR Set NA='丁' Where OPNO='103'; End $$"), uncounted, true},
            {QStringLiteral("Create Function pg_temp.fix() Returns int Language sql As "
                            "$$ Update SYSTAB Set MM=7 Returning 1 $$; Select pg_temp.fix()"),
             uncounted, true},
            {QStringLiteral("Update OPR Set NA='戊' Where OPNO='102'; Do $$ Begin Perform count(*) From OPR; End $$"),
             counted(1), true},
            {QStringLiteral("Do $$ Begin Perform count(*) From OPR; End $$"), counted(0), false},
        };
    }
    for (const Case &c : cases) {
        const QString mark = handMark();
        messages.clear();
        messages.queueAnswer(IDYES);
        EXPECT_FALSE(execute(c.sql));
        EXPECT_EQ(messages.texts(), QStringList{c.question}) << c.sql.toStdString();
        EXPECT_EQ(handMark() != mark, c.moves) << c.sql.toStdString();
    }
    EXPECT_EQ(state(), TestDataSource::usesPostgres() ? QStringLiteral("7 101=管理员 102=戊 103=丁")
                                                      : QStringLiteral("3 101=管理员 102=乙 103=甲"));
}

// A NUL in the batch (read from a file, pasted) is refused before any of
// it runs, with where it stands: the engines would end the text there
// (PostgreSQL ran the statements before it and offered to commit them,
// SQLite went round for ever).
TEST_F(SqlMaintDb, ANulInTheBatchIsRefusedWithItsLineAndColumn)
{
    const QString before = state();
    const QString batch = QStringLiteral("Update SYSTAB Set MM=9;\nUpdate OPR Set NA='某'") + QChar(0)
                          + QStringLiteral(" Where OPNO='102';\nDelete From OPR");
    EXPECT_FALSE(execute(batch));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("SQL语句第2行第22列含有空字符（NUL），不能执行！")});
    EXPECT_EQ(state(), before);
    EXPECT_FALSE(db.engine()->inTransaction());
}

// On SQLite the batch's connection keeps a value to 32 MiB: a longer text
// that its functions would build (up to the gigabyte SQLite allows
// elsewhere, and its memory several times over) fails its statement as too
// big before it takes the memory; printf's precision cuts a text as ever.
TEST_F(SqlMaintDb, TheBatchsTextsAreBounded)
{
    if (TestDataSource::usesPostgres())
        GTEST_SKIP() << "the server bounds a statement's memory itself";
    const std::unique_ptr<SqlEngine> batch = db.engine()->openConfined();
    ASSERT_TRUE(batch) << db.engine()->lastError().toStdString();
    const struct
    {
        const char *expression;
        const char *gives;
    } cases[] = {
        {"printf('%.*c', 40000000, 'x')", "too big"},
        {"length(format('%.*c', 30000000, 'x'))", "30000000"},
        {"printf('%s%s', replicate('x', 20000000), replicate('x', 20000000))", "too big"},
        {"printf('%.*s|%-3d|%5.1f', 2000000000, 'ab', 7, 2.5)", "ab|7  |  2.5"},
        {"length(replicate('x', 2000000000))", "too big"},
        {"length(replicate('x', 30000000))", "30000000"},
    };
    for (const auto &c : cases) {
        auto rows = batch->query(QStringLiteral("Select ") + QLatin1String(c.expression));
        const bool read = rows && rows->next();
        const QString error = rows ? rows->error() : batch->lastError();
        EXPECT_EQ(read ? rows->text(0) : error.contains(QLatin1String("too big")) ? QStringLiteral("too big") : error,
                  QLatin1String(c.gives))
            << c.expression;
    }
}

TEST_F(SqlMaintDb, ABatchLeftUndecidedIsRolledBackWhenItGoes)
{
    const QString before = state();
    {
        CSqlBatch batch(&db);
        ASSERT_TRUE(batch.Begin());
        int count = 0;
        ASSERT_TRUE(batch.Run(QStringLiteral("Delete From OPR"), count));
        EXPECT_EQ(count, 3);
    }
    EXPECT_FALSE(db.engine()->inTransaction());
    EXPECT_EQ(state(), before);
    EXPECT_EQ(messages.count(), 0);
}

class SqlMaintFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        runner.Answer<CSqlFileBox>([this](CSqlFileBox &box) {
            boxes << box.BoxMode();
            EXPECT_EQ(box.defaultSuffix(), QStringLiteral("sql"));
            EXPECT_EQ(box.nameFilters(), QStringList{QStringLiteral("SQL语句(*.sql)")});
            if (chosen.isEmpty())
                return int(QDialog::Rejected);
            box.selectFile(chosen);
            return int(QDialog::Accepted);
        });
        dialog.InitDialog();
    }

    void press(int id) { FindControlAs<QPushButton>(&dialog, id)->click(); }
    QPlainTextEdit *edit() { return FindControlAs<QPlainTextEdit>(&dialog, CSqlMaintDlg::IdText); }

    MessageRecorder messages;
    QTemporaryDir folder;
    QString chosen;
    QList<CSqlFileBox::Mode> boxes;
    ScopedModalRunner runner;
    CSqlMaintDlg dialog{nullptr};
};

TEST_F(SqlMaintFiles, StatementFilesAreGbkText)
{
    press(CSqlMaintDlg::IdSave);
    EXPECT_TRUE(boxes.isEmpty()) << "nothing to save opens no box";

    chosen = folder.filePath(QStringLiteral("修正.sql"));
    const QString text = QStringLiteral("Update OPR Set NA='张三'\nWhere OPNO='102'");
    edit()->setPlainText(text);
    press(CSqlMaintDlg::IdSave);
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), Gbk::encode(QStringLiteral("Update OPR Set NA='张三'\r\nWhere OPNO='102'")));

    edit()->setPlainText(QStringLiteral("别的"));
    chosen.clear();
    press(CSqlMaintDlg::IdRead);
    EXPECT_EQ(edit()->toPlainText(), QStringLiteral("别的")) << "a cancelled box changes nothing";
    chosen = file.fileName();
    press(CSqlMaintDlg::IdRead);
    EXPECT_EQ(edit()->toPlainText(), text);
    EXPECT_EQ(boxes, (QList<CSqlFileBox::Mode>{CSqlFileBox::Save, CSqlFileBox::Read, CSqlFileBox::Read}));
    EXPECT_EQ(messages.count(), 0);

    chosen = OddFiles::sparse(folder.path(), QStringLiteral("huge.sql"), 16 * 1024 * 1024 + 1, "Delete From OPR");
    press(CSqlMaintDlg::IdRead);
    EXPECT_EQ(edit()->toPlainText(), text) << "nothing of a file too large is read";
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("文件“%1”超过16兆字节，不能读取！").arg(chosen)});
}

} // namespace
