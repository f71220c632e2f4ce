// Opening an account set and keeping the connection settings, on the engine
// under test.
#include "MessageRecorder.h"
#include "ScopedProgramFolder.h"
#include "TestDataSource.h"
#include "YearDatabaseFixture.h"
#include "db/CAccountDb.h"
#include "db/CCsRecord.h"
#include "db/OperatorPassword.h"
#include "db/ConnectionSettings.h"
#include "db/SqlHelpers.h"
#include "db/SystemTables.h"
#include "store/CredentialStore.h"
#include "store/DataSourceList.h"
#include "store/LocalParameterFile.h"
#include "util/MachineInfo.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Each test gets a newly created year database, registered as data source TEST, and an account
// that is not open yet. Open is left to the tests, since its arguments and the messages it causes
// are what many of them check.
class CAccountDbDb : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(YearDatabaseFixture::create(source));
        ASSERT_TRUE(DataSourceList::save(QStringLiteral("TEST"), source.source()));
        dsn.m_strDsn = QStringLiteral("TEST");
        dsn.m_strUser = source.user();
    }

    // Runs a statement on the year database beside the account set.
    void exec(const QString &sql)
    {
        CAppDatabase db;
        // Fresh settings name master, so that is swapped for the year database. Once an Open has
        // written the year database's name into dsn, there is no master left to swap and the
        // string is already right, so exec works in both states.
        ASSERT_TRUE(db.OpenEx(CDsnInfo(dsn).GetConnectString().replace(QLatin1String("master"),
                                                                       QLatin1String("wxp00012024"))));
        // The 1 means success and is not a row count: the delete in OperatorChoice removes both
        // 102 and 103 in one statement and still has to pass here.
        ASSERT_EQ(ExecSql(&db, sql), 1);
    }

    // Members are destroyed in reverse order, so the account goes before the source and the
    // program folder. Keep folder first and account last.
    ScopedProgramFolder folder;
    MessageRecorder messages;
    TestDataSource source;
    CDsnInfo dsn;
    CAccountDb account;
};

TEST_F(CAccountDbDb, OpensWithTheWholeIdentity)
{
    // The name carries part of the identity: it starts with the data code wxp, and its last four
    // characters, 2024, are the year, which Open compares with PY in SYSTAB.
    ASSERT_TRUE(account.Open(&dsn, QStringLiteral("wxp00012024"), QStringLiteral("102"), true));
    EXPECT_EQ(dsn.m_strDatabase, QStringLiteral("wxp00012024")) << "the caller's settings take the name";
    EXPECT_EQ(account.GetDataCode(), QStringLiteral("wxp"));
    EXPECT_EQ(account.GetYear(), 2024);
    EXPECT_EQ(account.GetMonth(), 3);
    EXPECT_EQ(account.GetUnitName(), QStringLiteral("测试单位"));
    EXPECT_EQ(account.GetSupervisor(), QStringLiteral("主管"));
    EXPECT_EQ(account.GetIdentCode(), QStringLiteral("AN001"));
    EXPECT_EQ(account.GetLegalPerson(), QStringLiteral("法人"));
    EXPECT_EQ(account.GetSystabT13(), QStringLiteral("T13"));
    EXPECT_EQ(account.GetOperatorCode(), QStringLiteral("102"));
    EXPECT_EQ(account.GetOperatorName(), QStringLiteral("张三"));
    // Rights need a call of their own after Open. A code takes five characters including the
    // padding space, so the ten characters here are two codes.
    ASSERT_TRUE(account.LoadRights());
    EXPECT_EQ(account.GetRights().size(), 10);
    EXPECT_TRUE(account.GetRights().contains(QLatin1String("0003 ")));
    EXPECT_TRUE(account.GetRights().contains(QLatin1String("0001 ")));
    EXPECT_EQ(messages.count(), 0);

    // The change goes in over a second connection, so the account does not notice it. A plain
    // GetMonth still answers 3. GetMonth(true) reads 7 and renews the unit name along with it, so
    // the old month has to be checked before the reload.
    exec(QStringLiteral("UPDATE SYSTAB SET MM = 7, NA = '新单位'"));
    EXPECT_EQ(account.GetMonth(), 3);
    EXPECT_EQ(account.GetMonth(true), 7) << "the reload flag reads SYSTAB again";
    EXPECT_EQ(account.GetUnitName(), QStringLiteral("新单位"));
}

