// Reading the standard interface's format file: sections and values, the
// checks made before the import touches anything, and the calendar with
// the business month its flags give.
#include "MessageRecorder.h"
#include "OddFiles.h"
#include "shell/admin/CStdInterfaceFile.h"
#include "shell/admin/StdInterfaceFormat.h"
#include "text/Gbk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The year matches the 2024 that read() passes, so this text gets through the account checks. It
// ends in a line break so that a test can append a [会计月历] section directly.
const QString kAccountSet = QStringLiteral("[帐套]\r\n单位名称=东城 供电所\r\n会计年度=2024\r\n软件名称=别家软件\r\n"
                                           "软件版本=3.1\r\n");

TEST(StdInterfaceFormat, SectionsAndValuesLoseTheirBlanks)
{
    // 期间 is also the start of the key 期间数, so the lookups below show that a key has to match as a
    // whole: 期间 gives "1,a", not the "2" of 期间数.
    const QString text = QStringLiteral("[帐套]\n单位名称 = 东城 所\n[会计月历]\n期间数=2\n期间=1,a\n期间=2,b\n[报表]\nx=1");
    // The expected text starts with the line break after the bracket and stops before the next
    // "[". The blank inside 东城 所 goes as well as those around the equals sign.
    EXPECT_EQ(GetFormatSection(text, QStringLiteral("帐套")), QStringLiteral("\n单位名称=东城所\n"));
    EXPECT_EQ(GetFormatSection(text, QStringLiteral("报表")), QStringLiteral("\nx=1"))
        << "the last section runs to the end";
    EXPECT_EQ(GetFormatSection(text, QStringLiteral("无")), QString());

    const QString calendar = GetFormatSection(text, QStringLiteral("会计月历"));
    struct
    {
        const char *key;
        // Counts from 0 among the lines with the same key. With two 期间 lines, 1 gives the second,
        // while 2 and -1 give an empty text.
        int n;
        const char *value;
    } cases[] = {{"期间数", 0, "2"}, {"期间", 0, "1,a"}, {"期间", 1, "2,b"}, {"期间", 2, ""}, {"期间", -1, ""},
                 {"年度", 0, ""}};
    for (const auto &c : cases) {
        EXPECT_EQ(GetFormatValue(calendar, QString::fromUtf8(c.key), c.n), QString::fromUtf8(c.value))
            << c.key << " " << c.n;
    }
}

// Each test gets a new fixture, so its folder starts empty and no message or value is carried over
// from another test.
class StdInterfaceFile : public testing::Test
{
protected:
    // Writes Format.int (GBK) and reads it for the open year 2024.
    bool read(const QString &text)
    {
        // WriteOnly truncates, so a second read() in the same test sees only its own text.
        QFile out(folder.filePath(QStringLiteral("Format.int")));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(Gbk::encode(text));
        // Closing flushes the buffered bytes; Read opens the file by its path and could otherwise
        // find it incomplete.
        out.close();
        return file.Read(folder.path(), QStringLiteral("Format.int"), 2024);
    }

    QTemporaryDir folder;
    MessageRecorder messages;
    CStdInterfaceFile file;
};

TEST_F(StdInterfaceFile, IsRefusedBeforeAnythingIsChanged)
{
    EXPECT_FALSE(file.Read(folder.path(), QStringLiteral("Format.int"), 2024));
    // The name exists here but is no file, and has to be reported just like a missing one.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Other.int")));
    EXPECT_FALSE(file.Read(folder.path(), QStringLiteral("Other.int"), 2024)) << "a folder of that name";
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("位置:\n%1\n下无格式文件：\nFormat.int").arg(folder.path()),
                                             QStringLiteral("位置:\n%1\n下无格式文件：\nOther.int").arg(folder.path())}));
    // Without this the two messages above would still be in the list compared below.
    messages.clear();

    // Each text gets one check further than the one before: no 帐套 section, a section without a
    // year, then a year other than the 2024 asked for.
    EXPECT_FALSE(read(QStringLiteral("[会计月历]\r\n期间数=12\r\n")));
    EXPECT_FALSE(read(QStringLiteral("[帐套]\r\n单位名称=东城\r\n")));
    EXPECT_FALSE(read(QStringLiteral("[帐套]\r\n会计年度=2023\r\n")));
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("格式文件中无帐套信息!"), QStringLiteral("格式文件中无年度信息!"),
                                             QStringLiteral("格式文件中的数据年度为：2023,与当前数据文件年度不一致!")}));
    for (const MessageRequest &request : messages.requests())
        EXPECT_EQ(request.icon, MsgIcon::Stop);
}

