// The summary script: a small language that names the reports a report
// summary adds up. A script is a series of blocks between "开始" and "结束";
// inside a block the lead words "文件" (database-name prefix), "账套号"
// (account sets), "年度" (years), "母表号" (report numbers) and "子表号"
// (sub-number patterns) each take the text that follows them, blanks and
// line breaks left out, up to the next lead word, block word or comment.
// "//" comments run to the end of the line, "/*" comments to "*/".
//
// Parse reads a script into its complete blocks; what the values mean is
// the source search's (CSummarySourceSearch). Stateless.
#pragma once

#include <QList>
#include <QString>

class CSummaryScript
{
public:
    // The lead words, in the order in which they are tried.
    enum Lead { Prefix = 0, AccountSets = 1, Years = 2, Reports = 3, SubNumbers = 4, LeadCount = 5 };

    struct Block
    {
        QString values[LeadCount];
        // The line (from 1) of each lead word, 0 when it was not given.
        int lines[LeadCount] = {0, 0, 0, 0, 0};
    };

    // Where reading stopped: the message as the user sees it ("第%d行错误：
    // \n\n" and what is wrong), and the line and column (from 1, in
    // characters) of the text at fault. An empty message: no error.
    struct Error
    {
        QString message;
        int line = 0;
        int column = 0;
    };

    static QString LeadWord(int lead);
    // The text of a value error of a lead word given on `line` (0: not
    // given), such as "第3行错误：\n\n账套号错误！".
    static QString ValueError(int lead, int line);

    // Reads the script. The blocks closed by "结束" before the first error
    // go into `blocks`; a block still open at the end is dropped. False at
    // the first error, which `error` describes.
    static bool Parse(const QString &script, QList<Block> &blocks, Error &error);

    // The script a report without one starts from: one block with the
    // program's data code as the prefix and every other value left to its
    // default.
    static QString DefaultScript(const QString &dataCode);
};