TEST_F(CAccountDbDb, OperatorChoice)
{
    ASSERT_TRUE(account.Open(&dsn, QStringLiteral("wxp00012024"), QString(), true));
    EXPECT_EQ(account.GetOperatorCode(), QStringLiteral("102")) << "the administrator only when alone";
    EXPECT_EQ(messages.count(), 0);

    CAccountDb other;
    // A code missing from OPR does not stop the open. Open reports it, makes the same choice as
    // for an empty code and still returns true, so a caller that cares must compare
    // GetOperatorCode with the code it passed.
    ASSERT_TRUE(other.Open(&dsn, QStringLiteral("wxp00012024"), QStringLiteral("999"), true));
    EXPECT_EQ(other.GetOperatorCode(), QStringLiteral("102"));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("无此操作员！")});

    // With 101 alone in OPR, the choice has to fall on the administrator. The quote in x'y would
    // end the text literal early if the code were pasted unescaped into the statement.
    exec(QStringLiteral("DELETE FROM OPR WHERE OPNO <> '101'"));
    CAccountDb admin;
    ASSERT_TRUE(admin.Open(&dsn, QStringLiteral("wxp00012024"), QStringLiteral("x'y"), false));
    EXPECT_EQ(admin.GetOperatorCode(), QStringLiteral("101"));
    ASSERT_TRUE(admin.LoadRights());
    EXPECT_EQ(admin.GetRights(), QStringLiteral("0001 "));

    exec(QStringLiteral("DELETE FROM OPR"));
    CAccountDb none;
    // The recorder still holds the text about 999, which would spoil the exact comparison below.
    messages.clear();
    EXPECT_FALSE(none.Open(&dsn, QStringLiteral("wxp00012024"), QString(), true));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("数据库中无操作员！")});
}

TEST_F(CAccountDbDb, OperatorWithoutRights)
{
    ASSERT_TRUE(account.Open(&dsn, QStringLiteral("wxp00012024"), QStringLiteral("103"), true));
    EXPECT_FALSE(account.LoadRights());
    EXPECT_EQ(account.GetRights(), QString());
}

TEST_F(CAccountDbDb, OpenErrorsAreToldWhenAsked)
{
    // The first two names have ten and twelve characters instead of eleven and fail on length. The
    // third has the right length and fails later, at the connection. Each failure gives exactly
    // one message.
    struct Case
    {
        const char *name;
        const char *message;
    } cases[] = {
        {"wxp0001202", "数据库名长度不合适！"},
        {"wxp000120245", "数据库名长度不合适！"},
        {"wxp00019999", "打开数据库失败！"},
    };
    for (const Case &c : cases) {
        messages.clear();
        CAccountDb db;
        EXPECT_FALSE(db.Open(&dsn, QLatin1String(c.name), QStringLiteral("101"), true)) << c.name;
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.message)}) << c.name;
    }
    messages.clear();
    CAccountDb quiet;
    EXPECT_FALSE(quiet.Open(&dsn, QStringLiteral("wxp0001"), QString(), false));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CAccountDbDb, MissingSystabIsAnOpenError)
{
    // This database can be connected to but has no SYSTAB, so Open gets past the connection and
    // fails at the read. The statement's own error comes first, then the account's message.
    source.connect(QStringLiteral("wxp00012026"));
    EXPECT_FALSE(account.Open(&dsn, QStringLiteral("wxp00012026"), QString(), true));
    const QStringList texts = messages.texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("执行下列SQL语句时出错！\n")));
    EXPECT_EQ(texts[1], QStringLiteral("打开系统参数表失败！"));
}

