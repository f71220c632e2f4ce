// The search for summary sources over the year databases of a data source:
// a table of (script, paths found in order, messages shown) over three year
// databases with report directories and one without.
#include "MessageRecorder.h"
#include "TestDataSource.h"
#include "YearDatabaseFixture.h"
#include "db/CDatabase.h"
#include "report/model/ReportTables.h"
#include "report/view/CSummarySourceSearch.h"

#include <gtest/gtest.h>

class CSummarySourceSearchDb : public testing::Test
{
protected:
    void SetUp() override
    {
        const std::pair<const char *, QStringList> directories[] = {
            {"wxp00012024",
             {QStringLiteral("5:"), QStringLiteral("5:1"), QStringLiteral("5:1\\1"), QStringLiteral("5:1\\2"),
              QStringLiteral("5:10"), QStringLiteral("5:2"), QStringLiteral("6:1"), QStringLiteral("9:1"),
              QStringLiteral("10:1")}},
            {"wxp00012023", {QStringLiteral("5:1"), QStringLiteral("5:1\\1")}},
            {"wxp00022024", {QStringLiteral("5:1")}},
        };
        for (const auto &[name, entries] : directories) {
            const QString database = QString::fromLatin1(name);
            // The last four characters of the name are the year, as 2024 in wxp00012024.
            ASSERT_TRUE(YearDatabaseFixture::create(source, database, database.right(4).toInt()));
            // A connection of its own for each database, gone at the end of the round; db is
            // opened only when all of them are filled.
            CDatabase year;
            ASSERT_TRUE(year.Open(source.source(), database));
            ASSERT_TRUE(ReportTables::Create(&year));
            for (const QString &entry : entries) {
                // "5:1\\1" stands for parent table 5 and child table "1\1". "5:" gives an empty
                // child number, which is a row of its own.
                const QStringList key = entry.split(u':');
                ASSERT_TRUE(year.engine()->exec(
                    QStringLiteral("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(?,?,'表','')"),
                    {key[0].toInt(), key[1]}));
            }
        }
        // A year database without report tables.
        ASSERT_TRUE(YearDatabaseFixture::create(source, QStringLiteral("wxp00032024"), 2024));
        // Blocks take the account set and year they do not name from the database opened here, so
        // without them the search stays in wxp00012024.
        ASSERT_TRUE(db.Open(source.source(), kYear));
    }

    MessageRecorder messages;
    TestDataSource source;
    CDatabase db;
};

