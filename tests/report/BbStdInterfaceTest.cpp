// The report module's standard-interface data: the section and the data
// files written from a year database, a round trip between the engines
// that gives the month tables back cell for cell, whatever the export
// writes read back whole, the files the import refuses and the lines it
// skips, and the module's part in the shell's export.
#include "PeakHeap.h"
#include "ReportTablesFixture.h"
#include "ScopedModalRunner.h"
#include "ScopedProgramFolder.h"
#include "SqliteYearDatabase.h"
#include "TestImage.h"
#include "core/AtomicFileSet.h"
#include "db/CTqDbRd.h"
#include "db/SqlHelpers.h"
#include "report/model/BbStdInterface.h"
#include "report/model/CTqbbDataStore.h"
#include "report/module/CBbDataType.h"
#include "res/CommandIds.h"
#include "shell/frame/CTqApp.h"
#include "store/DataSourceList.h"
#include "text/Gbk.h"
#include "toolkit/dialogs/CFolderBrowseDlg.h"
#include "ui/ControlIds.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>

namespace {

const QChar kStdPart(1);

QByteArray StdFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The module's files written into the folder and put in place.
bool StdExport(CDatabase *db, const QString &folder)
{
    AtomicFileSet files;
    return BbStdInterface::Export(db, 2024, folder, files) && files.commit();
}

void StdWriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Rows of a select joined by "|", rows by "\n".
QString StdRows(CDatabase *db, const QString &sql, int longs, int texts)
{
    CTqDbRd rd(longs, 0, texts, db);
    EXPECT_TRUE(rd.Open(sql)) << sql.toStdString();
    QStringList rows;
    for (; rd.IsOpen() && !rd.IsEOF(); rd.MoveNext()) {
        QStringList values;
        for (int value : std::as_const(rd.m_lValues))
            values << QString::number(value);
        values += rd.m_strValues;
        rows << values.join(u'|');
    }
    return rows.join(u'\n');
}

// Report 5 "月报" (2 x 3): a title, numbers, a text, a negative-format
// number and a cell whose child text stands in for a blank parent text;
// its month tables 1 and 2 carry values of their own, its table 1\1 is
// below the first level. Report 3 "年报, 汇总" has no child tables.
void StoreStdReports(CDatabase *db)
{
    CTqbbData image = MakeImage(2, 3);
    image.sNa = QStringLiteral("月报");
    image.m_numFormats = {{2, 0}, {2, 0}, {2, 0}, {2, 2}, {-1, 2}, {2, 0}};
    const CTqbbDataStore store(db);
    auto cells = [&](const QString &month) {
        return QStringList{QStringLiteral("\x1b") + QStringLiteral("A标题"),
                           QString(kStdPart) + kStdPart + kStdPart + month + QStringLiteral("1"),
                           QStringLiteral("甲'乙"),
                           QStringLiteral(" ") + kStdPart + kStdPart + kStdPart + month + QStringLiteral(".5"),
                           QString(kStdPart) + kStdPart + kStdPart + QStringLiteral("-") + month,
                           QString()};
    };
    image.m_cellTexts = cells(QStringLiteral("1"));
    ASSERT_TRUE(store.SaveToDb(image, 5, QStringLiteral("1"), false));
    image.m_cellTexts = cells(QStringLiteral("2"));
    ASSERT_TRUE(store.SaveToDb(image, 5, QStringLiteral("2"), false));
    image.m_cellTexts = cells(QStringLiteral("9"));
    ASSERT_TRUE(store.SaveToDb(image, 5, QStringLiteral("1\\1"), false));
    CTqbbData plain = MakeImage(1, 1);
    plain.sNa = QStringLiteral("年报, 汇总");
    ASSERT_TRUE(store.SaveToDb(plain, 3, QString(), false));
}

const QString kStdSection = QStringLiteral("[报表]\n报表数=2\n报表名=年报， 汇总,报表3.txt\n报表名=月报,报表5.txt\n字段数=6\n"
                                        "字段=会计年度,0,2\n字段=会计期间,1,2\n字段=行号,2,2\n字段=列号,3,2\n"
                                        "字段=类型,4,2\n字段=值,5,2\n");

QString StdMonthLines(const QString &month)
{
    return QStringLiteral("2024\t#\t1\t1\t2\t标题\r\n"
                          "2024\t#\t1\t2\t1\t#1\r\n"
                          "2024\t#\t1\t3\t2\t甲'乙\r\n"
                          "2024\t#\t2\t1\t1\t#.5\r\n"
                          "2024\t#\t2\t2\t2\t-#\r\n"
                          "2024\t#\t2\t3\t1\t\r\n")
        .replace(u'#', month);
}

} // namespace