// Takes one database through three failing opens, mending it a step at a time: no row in SYSTAB, a
// row with another year, then a matching year but no OPR. The table OPR is missing from the start,
// yet is reported last, because Open checks SYSTAB first.
TEST_F(CAccountDbDb, SystabMustMatchTheName)
{
    auto db = source.connect(QStringLiteral("wxp0001abcd"));
    CDatabase year;
    ASSERT_TRUE(year.Open(source.source(), QStringLiteral("wxp0001abcd")));
    ASSERT_TRUE(SystemTables::Create(&year));
    ASSERT_TRUE(db->exec(QStringLiteral("DROP TABLE OPR")));
    EXPECT_FALSE(account.Open(&dsn, QStringLiteral("wxp0001abcd"), QString(), true));
    EXPECT_EQ(account.GetYear(), 0);
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO SYSTAB (PY, MM) VALUES (2024, 1)")));
    CAccountDb wrongYear;
    EXPECT_FALSE(wrongYear.Open(&dsn, QStringLiteral("wxp0001abcd"), QString(), true));
    // The year part abcd counts as 0, so PY 2024 was refused, while PY 0 passes the year check and
    // lets the open reach the missing OPR.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE SYSTAB SET PY = 0")));
    CAccountDb noOperators;
    EXPECT_FALSE(noOperators.Open(&dsn, QStringLiteral("wxp0001abcd"), QString(), true));

    const QStringList texts = messages.texts();
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[0], QStringLiteral("系统参数表中无记录！"));
    EXPECT_EQ(texts[1], QStringLiteral("数据库名中的年度与系统参数表中的年度不符！\n"));
    EXPECT_TRUE(texts[2].startsWith(QStringLiteral("执行下列SQL语句时出错！\n"))) << "OPR is missing";
    EXPECT_EQ(texts[3], QStringLiteral("打开操作员表失败！"));
}

TEST_F(CAccountDbDb, PasswordsKeptAsTypedAreCheckedAndReplacedByAHash)
{
    auto year = source.connect(QStringLiteral("wxp00012024"));
    // UpgradePassword writes a hash into PSD, so the column is first widened to the width a hash
    // is stored in.
    ASSERT_TRUE(year->widenTextColumn(QStringLiteral("OPR"), QStringLiteral("PSD"), OperatorPassword::kStoredWidth));
    ASSERT_TRUE(account.Open(&dsn, QStringLiteral("wxp00012024"), QStringLiteral("102"), true));
    EXPECT_TRUE(account.CheckPassword(QStringLiteral("abc")));
    EXPECT_FALSE(account.CheckPassword(QStringLiteral("abd")));
    ASSERT_TRUE(account.UpgradePassword(QStringLiteral("abc")));
    EXPECT_TRUE(OperatorPassword::IsHash(account.GetOperatorPassword()));

    CAccountDb again;
    ASSERT_TRUE(again.Open(&dsn, QStringLiteral("wxp00012024"), QStringLiteral("102"), true));
    EXPECT_EQ(again.GetOperatorPassword(), account.GetOperatorPassword()) << "the hash is in OPR";
    EXPECT_TRUE(again.CheckPassword(QStringLiteral("abc")));
    EXPECT_FALSE(again.CheckPassword(QStringLiteral("abd")));
    // The stored value is already a hash, so the call succeeds and leaves it alone even though abd
    // is wrong. Its result says nothing about whether the password fits; CheckPassword answers
    // that.
    ASSERT_TRUE(again.UpgradePassword(QStringLiteral("abd")));
    EXPECT_EQ(again.GetOperatorPassword(), account.GetOperatorPassword()) << "a hash is not replaced";

    CAccountDb admin;
    ASSERT_TRUE(admin.Open(&dsn, QStringLiteral("wxp00012024"), QStringLiteral("101"), true));
    EXPECT_TRUE(admin.CheckPassword(QString())) << "no password";
    EXPECT_FALSE(admin.CheckPassword(QStringLiteral("x")));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CAccountDbDb, AssignmentKeepsTheConnection)
{
    ASSERT_TRUE(account.Open(&dsn, QStringLiteral("wxp00012024"), QStringLiteral("102"), true));
    // Declared first and assigned afterwards so that the assignment operator runs; an
    // initialization would call the copy constructor instead. The copy takes the identity values,
    // but the database it hands out stays closed.
    CAccountDb copy;
    copy = account;
    EXPECT_EQ(copy.GetOperatorName(), QStringLiteral("张三"));
    EXPECT_EQ(copy.GetYear(), 2024);
    EXPECT_FALSE(copy.GetDatabase()->IsOpen());
}