TEST_F(CSummarySourceSearchDb, ScriptsFindTheChildTablesOfTheirBlocks)
{
    const QString open3 = QStringLiteral("打开数据库wxp00032024失败！");
    // Years are the outer loop and account sets the inner one, both in the order of the script.
    // 0001:0003 with 2023;2024 gives 0001 of 2023, then 0001 and 0002 of 2024; 0003 of 2024 is
    // there but lacks report tables and is reported, while databases that do not exist, as 0002 of
    // 2023, are passed over in silence.
    const struct
    {
        const char *script;
        const char *paths; // joined by blanks
        QStringList messages;
    } cases[] = {
        {"", "", {}},
        {"开始 文件 wxp 结束", "wxp00012024\\5\\1", {}},
        {"开始 账套号 0001:0003 年度 2023;2024 子表号 . 结束",
         "wxp00012023\\5\\1 wxp00012024\\5\\1 wxp00022024\\5\\1", {open3}},
        {"开始 年度 2024;2023 账套号 0003;0001 结束", "wxp00012024\\5\\1 wxp00012023\\5\\1", {open3}},
        {"开始 子表号 .\\% 结束", "wxp00012024\\5\\1\\1 wxp00012024\\5\\1\\2", {}},
        {"开始 子表号 2;#XH 结束", "wxp00012024\\5\\2 wxp00012024\\5\\1", {}},
        {"开始 子表号 1_1 结束", "wxp00012024\\5\\1\\1", {}},
        {"开始 子表号 % 结束",
         "wxp00012024\\5\\ wxp00012024\\5\\1 wxp00012024\\5\\10 wxp00012024\\5\\1\\1 wxp00012024\\5\\1\\2 "
         "wxp00012024\\5\\2",
         {}},
        {"开始 母表号 9:10;6 子表号 1 结束", "wxp00012024\\9\\1 wxp00012024\\10\\1 wxp00012024\\6\\1", {}},
        {"开始 子表号 1;. 结束 开始 文件 WXP 子表号 1 结束", "wxp00012024\\5\\1", {}},
        {"开始 子表号 1' 结束 开始 文件 wx'p 结束 开始 文件 wxp0001 结束", "", {}},
        {"开始 母表号 10:9 结束", "", {QStringLiteral("第1行错误：\n\n母表号错误！")}},
        {"开始 账套号 001 结束", "", {QStringLiteral("第1行错误：\n\n账套号错误！")}},
        {"开始\n 年度\n 2024; 2O24 结束", "", {QStringLiteral("第2行错误：\n\n年度错误！")}},
        {"开始 子表号 2 结束\n开始\n 母表号 1:x 结束", "wxp00012024\\5\\2", {QStringLiteral("第3行错误：\n\n母表号错误！")}},
        {"开始 子表号 2 结束\n 开始 开始", "wxp00012024\\5\\2", {QStringLiteral("第2行错误：\n\n“开始”无“”配对！")}},
    };
    // One search serves all scripts. The target supplies the defaults: 5 for the parent number, 1
    // for the child number and for . and #XH.
    CSummarySourceSearch search(&db, {QStringLiteral("wxp"), 5, QStringLiteral("1")});
    for (const auto &c : cases) {
        messages.clear();
        QStringList paths;
        const bool ok = search.FindSources(QString::fromUtf8(c.script), true, paths);
        // Only messages with 错误 go with a failed search. A database that cannot be opened is
        // reported and skipped, and the result stays true.
        const QStringList errors = c.messages.filter(QStringLiteral("错误"));
        EXPECT_EQ(ok, errors.isEmpty()) << c.script;
        // Also checked for failing scripts: paths of blocks before the faulty one stay in the
        // list.
        EXPECT_EQ(paths.join(u' ').toStdString(), c.paths) << c.script;
        EXPECT_EQ(messages.texts(), c.messages) << c.script;
        for (const MessageRequest &request : messages.requests()) {
            EXPECT_EQ(request.icon, request.text == open3 ? MsgIcon::Information : MsgIcon::Stop) << c.script;
        }
    }
}

TEST_F(CSummarySourceSearchDb, TheDefaultsComeFromTheOpenYearAndTheTarget)
{
    QStringList paths;
    CSummarySourceSearch search(&db, {QStringLiteral("wxp"), 5, QStringLiteral("1\\2")});
    // The default script names only the file type, so account set, year, parent and child number
    // all come from db and the target.
    ASSERT_TRUE(search.FindSources(CSummaryScript::DefaultScript(QStringLiteral("wxp")), true, paths));
    EXPECT_EQ(paths, QStringList{QStringLiteral("wxp00012024\\5\\1\\2")}) << "the target itself";

    // Open failures are quiet unless asked for; the database is skipped.
    paths.clear();
    ASSERT_TRUE(search.FindSources(QStringLiteral("开始 账套号 0001:0003 子表号 % 结束"), false, paths));
    // Six children of table 5 in wxp00012024, the one with the empty number included, and one in
    // wxp00022024.
    EXPECT_EQ(paths.size(), 7);
    EXPECT_EQ(messages.count(), 0);

    // Paths already in the list are kept, and not found twice.
    paths = QStringList{QStringLiteral("WXP00012024\\5\\1")};
    ASSERT_TRUE(search.FindSources(QStringLiteral("开始 子表号 1;2 结束"), false, paths));
    // The search compares without regard to case: wxp00012024\5\1 counts as found already, and the
    // entry keeps its capitals.
    EXPECT_EQ(paths, (QStringList{QStringLiteral("WXP00012024\\5\\1"), QStringLiteral("wxp00012024\\5\\2")}));
}
