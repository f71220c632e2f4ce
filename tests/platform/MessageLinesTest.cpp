// The lines of a message broken where a Chinese reader breaks them: after a
// mark that ends a part of a sentence, never inside a quoted term, a path
// or a Latin word, and no line begun with a closing mark.
#include "ui/MessageLines.h"

#include <QApplication>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

TEST(MessageLines, BreaksWhereChineseTextBreaks)
{
    const QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    const struct
    {
        const char *what;
        const char *text;
        // The line that just fits.
        const char *fits;
        const char *lines;
    } cases[] = {
        {"lines that fit stay", "甲乙丙，丁\n戊己", "甲乙丙，丁", "甲乙丙，丁\n戊己"},
        {"after the last comma that fits", "甲乙丙，丁戊己，庚辛壬癸", "甲乙丙，丁戊己，庚", "甲乙丙，丁戊己，\n庚辛壬癸"},
        {"not inside a quoted term", "请在“设置”→“卡本 ...”中增加", "请在“设置”→“卡", "请在\n“设置”→“卡本 ...”\n中增加"},
        {"a path whole on its line", "文件：/home/会计/报表/rep7.bbdata，请选择", "文件：/home/会计",
         "文件：\n/home/会计/报表/rep7.bbdata，\n请选择"},
        {"no line begins with a closing mark", "甲乙丙丁。”戊己", "甲乙丙丁。", "甲乙丙\n丁。”戊己"},
        {"between characters only without marks", "甲乙丙丁戊己庚辛", "甲乙丙丁", "甲乙丙丁\n戊己庚辛"},
        {"a Latin word whole", "abc defghijkl mn", "abc defg", "abc\ndefghijkl\nmn"},
    };
    for (const auto &c : cases) {
        const int width = metrics.horizontalAdvance(QString::fromUtf8(c.fits));
        EXPECT_EQ(MessageLines::Break(QString::fromUtf8(c.text), font, width), QString::fromUtf8(c.lines)) << c.what;
    }
}

} // namespace