TEST_F(CAccountDbDb, NoValueOfTheSettingsChangesWhichDatabaseOpens)
{
    source.connect(QStringLiteral("other"));
    // Pasted in unquoted, this password would end at its semicolon and add a second DATABASE entry
    // naming other. It must stay inside PWD, so that m_strDatabase alone decides what opens.
    dsn.m_strPassword = QStringLiteral("x;DATABASE=other");
    dsn.m_strDatabase = QStringLiteral("wxp00012024");
    CAppDatabase db;
    ASSERT_TRUE(db.OpenEx(dsn.GetConnectString()));
    EXPECT_EQ(db.GetDatabaseName().toLower(), QStringLiteral("wxp00012024"));
}

TEST_F(CAccountDbDb, ServerMachine)
{
    CAppDatabase db;
    ASSERT_TRUE(db.OpenEx(dsn.GetConnectString()));
    EXPECT_TRUE(IsOnServerMachine(&db)) << "the data folder or the socket is on this machine";
}

TEST(CDsnInfo, ConnectStringsAndValues)
{
    CDsnInfo dsn;
    EXPECT_EQ(dsn.GetConnectString(), QStringLiteral("DSN=MQIS;UID=%1;PWD=;DATABASE=master").arg(GetLoginNameText()));
    CDsnInfo other;
    other.m_strDsn = QStringLiteral("mqis");
    // Source names are compared without regard to case, while a different password makes the
    // settings differ.
    EXPECT_TRUE(dsn.IsSame(other));
    other.m_strPassword = QStringLiteral("x");
    EXPECT_FALSE(dsn.IsSame(other));

    const QString connect = QStringLiteral("dsn=Server;Uid=Admin;PWD=;DATABASE=wxp00012024");
    EXPECT_EQ(GetConnectValue(connect, QStringLiteral("UID")), QStringLiteral("Admin"));
    EXPECT_EQ(GetConnectValue(connect, QStringLiteral("PWD")), QString());
    EXPECT_EQ(GetConnectValue(connect, QStringLiteral("DATABASE")), QStringLiteral("wxp00012024"));
    EXPECT_EQ(GetConnectValue(connect, QStringLiteral("HOST")), QString());
    // Inside braces a semicolon does not end the value, and a doubled closing brace stands for
    // one: {a;b}}c} is read as a;b}c.
    EXPECT_EQ(GetConnectValue(QStringLiteral("PWD={a;b}}c};DATABASE=d"), QStringLiteral("pwd")), QStringLiteral("a;b}c"));
}

TEST(CDsnInfo, EveryValueComesBackAsItWasGiven)
{
    // These texts hold separators, braces, a look-alike of a key, and outer spaces that trimming
    // would lose. Upper-casing straße gives STRASSE, one character longer, so positions found in
    // an upper-cased copy would not fit the original string.
    const char *const values[] = {"x;DATABASE=other", "a}b{c", "{braced}", " lead", "trail ", "UID=evil", "straße",
                                  "ǅ混合Case", "", "plain"};
    for (const char *value : values) {
        const QString text = QString::fromUtf8(value);
        CDsnInfo dsn;
        dsn.m_strDsn = QStringLiteral("Server");
        // User and password both stand before DATABASE in the string, so a value that ends in the
        // wrong place also upsets the lookups after it. An empty user comes back empty: the login
        // name is a default of new settings, not a substitute made when the string is built.
        dsn.m_strUser = text;
        dsn.m_strPassword = text;
        dsn.m_strDatabase = QStringLiteral("wxp00012024");
        const QString connect = dsn.GetConnectString();
        EXPECT_EQ(GetConnectValue(connect, QStringLiteral("DSN")), QStringLiteral("Server")) << value;
        EXPECT_EQ(GetConnectValue(connect, QStringLiteral("UID")), text) << value;
        EXPECT_EQ(GetConnectValue(connect, QStringLiteral("PWD")), text) << value;
        EXPECT_EQ(GetConnectValue(connect, QStringLiteral("DATABASE")), QStringLiteral("wxp00012024")) << value;
    }
}