class BbStdInterfaceDb : public ReportTablesFixture
{
protected:
    // The imported reports: "number|rows|columns|name" per report, then
    // the directory, the sizes and the values.
    QString Imported(CDatabase *database)
    {
        return StdRows(database, QStringLiteral("Select nNo,nRowNum,nColNum,sNa From bbInfo Order by nNo"), 3, 1)
            + u'\n'
            + StdRows(database, QStringLiteral("Select nNo,sSubNo,sNa,srptNo From bbInfo7 Order by nNo,sSubNo"), 1, 3)
            + u'\n'
            + StdRows(database,
                   QStringLiteral("Select nNo,Count(*),Sum(nValue),sFlg From bbInfo3 Group by nNo,sFlg "
                                  "Order by nNo,sFlg"),
                   3, 1)
            + u'\n'
            + StdRows(database, QStringLiteral("Select nNo,nx,ny,sSubNo,sValue From bbInfo6 Order by nNo,sSubNo,ny,nx"),
                   3, 2);
    }

    QTemporaryDir folder;
};

TEST_F(BbStdInterfaceDb, WritesTheSectionAndOneDataFilePerParentReport)
{
    StoreStdReports(&db);
    EXPECT_EQ(BbStdInterface::FormatSection(&db).value_or(QString()), kStdSection);
    ASSERT_TRUE(StdExport(&db, folder.path()));
    EXPECT_EQ(StdFileBytes(folder.filePath(QStringLiteral("报表3.txt"))), QByteArray()) << "no child tables, empty file";
    EXPECT_EQ(StdFileBytes(folder.filePath(QStringLiteral("报表5.txt"))),
              Gbk::encode(StdMonthLines(QStringLiteral("1")) + StdMonthLines(QStringLiteral("2"))))
        << "codes dropped, child text for a blank parent text, a negative format makes a text, table 1\\1 "
           "left out";
    EXPECT_EQ(messages.count(), 0);

    // Without report tables there is nothing to tell, and no error box.
    CDatabase bare;
    ASSERT_TRUE(YearDatabaseFixture::create(source, kOtherYear, 2023) && bare.Open(source.source(), kOtherYear));
    EXPECT_TRUE(BbStdInterface::FormatSection(&bare).value_or(QString()).startsWith(
        QStringLiteral("[报表]\n报表数=0\n字段数=6\n")));
    EXPECT_EQ(messages.count(), 0);
}