TEST_F(StdInterfaceFile, OnlyARegularFileOfBoundedSizeIsRead)
{
    // 16777217 bytes, one more than 16 MB. The content handed over is the account text that other
    // tests read successfully, so the size is the reason for the refusal.
    const QString huge =
        OddFiles::sparse(folder.path(), QStringLiteral("Format.int"), 16 * 1024 * 1024 + 1, Gbk::encode(kAccountSet));
    EXPECT_FALSE(file.Read(folder.path(), QStringLiteral("Format.int"), 2024));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("文件“%1”超过16兆字节，不能读取！").arg(huge)});
}

TEST_F(StdInterfaceFile, AsksWithTheValuesOfTheFile)
{
    ASSERT_TRUE(read(kAccountSet));
    EXPECT_EQ(file.UnitName(), QStringLiteral("东城供电所")) << "blanks are lost";
    EXPECT_EQ(file.Question(), QStringLiteral("单位名称：东城供电所\n数据年度：2024\n原用软件：别家软件(3.1)\n\n"
                                              "导入此数据时,将先删除当前年度数据文件中的数据,继续吗?"));
    EXPECT_FALSE(file.Text().contains(u'\r'));
    EXPECT_EQ(messages.count(), 0);

    // The unit name holds %2 and %1 itself. Filling the question by chained arg() calls would
    // replace them with later values, such as the year. This text also has bare \n line ends,
    // unlike the first.
    ASSERT_TRUE(read(QStringLiteral("[帐套]\n会计年度=2024\n单位名称=%2%1\n软件名称=x\n软件版本=y\n")));
    EXPECT_EQ(file.Question().section(u'\n', 0, 0), QStringLiteral("单位名称：%2%1")) << "not taken for markers";
}

TEST_F(StdInterfaceFile, TheCalendarFlagsGiveTheBusinessMonth)
{
    // For p = 3 this gives 期间=3,20240301,20241231,1. The month is padded to two digits, the period
    // number is not.
    const QString open = QStringLiteral("期间=%1,2024%2%3,20241231,1\r\n");
    QString allOpen;
    for (int p = 1; p <= 12; ++p)
        allOpen += open.arg(p).arg(p, 2, 10, QChar(u'0')).arg(QStringLiteral("01"));
    struct
    {
        QString periods;
        // Used twice: written as 期间数 and expected as the number of periods read.
        int count;
        // The expected month starts at 12, and a period flagged 0 lowers it to the one before. In
        // the third case period 3 gives 2, and period 4 would give 3, which does not raise it
        // again. Period 1 flagged 0 gives 0, even with all twelve open lines after it.
        int month;
    } cases[] = {
        {allOpen, 12, 12},
        {QStringLiteral("期间=1,20240101,20240131,0\r\n") + allOpen, 13, 0},
        {QStringLiteral("期间=1,20240101,20240131,1\r\n期间=2,20240201,20240229,1\r\n期间=3,20240301,20240331,0\r\n"
                        "期间=4,20240401,20240430,0\r\n"),
         4, 2},
        // A period beyond 12, or one past the month already reached, changes nothing.
        {QStringLiteral("期间=13,20240101,20240131,0\r\n期间=5,20240501,20240531,0\r\n期间=7,20240701,20240731,0\r\n"),
         3, 4},
        {QString(), 0, 12},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(read(kAccountSet + QStringLiteral("[会计月历]\r\n期间数=%1\r\n").arg(c.count) + c.periods));
        // Periods that don't affect the month still count: the list keeps period 13 and both lines
        // for period 1.
        EXPECT_EQ(file.Periods().size(), c.count);
        EXPECT_EQ(file.BusinessMonth(), c.month) << c.periods.toStdString();
    }

    ASSERT_TRUE(read(kAccountSet + QStringLiteral("[会计月历]\r\n期间数=1\r\n期间=12,2024120199,2024123199,1\r\n")));
    // Has to be an ASSERT, since the lines below index the first entry.
    ASSERT_EQ(file.Periods().size(), 1);
    EXPECT_EQ(file.Periods()[0].nPeriod, 12);
    EXPECT_EQ(file.Periods()[0].strStart, QStringLiteral("20241201")) << "dates keep their first 8 characters";
    EXPECT_EQ(file.Periods()[0].strEnd, QStringLiteral("20241231"));
    EXPECT_EQ(file.Periods()[0].nFlag, 1);
}

} // namespace