class ConnectionSettings : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LocalParameterFile::ensure(LocalParameterFile::path(), nullptr));
        ASSERT_TRUE(local.Open(LocalParameterFile::path()));
    }
    ScopedProgramFolder folder;
    CDaoDatabase local;
};

TEST_F(ConnectionSettings, EmptyGroupKeepsWhatWasPassedIn)
{
    // With no rows to read, the load leaves its arguments alone, so a caller can preset what
    // should hold when nothing has been saved.
    CDsnInfo dsn;
    QString op = QStringLiteral("101");
    LoadConnectionSettings(&dsn, &op, &local);
    EXPECT_TRUE(dsn.IsSame(CDsnInfo()));
    EXPECT_EQ(op, QStringLiteral("101"));
}

TEST_F(ConnectionSettings, PasswordLivesInTheCredentialStoreOnly)
{
    CCsRecord stray;
    // A save does not write item 7. Reading back five rows and not six shows that it clears the
    // whole group first, instead of just replacing its own items.
    stray.Set(1202, 7, QStringLiteral("旧"), QStringLiteral("gone"));
    ASSERT_TRUE(CCsRecord(&local).Insert(stray));

    CDsnInfo saved;
    saved.m_strDsn = QStringLiteral("Server");
    saved.m_strUser = QStringLiteral("clerk");
    saved.m_strPassword = QStringLiteral("s3cret!");
    saved.m_strDatabase = QStringLiteral("wxp00012024");
    ASSERT_TRUE(SaveConnectionSettings(saved, QStringLiteral("102"), &local));

    QList<CCsRecord> rows;
    ASSERT_EQ(CCsRecord(&local).ReadGroup(1202, rows), 5);
    const int items[] = {0, 1, 2, 3, 10};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rows[i].m_nCsN, items[i]);
    EXPECT_EQ(rows[2].m_strCsNa, QStringLiteral("用户口令"));
    EXPECT_EQ(rows[2].m_strCsVal, QString());
    // Searches the raw bytes of the files, so the password would be found even outside a readable
    // record. The credential store's file is skipped because the password belongs there.
    for (const QString &file : QDir(folder.path()).entryList(QDir::Files)) {
        QFile f(folder.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        if (f.fileName() != CredentialStore::filePath()) {
            EXPECT_FALSE(f.readAll().contains("s3cret!")) << file.toStdString();
        }
    }

    CDsnInfo loaded;
    QString op;
    LoadConnectionSettings(&loaded, &op, &local);
    EXPECT_TRUE(loaded.IsSame(saved));
    EXPECT_EQ(loaded.m_strPassword, QStringLiteral("s3cret!"));
    EXPECT_EQ(op, QStringLiteral("102"));
}

TEST_F(ConnectionSettings, NoTwoSourcesShareAPasswordKey)
{
    // Joined by plain slashes, both pairs would become a/b/c, so a slash inside a part has to be
    // escaped.
    EXPECT_NE(ConnectionCredentialKey(QStringLiteral("a/b"), QStringLiteral("c")),
              ConnectionCredentialKey(QStringLiteral("a"), QStringLiteral("b/c")));
    // The escape sign needs escaping too; otherwise a source really named a%2Fb would share the
    // key of a/b.
    EXPECT_NE(ConnectionCredentialKey(QStringLiteral("a%2Fb"), QStringLiteral("c")),
              ConnectionCredentialKey(QStringLiteral("a/b"), QStringLiteral("c")));
    EXPECT_EQ(ConnectionCredentialKey(QStringLiteral("MQIS"), QStringLiteral("Sa")), QStringLiteral("datasource/mqis/sa"))
        << "keys kept before stay as they were";
}

TEST_F(ConnectionSettings, OldPasswordRowIsReadWhenTheStoreHasNone)
{
    // Item 2 holds the password itself here, where a save leaves an empty value. This test puts
    // nothing in the credential store, so the load falls back to the row.
    CCsRecord row;
    row.Set(1202, 2, QStringLiteral("用户口令"), QStringLiteral("legacy"));
    ASSERT_TRUE(CCsRecord(&local).Insert(row));
    CDsnInfo dsn;
    QString op;
    LoadConnectionSettings(&dsn, &op, &local);
    EXPECT_EQ(dsn.m_strPassword, QStringLiteral("legacy"));
}

} // namespace
