// The summary script parser as a table of (script, blocks read, or the
// error with its line and column), and the default script.
#include "report/view/CSummaryScript.h"

#include <gtest/gtest.h>

namespace {

// A block as "文件|账套号|年度|母表号|子表号@lines".
QString BlockText(const CSummaryScript::Block &block)
{
    QStringList values;
    QStringList lines;
    for (int lead = 0; lead < CSummaryScript::LeadCount; ++lead) {
        values.append(block.values[lead]);
        lines.append(QString::number(block.lines[lead]));
    }
    return values.join(u'|') + u'@' + lines.join(u',');
}

struct ScriptCase
{
    const char *what;
    const char *script;
    // Also filled for scripts that fail: the blocks closed before the error are still handed back.
    QStringList blocks;
    const char *error; // the message after "第n行错误：\n\n"; null: none
    // Line and column count from 1, and a tab or a Chinese character is one column: in "开始 / 结束"
    // the slash is at column 4. Without an error both are 0 here and are not checked.
    int line;
    int column;
};

} // namespace

TEST(CSummaryScript, ScriptsReadIntoBlocksOrStopAtTheirFirstError)
{
    const ScriptCase cases[] = {
        {"every lead word", "开始 文件 wxp 账套号 0001:0003 年度 2013;2014 母表号 5 子表号 .\\% 结束",
         {QStringLiteral("wxp|0001:0003|2013;2014|5|.\\%@1,1,1,1,1")}, nullptr, 0, 0},
        {"a value over two lines, blanks dropped", "开始\n母表号 1\n 2 ; 3\n结束",
         {QStringLiteral("|||12;3|@0,0,0,2,0")}, nullptr, 0, 0},
        {"comments anywhere, line breaks inside them counted",
         "// 汇总\n开始 /* 开始\n结束 */ 母表号 // 注 结束\n 7 /**/ 子表号/*x*/. 结束",
         {QStringLiteral("|||7|.@0,0,0,3,4")}, nullptr, 0, 0},
        {"a lead word given twice appends", "开始 母表号 1 母表号 2 结束", {QStringLiteral("|||12|@0,0,0,1,0")},
         nullptr, 0, 0},
        {"carriage returns and tabs", "开始\r\n\t年度\t2013\r结束\r\n", {QStringLiteral("||2013||@0,0,2,0,0")},
         nullptr, 0, 0},
        {"text between blocks is dropped", "开始 文件 a 结束 b 开始 年度 2013 结束",
         {QStringLiteral("a||||@1,0,0,0,0"), QStringLiteral("||2013||@0,0,1,0,0")}, nullptr, 0, 0},
        {"an open block at the end is not read", "开始 文件 a 结束 开始 年度 2013", {QStringLiteral("a||||@1,0,0,0,0")},
         nullptr, 0, 0},
        {"an open comment hides the rest", "开始 文件 a /* 结束", {}, nullptr, 0, 0},
        {"lead words outside blocks", "文件 a 开始 结束", {QStringLiteral("||||@0,0,0,0,0")}, nullptr, 0, 0},
        {"nothing", "", {}, nullptr, 0, 0},
        {"a block inside a block", "开始 文件 a\n  开始 结束", {}, "“开始”无“”配对！", 2, 3},
        {"an end without a block", "开始 结束\n结束", {QStringLiteral("||||@0,0,0,0,0")}, "“结束”无“开始”配对！", 2, 1},
        {"text before any lead word", "x", {}, "无先导词！", 1, 1},
        {"text after a block start", "开始 文件 a 结束\n开始\n\t\tx 结束", {QStringLiteral("a||||@1,0,0,0,0")},
         "无先导词！", 3, 3},
        {"a single slash is text", "开始 / 结束", {}, "无先导词！", 1, 4},
    };
    for (const ScriptCase &c : cases) {
        QList<CSummaryScript::Block> blocks;
        CSummaryScript::Error error;
        const bool ok = CSummaryScript::Parse(QString::fromUtf8(c.script), blocks, error);
        QStringList read;
        for (const CSummaryScript::Block &block : std::as_const(blocks))
            read.append(BlockText(block));
        EXPECT_EQ(read, c.blocks) << c.what;
        EXPECT_EQ(ok, c.error == nullptr) << c.what;
        if (c.error) {
            EXPECT_EQ(error.message, QStringLiteral("第%1行错误：\n\n").arg(c.line) + QString::fromUtf8(c.error)) << c.what;
            EXPECT_EQ(error.line, c.line) << c.what;
            EXPECT_EQ(error.column, c.column) << c.what;
        } else {
            EXPECT_TRUE(error.message.isEmpty()) << c.what;
        }
    }
}

TEST(CSummaryScript, TheDefaultScriptIsOneBlockOfTheDataCode)
{
    const QString script = CSummaryScript::DefaultScript(QStringLiteral("wxp"));
    EXPECT_TRUE(script.startsWith(QStringLiteral("开始\r\n  文件 wxp //在此输入要汇总的文件类型标识\r\n")));
    EXPECT_TRUE(script.endsWith(QStringLiteral("  子表号  //请在此处输入要汇总的子表号\r\n结束\r\n")));
    EXPECT_EQ(script.count(QStringLiteral("\r\n")), 7);
    QList<CSummaryScript::Block> blocks;
    CSummaryScript::Error error;
    ASSERT_TRUE(CSummaryScript::Parse(script, blocks, error));
    ASSERT_EQ(blocks.size(), 1);
    // The remarks behind the lead words are dropped as comments, so four values are empty and only
    // the file type is set.
    EXPECT_EQ(BlockText(blocks[0]), QStringLiteral("wxp||||@2,3,4,5,6"));
    // The line number goes into the text as given, 0 included.
    EXPECT_EQ(CSummaryScript::ValueError(CSummaryScript::AccountSets, 0), QStringLiteral("第0行错误：\n\n账套号错误！"));
}