// Exported on one engine and imported on the other, in both directions
// (on SQLite both sides are SQLite): every month table comes back with the
// values of its cells, under the report's place in the section.
TEST_F(BbStdInterfaceDb, ARoundTripBetweenTheEnginesGivesTheMonthTablesBack)
{
    struct Direction
    {
        const char *name;
        bool fromEmbedded;
    };
    for (const Direction &direction : {Direction{"embedded to tested", true}, Direction{"tested to embedded", false}}) {
        SqliteYearDatabase embedded(kOtherYear);
        CDatabase tested;
        const QString testedName = QStringLiteral("wxp0009202%1").arg(direction.fromEmbedded ? 4 : 5);
        ASSERT_TRUE(OpenWithTables(tested, testedName));
        CDatabase *from = direction.fromEmbedded ? &embedded.db : &tested;
        CDatabase *to = direction.fromEmbedded ? &tested : &embedded.db;
        StoreStdReports(from);
        QTemporaryDir exchange;
        const QString format = BbStdInterface::FormatSection(from).value_or(QString());
        ASSERT_TRUE(StdExport(from, exchange.path()));
        BbStdInterface::Import(to, 2024, format, exchange.path());

        EXPECT_EQ(Imported(to), QStringLiteral("1|10|4|年报，汇总\n2|2|3|月报\n"
                                               "1||年报，汇总|\n2||月报|\n2|1|月|\n2|2|月|\n"
                                               "1|4|1600|0\n1|10|700|1\n2|3|1200|0\n2|2|140|1\n"
                                               "2|1|1|1|标题\n2|2|1|1|11\n2|3|1|1|甲'乙\n2|1|2|1|1.5\n2|2|2|1|-1\n"
                                               "2|1|1|2|标题\n2|2|1|2|21\n2|3|1|2|甲'乙\n2|1|2|2|2.5\n2|2|2|2|-2"))
            << direction.name;
        CTqbbData month;
        ASSERT_TRUE(ReportRows(to).LoadFromDb(month, 2, QStringLiteral("2"), false)) << direction.name;
        EXPECT_EQ(month.m_cellTexts.size(), 6);
        EXPECT_EQ(month.m_cellTexts[3], QString(3, kStdPart) + QStringLiteral("2.5")) << direction.name;
    }
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// What the export writes comes back whole: a value of 10,000 GBK bytes in
// one line, a column past Z, and a unit's child table 101 beside child
// table 10, which the first two digits of its number would merge into.
TEST_F(BbStdInterfaceDb, WhatTheExportWritesComesBackWhole)
{
    const QString value = QStringLiteral("电费说明") + QString(4996, u'电');
    ASSERT_EQ(Gbk::byteWidth(value), 10000);
    CTqbbData image = MakeImage(1, 30);
    image.sNa = QStringLiteral("说明表");
    QMap<QString, QStringList> sent;
    for (const QString &child : {QStringLiteral("10"), QStringLiteral("101")}) {
        QStringList values(30);
        values[0] = child;
        values[29] = child + value;
        QStringList texts;
        for (const QString &cell : std::as_const(values))
            texts << QString(3, kStdPart) + cell;
        image.m_cellTexts = texts;
        ASSERT_TRUE(CTqbbDataStore(&db).SaveToDb(image, 1, child, false));
        sent[child] = values;
    }
    ASSERT_TRUE(StdExport(&db, folder.path()));
    CDatabase other;
    ASSERT_TRUE(OpenWithTables(other, kOtherYear));
    EXPECT_TRUE(
        BbStdInterface::Import(&other, 2024, BbStdInterface::FormatSection(&db).value_or(QString()), folder.path()));
    EXPECT_EQ(ReadLong(&other, QStringLiteral("Select nColNum From bbInfo Where nNo=1")), 30);
    for (auto child = sent.constBegin(); child != sent.constEnd(); ++child) {
        CTqbbData month;
        ASSERT_TRUE(ReportRows(&other).LoadFromDb(month, 1, child.key(), true));
        EXPECT_EQ(month.m_cellTexts, child.value()) << child.key().toStdString();
    }
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// A data file that cannot be read whole is refused with its reason and
// fails the import, so that the shell keeps the year as it was: a file far
// larger than any export (sparse here) and a FIFO in a data file's place.
TEST_F(BbStdInterfaceDb, AFileThatCannotBeReadWholeFailsTheImport)
{
    const QString section = QString(kStdSection).replace(QStringLiteral("报表数=2"), QStringLiteral("报表数=1"));
    const QString path = folder.filePath(QStringLiteral("报表3.txt"));
    const auto sparse = [&] {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.resize(qint64(256) * 1024 * 1024 + 1);
    };
    const auto fifo = [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; };
    const struct
    {
        std::function<bool()> make;
        QString message;
    } cases[] = {{sparse, QStringLiteral("文件“%1”超过256兆字节，不能读取！").arg(path)},
                 {fifo, QStringLiteral("“%1”不是普通文件，不能读取！").arg(path)}};
    for (const auto &c : cases) {
        messages.clear();
        QFile::remove(path);
        ASSERT_TRUE(c.make());
        EXPECT_FALSE(BbStdInterface::Import(&db, 2024, section, folder.path()));
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From bbInfo7")), 0);
    }
}

// A file whose lines would make more child tables than a report holds is
// refused before anything is written, also when it is not the first file;
// a report takes as many as it holds.
TEST_F(BbStdInterfaceDb, AFileOfMoreChildTablesThanAReportHoldsIsRefused)
{
    const QString section = QStringLiteral("[报表]\n报表数=2\n报表名=月报,报表1.txt\n报表名=单位表,报表2.txt\n字段数=6\n"
                                           "字段=会计年度,0,2\n字段=会计期间,1,2\n字段=行号,2,2\n字段=列号,3,2\n"
                                           "字段=类型,4,2\n字段=值,5,2\n");
    StdWriteFile(folder.filePath(QStringLiteral("报表1.txt")),
                 Gbk::encode(StdMonthLines(QStringLiteral("1")) + StdMonthLines(QStringLiteral("2"))));
    const auto units = [&](int count) {
        QByteArray lines;
        for (int unit = 1; unit <= count; ++unit)
            lines += QByteArray("2024\t") + QByteArray::number(unit) + "\t1\t1\t1\t9\r\n";
        StdWriteFile(folder.filePath(QStringLiteral("报表2.txt")), lines);
    };
    units(1001);
    EXPECT_FALSE(BbStdInterface::Import(&db, 2024, section, folder.path()));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("文件“%1”中的数据要建立的子表多于1000个，一张报表容纳不下，不能导入！")
                              .arg(folder.filePath(QStringLiteral("报表2.txt")))});
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From bbInfo7")), 0);
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From bbInfo6")), 0);

    messages.clear();
    units(1000);
    EXPECT_TRUE(BbStdInterface::Import(&db, 2024, section, folder.path()));
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From bbInfo7 Where nNo=2 And sSubNo<>''")), 1000);
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From bbInfo7 Where nNo=1 And sSubNo<>''")), 2);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// A file of many child tables is read a line at a time: the import holds
// less than twice the file at its peak, beside SQLite's page cache, where
// it held six times it.
TEST_F(BbStdInterfaceDb, ALargeFileIsImportedInBoundedMemory)
{
    const QString section = QString(kStdSection).replace(QStringLiteral("报表数=2"), QStringLiteral("报表数=1"));
    QByteArray lines;
    for (int month = 1; month <= 300; ++month) {
        for (int row = 1; row <= 12; ++row) {
            for (int column = 1; column <= 12; ++column)
                lines += "2024\t" + QByteArray::number(month) + '\t' + QByteArray::number(row) + '\t'
                         + QByteArray::number(column) + "\t1\t" + QByteArray::number(row * column * 7) + "\r\n";
        }
    }
    StdWriteFile(folder.filePath(QStringLiteral("报表3.txt")), lines);
    // SQLite's page cache, which holds the pages written up to its size,
    // is kept small so that it does not stand for the import's memory.
    SqlDataSource small = source.source();
    small.cacheMiB = 1;
    CDatabase year;
    ASSERT_TRUE(year.Open(small, kYear));
    qint64 peak = 0;
    {
        const PeakHeap heap;
        EXPECT_TRUE(BbStdInterface::Import(&year, 2024, section, folder.path()));
        peak = heap.bytes();
    }
    EXPECT_LT(peak, 2 * lines.size() + small.cacheMiB * 1024 * 1024) << "file " << lines.size();
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From bbInfo7 Where nNo=1 And sSubNo<>''")), 300);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// A value longer than a cell holds is refused as it is read, before
// anything is written: the reading keeps no more of it than a cell holds
// and stops there, naming the cell also when its row and column come after
// the value in the line. A value as long as a cell holds comes in whole.
TEST_F(BbStdInterfaceDb, AValueLongerThanACellHoldsIsRefusedAsItIsRead)
{
    const QString section = QString(kStdSection).replace(QStringLiteral("报表数=2"), QStringLiteral("报表数=1"));
    QString valueFirst = section;
    valueFirst.replace(QStringLiteral("会计年度,0"), QStringLiteral("会计年度,1"))
        .replace(QStringLiteral("会计期间,1"), QStringLiteral("会计期间,2"))
        .replace(QStringLiteral("行号,2"), QStringLiteral("行号,3"))
        .replace(QStringLiteral("列号,3"), QStringLiteral("列号,4"))
        .replace(QStringLiteral("类型,4"), QStringLiteral("类型,5"))
        .replace(QStringLiteral("值,5"), QStringLiteral("值,0"));
    // Rows of 250, 249, ... 1 characters: the most a cell holds.
    const QByteArray most(CTqbbDataStore::kMaxCellValueLength, 'x');
    const QByteArray huge(4 * 1024 * 1024, 'y');
    const struct
    {
        const char *what;
        QString section;
        QByteArray lines;
        QString message;
    } cases[] = {
        {"as long as a cell holds", section, "2024\t1\t1\t1\t2\t" + most + "\r\n", QString()},
        {"one character more", section, "2024\t1\t1\t1\t2\t" + most + "x\r\n",
         QStringLiteral("第1行第1列的内容过长！")},
        {"megabytes, the first of two", section,
         "2024\t1\t2\t1\t2\tok\r\n2024\t1\t3\t2\t2\t" + huge + "\r\n2024\t1\t4\t4\t2\t" + huge + "\n",
         QStringLiteral("第3行第2列的内容过长！")},
        {"before its row and column", valueFirst, huge + "\t2024\t1\t7\t3\t2\r\n", QStringLiteral("第7行第3列的内容过长！")},
    };
    for (const auto &c : cases) {
        messages.clear();
        StdWriteFile(folder.filePath(QStringLiteral("报表3.txt")), c.lines);
        CDatabase year;
        ASSERT_TRUE(OpenWithTables(year, kOtherYear));
        qint64 peak = 0;
        bool imported = false;
        {
            const PeakHeap heap;
            imported = BbStdInterface::Import(&year, 2024, c.section, folder.path());
            peak = heap.bytes();
        }
        if (c.message.isEmpty()) {
            EXPECT_TRUE(imported) << c.what;
            EXPECT_EQ(messages.count(), 0) << c.what;
            CTqbbData month;
            ASSERT_TRUE(ReportRows(&year).LoadFromDb(month, 1, QStringLiteral("1"), true)) << c.what;
            EXPECT_EQ(month.m_cellTexts.value(0), QString::fromLatin1(most)) << c.what;
        } else {
            EXPECT_FALSE(imported) << c.what;
            EXPECT_EQ(messages.texts(), QStringList{c.message}) << c.what;
            EXPECT_EQ(ReadLong(&year, QStringLiteral("Select Count(*) From bbInfo7")), 0) << c.what;
        }
        EXPECT_LT(peak, huge.size() / 4) << c.what;
        year.Close();
        ASSERT_TRUE(source.connect()->dropDatabase(kOtherYear));
    }
}

// The lines and entries the import leaves out, the lines counted in a
// message, and what a report gets from a file of no usable lines.
TEST_F(BbStdInterfaceDb, ImportSkipsWhatDoesNotFitAndNumbersReportsByTheirPlace)
{
    const QByteArray lines = Gbk::encode(QStringLiteral("2024\t3\t12\t5\t1\t7\r\n"
                                                        "2024\t3\t1\t1\t2\tx\ty\tz\r\n"    // eight fields
                                                        "2023\t3\t1\t1\t2\told\r\n"         // another year
                                                        "2024\t0\t1\t1\t2\tm0\r\n"          // no child table
                                                        "2024\t3\t0\t1\t2\tr\r\n"           // no row
                                                        "2024\t3\t1\tC\t2\tc\r\n"           // no column
                                                        "2024\t3\t999\t5000\t2\tg\r\n"      // a grid beyond the store
                                                        "\r\n"
                                                        "2024\t3\t2\t2\t2\tfirst\r"         // a line ended by CR
                                                        "2024\t3\t2\t2\t2\t后'者\n"         // the last for a cell wins
                                                        "2024\t4\t1\t1\t1\t\r\n"));          // an empty value
    // The chosen folder lies in the test's folder, which holds a file too.
    const QDir in(folder.filePath(QStringLiteral("in")));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("in")));
    StdWriteFile(in.filePath(QStringLiteral("报表7.txt")), lines);
    StdWriteFile(in.filePath(QStringLiteral("空.txt")), Gbk::encode(QStringLiteral("2023\t1\t1\t1\t1\t9\r\n")));
    StdWriteFile(folder.filePath(QStringLiteral("outside.txt")), Gbk::encode(QStringLiteral("2024\t1\t1\t1\t1\t9\n")));
    const QString section = QStringLiteral("[帐套]\n单位名称=东城\n[报表]\n报表数=5\n"
                                           "报表名=  甲 表 ,缺.txt\n"
                                           "报表名=乙表,报表7.txt\n"
                                           "报表名=丙表,空.txt\n"
                                           "报表名=外表,../outside.txt\n"
                                           "字段数=6\n字段=会计年度,0,2\n字段=会计期间,1,2\n字段=行号,2,2\n"
                                           "字段=列号,3,2\n字段=类型,4,2\n字段=值,5,2\n");
    const auto skipped = [&](const QString &file, int lines) {
        return QStringLiteral("文件“%1”中有%2行数据的格式、年度或位置不对，未导入！").arg(in.filePath(file)).arg(lines);
    };
    EXPECT_TRUE(BbStdInterface::Import(&db, 2024, section, in.path()));
    EXPECT_EQ(messages.texts(),
              QStringList({skipped(QStringLiteral("报表7.txt"), 6), skipped(QStringLiteral("空.txt"), 1)}));
    EXPECT_EQ(Imported(&db), QStringLiteral("2|12|5|乙表\n3|10|4|丙表\n"
                                            "2||乙表|\n2|3|月|\n3||丙表|\n"
                                            "2|5|2000|0\n2|12|840|1\n3|4|1600|0\n3|10|700|1\n"
                                            "2|2|2|3|后'者\n2|5|12|3|7"))
        << "a missing file, a name leading out of the folder and a fifth entry that is not there are skipped";

    // Without the year field every year's line counts; without a field the
    // import needs, or with too few fields, nothing is read.
    CDatabase other;
    ASSERT_TRUE(OpenWithTables(other, kOtherYear));
    QString yearless = section;
    yearless.replace(QStringLiteral("字段=会计年度,0,2\n"), QString());
    messages.clear();
    BbStdInterface::Import(&other, 2024, yearless, in.path());
    EXPECT_EQ(ReadLong(&other, QStringLiteral("Select Count(*) From bbInfo6 Where nNo=3")), 1);
    EXPECT_EQ(messages.texts(), QStringList{skipped(QStringLiteral("报表7.txt"), 5)});
    messages.clear();
    for (const QString &broken : {QString(section).replace(QStringLiteral("字段=值,5,2"), QStringLiteral("字段=值,9,2")),
                                  QString(section).replace(QStringLiteral("字段数=6"), QStringLiteral("字段数=3")),
                                  QString(section).replace(QStringLiteral("[报表]"), QStringLiteral("[表]"))}) {
        CDatabase fresh;
        ASSERT_TRUE(OpenWithTables(fresh, QStringLiteral("wxp00032024")));
        BbStdInterface::Import(&fresh, 2024, broken, in.path());
        EXPECT_EQ(ReadLong(&fresh, QStringLiteral("Select Count(*) From bbInfo7")), 0) << broken.toStdString();
        fresh.Close();
        source.connect()->dropDatabase(QStringLiteral("wxp00032024"));
    }
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// The module's part in the shell's commands: the shell's export writes the
// section into the format file and the module's data files beside it; the
// module's import reads them from the current folder into the open year.
TEST(BbDataTypeStdInterfaceDb, TheShellsExportCarriesTheReportsAndTheModuleReadsThemBack)
{
    ScopedProgramFolder programFolder;
    MessageRecorder messages;
    TestDataSource source;
    ASSERT_TRUE(DataSourceList::save(QStringLiteral("MQIS"), source.source()));
    ASSERT_TRUE(YearDatabaseFixture::create(source, kYear));
    CTqApp app;
    (new CBbDataType)->Register();
    ASSERT_TRUE(app.OpenLocalDatabase());
    app.m_dsnInfo.m_strUser = source.user();
    app.m_dsnInfo.m_strDatabase = kYear;
    ASSERT_TRUE(app.m_accountDb.Open(&app.m_dsnInfo, kYear, QStringLiteral("101"), false));
    CDatabase *db = GetAppDatabase();
    ASSERT_TRUE(ReportTables::Create(db));
    StoreStdReports(db);

    QTemporaryDir exchange;
    ScopedModalRunner runner;
    runner.Answer<CFolderBrowseDlg>([&](CFolderBrowseDlg &dialog) {
        FindControlAs<QLineEdit>(&dialog, CFolderBrowseDlg::IdFolder)->setText(exchange.path());
        dialog.OnOK();
        return dialog.result();
    });
    const QString current = QDir::currentPath();
    ASSERT_TRUE(app.executeCommand(Cmd::ExportStdInterface));
    const QString format = Gbk::decode(StdFileBytes(exchange.filePath(QStringLiteral("Format.int"))));
    EXPECT_TRUE(format.contains(QString(kStdSection).replace(u'\n', QStringLiteral("\r\n")))) << format.toStdString();
    EXPECT_EQ(StdFileBytes(exchange.filePath(QStringLiteral("报表5.txt"))).size(),
              Gbk::encode(StdMonthLines(QStringLiteral("1")) + StdMonthLines(QStringLiteral("2"))).size());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("导出完毕："))) << messages.texts()[0].toStdString();
    messages.clear();

    for (const char *table : {"bbInfo", "bbInfo3", "bbInfo5", "bbInfo6", "bbInfo7"})
        ASSERT_TRUE(ExecSql(db, QStringLiteral("Delete From %1").arg(QLatin1String(table))));
    QDir::setCurrent(exchange.path());
    app.Modules().front()->ImportStdInterface(QString(format).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QDir::setCurrent(current);
    EXPECT_EQ(ReadLong(db, QStringLiteral("Select Count(*) From bbInfo6 Where nNo=2")), 10);
    EXPECT_EQ(ReadString(db, QStringLiteral("Select sNa From bbInfo Where nNo=1")), QStringLiteral("年报，汇总"));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}
