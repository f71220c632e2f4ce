// Writing a whole database into a backup archive and replacing it by one,
// on the engine under test.
#include "DiskFaults.h"
#include "MessageRecorder.h"
#include "OddFiles.h"
#include "TestDataSource.h"
#include "YearDatabaseFixture.h"
#include "db/ArchiveReader.h"
#include "db/ArchiveSection.h"
#include "db/ArchiveWriter.h"
#include "db/CTqMDBBak.h"
#include "db/HandChangeMark.h"
#include "db/SqlHelpers.h"
#include "db/SystemTables.h"
#include "text/Gbk.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <random>

namespace {

// Set into m_strTime before saving, so that two backups of the same rows can be compared byte for
// byte.
const QString kTime = QStringLiteral("2024年3月5\t日9时7分");
const QString kOpenFailed = QStringLiteral("打开文档失败。");
// The tail of the message for a refused row or section. The text before it names the section or
// the statement, so tests compare it with endsWith or put the section text in front.
const QString kInsertFailed = QStringLiteral("\n插入记录行出错，恢复失败！");

// A module's table of the year database of these tests.
const QString kFeeTable = QStringLiteral("CREATE TABLE UserFee (HoNo int, Na varchar(40), Dl float, Je numeric(14,2), "
                                         "Mt int, Adr varchar(200))");

// The tables the application makes in a fresh year database of these tests.
void createTables(CDatabase *target, const QString &feeTable = kFeeTable)
{
    // Used as the createTables callback, which fills the fresh database of a restore. Tests pass
    // another feeTable to make that database refuse certain rows or lack a column.
    SystemTables::Create(target);
    ExecSql(target, feeTable);
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a test comparing two files first asserts
    // that one of them is not empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class CTqMDBBakDb : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(YearDatabaseFixture::create(source, kYear, 2024));
        ASSERT_TRUE(db.Open(source.source(), kYear));
        exec(kFeeTable);
        // Values at the edges of their kinds: a quote inside a text, a real with more digits than
        // six decimals keep, and the smallest int. The next row holds the largest.
        exec(QStringLiteral("INSERT INTO UserFee VALUES (1, 'O''Brien', 1234.5678901234567, 12.34, -2147483648, "
                            "'北京市''海淀区')"));
        exec(QStringLiteral("INSERT INTO UserFee VALUES (2, 'y', 3.0, 0, 2147483647, '')"));
        // 150 letters and 20 two-byte characters make 190 bytes in GBK, within the column's 200.
        exec(QStringLiteral("INSERT INTO UserFee VALUES (3, 'x', 0.1, -0.5, 0, '%1')")
                 .arg(QString(150, u'a') + QString(20, QChar(0x7535))));
        exec(QStringLiteral("INSERT INTO SYSCSTAB VALUES (9133, 1, '1', '5')"));
        ASSERT_EQ(messages.count(), 0);
    }

    void exec(const QString &sql) { ASSERT_EQ(ExecSql(&db, sql), 1) << sql.toStdString(); }

    // The defaults agree with the fixture's database, so the header of a file from save() matches
    // on load. The operator's name and code go into the header as one text, 张三(102).
    static CBackupContext context(int product = 7, int year = 2024)
    {
        CBackupContext c;
        c.nProduct = product;
        c.nYear = year;
        c.strUnit = QStringLiteral("测试单位");
        c.strOperatorName = QStringLiteral("张三");
        c.strOperatorCode = QStringLiteral("102");
        c.createTables = [](CDatabase *target) { createTables(target); };
        return c;
    }

    // Writes the open database into a file of the test folder.
    QString save(const QString &name, const CBackupContext &c = context())
    {
        // The file name is taken below the temporary folder, which is removed with the fixture.
        // The check is an EXPECT because an ASSERT cannot be used in a function that returns a
        // value.
        const QString path = dir.filePath(name);
        CTqMDBBak bak(&db, c);
        bak.m_strTime = kTime;
        EXPECT_TRUE(bak.SaveBackup(path));
        return path;
    }

    // Mode 0 judges only the kind of the file, 1 also matches its header with the context and
    // database, 2 restores if they match, and 3 restores without that match. A new object is used
    // for each call, so no header read earlier carries over.
    bool load(const QString &path, int mode, const CBackupContext &c = context())
    {
        CTqMDBBak bak(&db, c);
        return bak.LoadBackup(path, mode);
    }

    // Every row of every table, and the databases of the data source: what
    // a refused restore must leave as it was. A null reads as an empty text,
    // as the archive keeps it. The year's mark of changes by hand is left
    // out: a restore moves it on.
    std::string snapshot()
    {
        SqlEngine *engine = db.engine();
        QStringList lines = engine->databases();
        lines.sort(Qt::CaseInsensitive);
        // The name of the open database goes first, so a restore that left the connection on
        // another database would show as well.
        lines.prepend(engine->currentDatabase().toLower());
        QStringList tables = engine->tables();
        tables.sort(Qt::CaseInsensitive);
        for (const QString &table : tables) {
            QStringList rows;
            auto result = engine->query(QStringLiteral("Select * From ") + table);
            // A query that fails gives no result, and the table is then listed without rows.
            while (result && result->next()) {
                QStringList values;
                for (int i = 0; i < result->columnCount(); ++i)
                    values.append(result->text(i));
                // The first column is compared in each table, not only in SysCsTab, so a row
                // elsewhere that begins with the same number is left out too.
                if (values.value(0) != QString::number(HandChangeMark::kGroup))
                    rows.append(values.join(u'|'));
            }
            // The Select has no Order By, so the rows are sorted here to make two snapshots
            // comparable.
            rows.sort();
            lines.append(table + u':' + rows.join(u';'));
        }
        return lines.join(u'\n').toStdString();
    }

    MessageRecorder messages;
    TestDataSource source;
    QTemporaryDir dir;
    // Declared after the data source and the folder, so it is destroyed before them.
    CDatabase db;
};

TEST_F(CTqMDBBakDb, RestoresTheSameRowsAndWritesTheSameBytes)
{
    exec(QStringLiteral("INSERT INTO UserFee VALUES (4, NULL, NULL, NULL, NULL, NULL)"));
    const QString first = save(QStringLiteral("first.bak"));
    const QString second = save(QStringLiteral("second.bak"));
    ASSERT_FALSE(fileBytes(first).isEmpty());
    EXPECT_EQ(fileBytes(first), fileBytes(second));
    const std::string before = snapshot();

    // One deleted, one changed and one added row: the restore must undo all three, so merely
    // adding the file's rows would not be enough.
    exec(QStringLiteral("DELETE FROM UserFee WHERE HoNo < 3"));
    exec(QStringLiteral("UPDATE SYSTAB SET NA = '坏'"));
    exec(QStringLiteral("INSERT INTO OPR VALUES ('199', 'x', NULL)"));
    ASSERT_TRUE(load(first, 2));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(db.GetDatabaseName().toLower(), kYear);

    // Nulls come back as 0 and empty texts, everything else as it was.
    QString after = QString::fromStdString(snapshot());
    // The null row reads "4|||||" before the restore and "4||0|0.00|0|" after it, or with a plain
    // 0 for Je. Only that row is turned back, so other differences still show.
    after.replace(QRegularExpression(QStringLiteral("4\\|\\|0\\|0(\\.00)?\\|0\\|")), QStringLiteral("4|||||"));
    EXPECT_EQ(after.toStdString(), before);
    EXPECT_DOUBLE_EQ(ReadDouble(&db, QStringLiteral("Select Dl From UserFee Where HoNo=1")).value(), 1234.5678901234567);
    EXPECT_EQ(ReadDouble(&db, QStringLiteral("Select Dl From UserFee Where HoNo=1")), 1234.5678901234567)
        << "reals come back whole, not with six decimals";
    EXPECT_EQ(ReadString(&db, QStringLiteral("Select Adr From UserFee Where HoNo=1")),
              QStringLiteral("北京市'海淀区"));

    // Without the mark the restore moved, a backup writes the same bytes.
    exec(QStringLiteral("Delete From SysCsTab Where Cs=%1").arg(HandChangeMark::kGroup));
    // Row 4 now holds zeros and empty texts where it held nulls, yet the bytes agree, because the
    // archive writes both alike.
    EXPECT_EQ(fileBytes(save(QStringLiteral("third.bak"))), fileBytes(first));
}

// The restored year comes back with the mark its backup held, which a
// workstation may have read since: the restore moves it on, so that every
// reader of the year before it takes it for a change by hand.
TEST_F(CTqMDBBakDb, ARestoreMovesTheYearsMarkOfChangesByHand)
{
    const QString selectMark = QStringLiteral("Select CsVal From SysCsTab Where Cs=%1 And CsN=0").arg(HandChangeMark::kGroup);
    ASSERT_TRUE(HandChangeMark::Move(&db));
    // The mark as a workstation would have read it. The backup is written after this, so it holds
    // the same value, and putting the rows back unchanged would make the last comparison fail.
    const QString read = ReadString(&db, selectMark).value();
    ASSERT_FALSE(read.isEmpty());
    ASSERT_TRUE(load(save(QStringLiteral("marked.bak")), 2));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    const QString restored = ReadString(&db, selectMark).value();
    EXPECT_FALSE(restored.isEmpty());
    EXPECT_NE(restored, read);
}

TEST_F(CTqMDBBakDb, ArchiveBytesAreTheDocumentedFormat)
{
    CDatabase other;
    source.connect(QStringLiteral("wxp00022024"));
    ASSERT_TRUE(other.Open(source.source(), QStringLiteral("wxp00022024")));
    // A single table with one row and one column of each kind keeps the whole archive short enough
    // to spell out below. The text column stands first on purpose, since the archive regroups the
    // columns.
    ASSERT_EQ(ExecSql(&other, QStringLiteral("CREATE TABLE Xy (NaMe varchar(10), Py int, Dl numeric(10,2))")), 1);
    ASSERT_EQ(ExecSql(&other, QStringLiteral("INSERT INTO Xy VALUES ('甲''', 5, 2.5)")), 1);
    const QString path = dir.filePath(QStringLiteral("xy.bak"));
    CTqMDBBak bak(&other, context());
    bak.m_strTime = kTime;
    ASSERT_TRUE(bak.SaveBackup(path));

    // A text is its length in GBK bytes followed by those bytes. One length byte is enough for the
    // short texts here.
    auto text = [](const QString &t) {
        const QByteArray bytes = Gbk::encode(t);
        return char(bytes.size()) + bytes;
    };
    // The kind mark is a text as well: length 9, then nine bytes.
    QByteArray expected = QByteArray::fromHex("09" "02030604081b151007");
    expected += text(QStringLiteral("wxp00022024"));
    // The product and the year as four-byte integers, lowest byte first: 2024 is 0x07e8 and so e8
    // 07 00 00.
    expected += QByteArray::fromHex("07000000" "e8070000");
    expected += text(QStringLiteral("测试单位")) + text(QStringLiteral("张三(102)")) + text(kTime);
    // The number of tables, followed by one section for each.
    expected += QByteArray::fromHex("01000000");
    // The section text lists integers, then reals, then texts, so Py and Dl come before NaMe
    // although the table was made with NaMe first.
    expected += text(QStringLiteral("Xy(Py,Dl,NaMe)"));
    // Three columns, of which one integer, one real and one text, and then one row.
    expected += QByteArray::fromHex("03000000" "01000000" "01000000" "01000000" "01000000");
    // The row follows in the order of the section text: 5 as an integer, then 2.5 as an eight-byte
    // double with its lowest byte first.
    expected += QByteArray::fromHex("05000000" "0000000000000440");
    expected += text(QStringLiteral("甲'"));
    EXPECT_EQ(fileBytes(path).toHex(), expected.toHex());
}

// A backup of a year names its data source after the time, announced by a
// byte after the kind mark, so that programs of earlier versions take it
// for another kind of file; this one reads both kinds.
TEST_F(CTqMDBBakDb, ABackupNamesItsDataSourceAndArchivesWithoutOneStayReadable)
{
    CBackupContext named = context();
    named.strDataSource = QStringLiteral("城东");
    const QString withSource = save(QStringLiteral("named.bak"), named);
    const QString without = save(QStringLiteral("plain.bak"));
    const QByteArray bytes = fileBytes(withSource);
    const QByteArray plain = fileBytes(without);
    // The mark's text is one byte longer here: length 0a instead of 09, the same nine bytes, then
    // 01.
    EXPECT_EQ(bytes.left(11).toHex(), QByteArray("0a02030604081b15100701"));
    // Two characters of two bytes each give the length 4. This local hides the fixture's data
    // source of the same name until the end of the test.
    const QByteArray source = char(4) + Gbk::encode(QStringLiteral("城东"));
    const qsizetype headerEnd = plain.indexOf(Gbk::encode(kTime)) + Gbk::encode(kTime).size();
    // The extra byte in the mark shifts everything after it by one, so the end of the time found
    // in the plain file lies at headerEnd + 1 here.
    EXPECT_EQ(bytes.mid(headerEnd + 1, source.size()), source) << "after the time";
    EXPECT_EQ(bytes.mid(headerEnd + 1 + source.size()), plain.mid(headerEnd)) << "the rest as before";

    for (const QString &path : {withSource, without}) {
        const bool hasSource = path == withSource;
        SCOPED_TRACE(hasSource ? "named" : "plain");
        // Made without a database or context, which reading a header does not need.
        CTqMDBBak header;
        ASSERT_TRUE(header.ReadHeaderOf(path));
        EXPECT_EQ(header.m_strDataSource, hasSource ? QStringLiteral("城东") : QString());
        // The announcing byte is not part of the kind that was read, so both files compare equal
        // to the plain mark.
        EXPECT_EQ(header.m_strKindRead, header.m_strKind);
        EXPECT_EQ(header.m_strTime, kTime);
        EXPECT_TRUE(load(path, 0));
        EXPECT_TRUE(load(path, 1));
        // A full restore from each file, not just a look at the header: the reader must find the
        // first section at the right place with and without the name.
        EXPECT_TRUE(load(path, 2));
    }
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    EXPECT_FALSE(CTqMDBBak().ReadHeaderOf(dir.filePath(QStringLiteral("missing.bak"))));
    writeFile(dir.filePath(QStringLiteral("text.bak")), "not an archive at all");
    EXPECT_FALSE(CTqMDBBak().ReadHeaderOf(dir.filePath(QStringLiteral("text.bak"))));
    EXPECT_EQ(messages.count(), 0) << "a header read alone tells nothing";
}

TEST_F(CTqMDBBakDb, TableListPutsTheSystemTablesFirst)
{
    CDatabase other;
    source.connect(QStringLiteral("wxp00022024"));
    ASSERT_TRUE(other.Open(source.source(), QStringLiteral("wxp00022024")));
    CTqMDBBak bak(&other, context());
    QStringList tables;
    EXPECT_FALSE(bak.GetTableList(tables)) << "a database without tables";
    // System tables and others are made in mixed order and spelling, so that neither the order of
    // creation nor the alphabet gives the expected list.
    for (const char *name : {"A", "SysCsTab", "B", "SYSTAB", "dtproperties", "MenTab"})
        ASSERT_EQ(ExecSql(&other, QStringLiteral("CREATE TABLE %1 (N int)").arg(QLatin1String(name))), 1);
    ASSERT_TRUE(bak.GetTableList(tables));
    // SYSTAB comes back as SysTab and ahead of SysCsTab, the other tables follow, and dtproperties
    // and MenTab are left out.
    EXPECT_EQ(tables, (QStringList{"SysTab", "SysCsTab", "A", "B"}));
}

TEST_F(CTqMDBBakDb, ColumnOfAnotherKindStopsTheBackupAndKeepsTheOldFile)
{
    // A date is neither integer, real nor text, the three kinds an archive section can hold.
    exec(QStringLiteral("CREATE TABLE Dated (N int, D date)"));
    const QString path = dir.filePath(QStringLiteral("kept.bak"));
    writeFile(path, "old backup");
    CTqMDBBak bak(&db, context());
    EXPECT_FALSE(bak.SaveBackup(path));
    ASSERT_EQ(messages.texts(), QStringList{QStringLiteral("Dated表中有无效的栏(D-0)，备份失败！")});
    EXPECT_EQ(messages.requests()[0].icon, MsgIcon::Stop);
    // The path already held a file, and a backup that stops must not have replaced or emptied it.
    EXPECT_EQ(fileBytes(path), QByteArray("old backup"));
}

// A full disk fails the archive however small it is, and the old one stays.
TEST_F(CTqMDBBakDb, AFullDiskKeepsTheOldFile)
{
    const QString path = dir.filePath(QStringLiteral("kept.bak"));
    writeFile(path, "old backup");
    {
        // The block ends the object's life before the checks below, so the file is read back after
        // the limit's scope.
        FileSizeLimit full(10);
        EXPECT_FALSE(CTqMDBBak(&db, context()).SaveBackup(path));
    }
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("保存文档失败。")});
    EXPECT_EQ(fileBytes(path), QByteArray("old backup"));
}

// Records what a job tells it and asks the job to stop after `stopAfter`
// steps (never when 0).
class RecordingProgress final : public JobProgress
{
public:
    explicit RecordingProgress(int stopAfter = 0) : m_nStopAfter(stopAfter) {}
    void start(int count) override { steps = count; }
    void setText(const QString &text) override { texts.append(text); }
    // Counts first and compares after: with stopAfter 2 the second call returns false. With 0 the
    // count is already 1 at the first comparison, so the job goes on to its end.
    bool step() override { return ++done != m_nStopAfter; }

    // Starts at -1 so that a job that never called start differs from one that announced no steps.
    int steps = -1;
    int done = 0;
    QStringList texts;

private:
    int m_nStopAfter;
};

TEST_F(CTqMDBBakDb, AProgressSeesEveryTableAndCanStopTheJobWithoutAChange)
{
    QStringList tables;
    ASSERT_TRUE(CTqMDBBak(&db, context()).GetTableList(tables));
    const QString path = dir.filePath(QStringLiteral("whole.bak"));
    RecordingProgress written;
    CTqMDBBak bak(&db, context());
    // The job is given a pointer, so the recorder has to live through the calls that use it. A
    // later SetProgress on the same object puts another in its place.
    bak.SetProgress(&written);
    ASSERT_TRUE(bak.SaveBackup(path));
    EXPECT_EQ(written.steps, tables.size());
    // One text and one step for each table, in the order of GetTableList.
    EXPECT_EQ(written.texts, tables);
    EXPECT_EQ(written.done, tables.size());

    const QString kept = dir.filePath(QStringLiteral("kept.bak"));
    writeFile(kept, "old backup");
    RecordingProgress stopped(2);
    bak.SetProgress(&stopped);
    EXPECT_FALSE(bak.SaveBackup(kept));
    EXPECT_EQ(stopped.done, 2);
    EXPECT_EQ(fileBytes(kept), QByteArray("old backup"));

    // The file still holds row 1, so a stopped restore that had touched the open database would
    // bring it back and change the snapshot.
    exec(QStringLiteral("DELETE FROM UserFee WHERE HoNo = 1"));
    const std::string before = snapshot();
    RecordingProgress restoring(3);
    CTqMDBBak restore(&db, context());
    restore.SetProgress(&restoring);
    // Mode 3 skips the header match, so the third step alone is what makes this restore return
    // false.
    EXPECT_FALSE(restore.LoadBackup(path, 3));
    EXPECT_EQ(restoring.steps, tables.size());
    EXPECT_EQ(restoring.done, 3);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(messages.count(), 0) << "stopping is no failure to tell";
}

TEST_F(CTqMDBBakDb, HeaderChecksRefuseOtherProgramsYearsAndAccountSets)
{
    const QString path = save(QStringLiteral("y.bak"));
    const std::string before = snapshot();
    // Product 0 and year 0 fit no file of this fixture: mode 1 refuses while mode 3 restores, and
    // the header's values can be read from the members afterwards.
    CTqMDBBak header(&db, context(0, 0));
    ASSERT_TRUE(header.LoadBackup(path, 1) == false);
    ASSERT_TRUE(header.LoadBackup(path, 3));
    EXPECT_EQ(header.m_strDatabase, kYear);
    EXPECT_EQ(header.m_nProgram, 7);
    EXPECT_EQ(header.m_nYear, 2024);
    EXPECT_EQ(header.m_strUnit, QStringLiteral("测试单位"));
    EXPECT_EQ(header.m_strOperator, QStringLiteral("张三(102)"));
    EXPECT_EQ(header.m_strTime, kTime);
    // The file was written from these very rows, so the completed restore leaves an equal
    // snapshot.
    EXPECT_EQ(snapshot(), before);

    struct Case
    {
        const char *name;
        int product;
        int year;
        const char *database;
        bool matches;
        // Lifts only the comparison of the database name. The last two cases show that product and
        // year must still agree.
        bool anyAccountSet = false;
    };
    const Case cases[] = {
        {"same set", 7, 2024, "wxp00012024", true},
        {"other program", 8, 2024, "wxp00012024", false},
        {"other year", 7, 2025, "wxp00012024", false},
        {"other account set", 7, 2024, "wxp00022024", false},
        {"other data code", 7, 2024, "wxq00012024", false},
        {"an exchange from another set", 7, 2024, "wxp00022024", true, true},
        {"an exchange of another program", 8, 2024, "wxp00022024", false, true},
        {"an exchange of another year", 7, 2025, "wxp00022024", false, true},
    };
    for (const Case &c : cases) {
        // One connection to a database at a time: the open year database
        // is read through the fixture's own.
        const QString name = QString::fromLatin1(c.database);
        CDatabase other;
        if (name != kYear) {
            source.connect(name);
            ASSERT_TRUE(other.Open(source.source(), name));
        }
        CDatabase *target = name == kYear ? &db : &other;
        CBackupContext checked = context(c.product, c.year);
        checked.bAnyAccountSet = c.anyAccountSet;
        // A fresh object for each call. A mismatch returns false without a message, as the count
        // after the loop confirms.
        EXPECT_EQ(CTqMDBBak(target, checked).LoadBackup(path, 1), c.matches) << c.name;
        if (!c.matches) {
            // A file refused by mode 1 is refused by mode 2 as well, and mode 3 restores the same
            // file into the same database. The cases that match stop at the header check.
            EXPECT_FALSE(CTqMDBBak(target, checked).LoadBackup(path, 2)) << c.name;
            EXPECT_TRUE(CTqMDBBak(target, checked).LoadBackup(path, 3)) << c.name;
        }
    }
    EXPECT_EQ(messages.count(), 0) << "mismatches are the caller's to tell";
}

TEST_F(CTqMDBBakDb, FileKindTestAndFilesThatCannotBeRead)
{
    const QByteArray archive = fileBytes(save(QStringLiteral("k.bak")));
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool isArchive;
    };
    // The mark with its length takes 10 bytes, so 8 bytes cut it short and 10 suffice, with no
    // header after it. It is also accepted when it begins four bytes into the file.
    const Case cases[] = {
        {"8 bytes", archive.left(8), false},
        {"the kind mark", archive.left(10), true},
        {"15 bytes", archive.left(15), true},
        {"whole archive", archive, true},
        {"mark later", QByteArray("abcd") + archive.left(10), true},
        {"empty", QByteArray(), false},
        {"text", QByteArray("not an archive at all"), false},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QStringLiteral("case.bak"));
        writeFile(path, c.bytes);
        // Mode 0 only answers the question and reports nothing, even for a file that is refused.
        EXPECT_EQ(load(path, 0), c.isArchive) << c.name;
    }
    EXPECT_EQ(messages.count(), 0);

    writeFile(dir.filePath(QStringLiteral("empty.bak")), QByteArray());
    EXPECT_FALSE(load(dir.filePath(QStringLiteral("empty.bak")), 1)) << "an empty file is no archive";
    EXPECT_FALSE(load(dir.filePath(QStringLiteral("missing.bak")), 1));
    EXPECT_FALSE(load(dir.path(), 2));
    // One message for each of the three calls above, in their order: the empty file, the missing
    // one with its path, and the folder.
    EXPECT_EQ(messages.texts(),
              (QStringList{kOpenFailed,
                           QStringLiteral("打开文档失败。\n文件：%1\n文件不存在。请检查文件夹和文件名是否正确。")
                               .arg(dir.filePath(QStringLiteral("missing.bak"))),
                           QStringLiteral("无效的文件名。")}));

    messages.clear();
    const QString zero = OddFiles::zeroDevice(dir.path(), QStringLiteral("zero.bak"));
    EXPECT_FALSE(load(zero, 1)) << "a device is no archive";
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("“%1”不是普通文件，不能读取！").arg(zero)});
}

TEST_F(CTqMDBBakDb, DifferentTableCountAsksBeforeAnythingChanges)
{
    const QString path = save(QStringLiteral("c.bak"));
    // The database now has one table more than the file, which is what raises the question.
    exec(QStringLiteral("CREATE TABLE Extra (A int)"));
    exec(QStringLiteral("DELETE FROM UserFee"));
    const std::string before = snapshot();

    // The answer must be queued before the call that asks. With No the restore ends there, and
    // UserFee stays empty as the snapshot holds it.
    messages.queueAnswer(IDNO);
    EXPECT_FALSE(load(path, 2));
    ASSERT_EQ(messages.texts(),
              QStringList{QStringLiteral("备份集中的表数目与当前数据文件中的表数目不一致，继续吗！")});
    EXPECT_EQ(messages.requests()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(snapshot(), before);

    messages.queueAnswer(IDYES);
    EXPECT_TRUE(load(path, 2));
    // The three rows deleted above come back from the file.
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From UserFee")), 3);
    EXPECT_EQ(ReadTableExists(&db, QStringLiteral("Extra")), false)
        << "the fresh database holds what the program makes";
}

// Offsets in an archive of this fixture, found by reading it.
struct Layout
{
    // Positions in bytes from the start of the file, for tests that overwrite a single number in
    // an otherwise good archive.
    qint64 tableCount = 0;
    qint64 firstSection = 0;
    qint64 firstColumnCount = 0;
    qint64 firstRowCount = 0;
};

Layout layoutOf(const QByteArray &archive)
{
    // QBuffer needs a byte array it may write to, and the argument is const.
    QByteArray copy = archive;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    ArchiveReader reader(&buffer);
    QString text;
    qint32 number = 0;
    // The header is read in the order it was written: kind mark and database name, product and
    // year, then unit, operator and time. It expects an archive without a data source name, as
    // save() writes with the default context.
    reader.readText(text);
    reader.readText(text);
    reader.readInt32(number);
    reader.readInt32(number);
    for (int i = 0; i < 3; ++i)
        reader.readText(text);
    Layout layout;
    layout.tableCount = reader.pos();
    reader.readInt32(number);
    layout.firstSection = reader.pos();
    reader.readText(text);
    layout.firstColumnCount = reader.pos();
    // Four integers of four bytes stand before the row count: the number of columns and those of
    // integers, reals and texts, hence 16.
    layout.firstRowCount = layout.firstColumnCount + 16;
    return layout;
}

QByteArray withInt(QByteArray bytes, qint64 at, qint32 value)
{
    // Overwrites four bytes, lowest first as the archive has them. The array comes by value, so
    // the caller's archive stays as it was.
    const qint32 le = qToLittleEndian(value);
    bytes.replace(at, 4, reinterpret_cast<const char *>(&le), 4);
    return bytes;
}

TEST_F(CTqMDBBakDb, DamagedArchivesAreRefusedAndChangeNothing)
{
    const QByteArray good = fileBytes(save(QStringLiteral("good.bak")));
    const Layout at = layoutOf(good);
    const std::string before = snapshot();
    QByteArray badMark = good;
    // Byte 0 is the length of the mark, so index 3 changes the mark itself and leaves its length
    // right.
    badMark[3] = 'x';
    QByteArray hugeText = good;
    // The single length byte of the first section text gives way to seven that announce a length
    // of 0x7fffffff, far more than the file holds.
    hugeText.replace(at.firstSection, 1, QByteArray::fromHex("ffffffffffff7f"));
    QByteArray injected = good;
    const QByteArray head = "SysTab(PY,MM,";
    const QByteArray statement = "SysTab(PY) Values(1);--,MM,";
    // Makes sure that the first section begins as the replacement below assumes; the 1 steps over
    // its length byte.
    ASSERT_EQ(good.mid(at.firstSection + 1, head.size()), head);
    // The statement has 27 characters against 13, so the length grows by 14. It goes through
    // quint8 because a length above 127 would be negative as a signed char.
    const char length = char(quint8(good[at.firstSection]) - head.size() + statement.size());
    // The length byte is replaced together with the head, so the archive remains well formed and
    // is refused for its table text alone.
    injected.replace(at.firstSection, head.size() + 1, length + statement);

    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool reported;
    };
    // The file has five tables and one row in its first section, so 6 and 2 are each one too many.
    // Only a wrong kind mark gives no message, because such a file counts as another kind rather
    // than a damaged one.
    const Case cases[] = {
        {"cut in the header", good.left(at.tableCount - 3), true},
        {"cut in the rows", good.left(good.size() / 2), true},
        {"last byte missing", good.left(good.size() - 1), true},
        {"a byte too many", good + 'x', true},
        {"one table more", withInt(good, at.tableCount, 6), true},
        {"huge table count", withInt(good, at.tableCount, 0x7fffffff), true},
        {"negative table count", withInt(good, at.tableCount, -1), true},
        {"column count off", withInt(good, at.firstColumnCount, 9), true},
        {"one row more", withInt(good, at.firstRowCount, 2), true},
        {"huge row count", withInt(good, at.firstRowCount, 0x7fffffff), true},
        {"huge text length", hugeText, true},
        {"statement in the table text", injected, true},
        {"other kind mark", badMark, false},
    };
    const QString path = dir.filePath(QStringLiteral("bad.bak"));
    for (const Case &c : cases) {
        writeFile(path, c.bytes);
        messages.clear();
        // Mode 2 is the full restore, so the equal snapshot shows that the refusal left the rows
        // and the list of databases alone.
        EXPECT_FALSE(load(path, 2)) << c.name;
        EXPECT_EQ(messages.texts(), c.reported ? QStringList{kOpenFailed} : QStringList{}) << c.name;
        EXPECT_EQ(snapshot(), before) << c.name;
    }
}

TEST_F(CTqMDBBakDb, SectionsTheProgramDoesNotMakeAreRefused)
{
    exec(QStringLiteral("CREATE TABLE Extra (A int)"));
    exec(QStringLiteral("INSERT INTO Extra VALUES (1)"));
    const QString withExtra = save(QStringLiteral("extra.bak"));
    const std::string before = snapshot();
    // createTables makes no Extra in the fresh database, so its section has nowhere to go. The
    // message begins with the section text.
    EXPECT_FALSE(load(withExtra, 3));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Extra(A)") + kInsertFailed});
    EXPECT_EQ(snapshot(), before);

    exec(QStringLiteral("DROP TABLE Extra"));
    const QString path = save(QStringLiteral("fee.bak"));
    const std::string withoutExtra = snapshot();
    CBackupContext lacking = context();
    lacking.createTables = [](CDatabase *target) {
        // Works on a copy of kFeeTable, since replace changes the string it is called on. Without
        // Adr the section names a column that the new table lacks.
        createTables(target, QString(kFeeTable).replace(QStringLiteral(", Adr varchar(200)"), QString()));
    };
    messages.clear();
    EXPECT_FALSE(load(path, 3, lacking));
    ASSERT_EQ(messages.count(), 1);
    // The columns appear in the archive's order, integers, reals, texts, not in that of the CREATE
    // TABLE.
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("UserFee(HoNo,Mt,Dl,Je,Na,Adr)")));
    EXPECT_EQ(snapshot(), withoutExtra);
}

TEST_F(CTqMDBBakDb, FailedInsertLeavesTheOldDatabase)
{
    const QString path = save(QStringLiteral("refused.bak"));
    // Deleted after the backup was written, so that old and restored rows differ and a replaced
    // database would show in the snapshot.
    exec(QStringLiteral("DELETE FROM UserFee WHERE HoNo = 1"));
    const std::string before = snapshot();
    CBackupContext checked = context();
    checked.createTables = [](CDatabase *target) {
        // Only row 2, with Mt 2147483647, breaks this check. The file itself is sound, and the
        // failure comes from the insert.
        createTables(target, QString(kFeeTable).replace(QStringLiteral("Mt int"),
                                                        QStringLiteral("Mt int CHECK (Mt < 2147483647)")));
    };
    EXPECT_FALSE(load(path, 2, checked));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.texts()[0].endsWith(kInsertFailed));
    // A refused row is reported with its statement, while a section that fits no table is reported
    // with the section text.
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("Insert Into UserFee(")));
    EXPECT_EQ(messages.requests()[0].icon, MsgIcon::Stop);
    EXPECT_EQ(snapshot(), before);
}

// A work database the caller has just made with the context's tables is
// filled where it is, with no database made beside it: the rows and the
// unique keys as a replacement gives them, or, when a row is refused, the
// empty tables it had.
TEST_F(CTqMDBBakDb, AWorkDatabaseIsFilledWhereItWasMade)
{
    const QString path = save(QStringLiteral("work.bak"));
    const std::string year = snapshot();
    const QString opnoKey = QStringLiteral("CREATE UNIQUE INDEX OPR_OPNO ON OPR (OPNO)");
    const struct
    {
        const char *name;
        QString feeTable;
        bool filled;
    } cases[] = {
        {"filled", kFeeTable, true},
        {"refused", QString(kFeeTable).replace(QStringLiteral("Mt int"), QStringLiteral("Mt int CHECK (Mt < 0)")), false},
    };
    for (const auto &c : cases) {
        const QString name = QStringLiteral("fillhere") + QLatin1String(c.name);
        ASSERT_TRUE(db.engine()->createDatabase(name));
        CDatabase work;
        ASSERT_TRUE(work.Open(source.source(), name));
        createTables(&work, c.feeTable);
        ASSERT_TRUE(ExecSql(&work, opnoKey));
        // Listed after the work database was made, so an equal list later means that none was
        // added or left behind.
        const QStringList databases = work.engine()->databases();
        messages.clear();
        CBackupContext anySet = context();
        // The file names the year database and not this one, so mode 2 would refuse the header
        // without this.
        anySet.bAnyAccountSet = true;
        CTqMDBBak bak(&work, anySet);
        // Has to come before LoadBackup, which would otherwise restore by way of a new database.
        bak.FillInPlace();
        EXPECT_EQ(bak.LoadBackup(path, 2), c.filled) << c.name;
        EXPECT_EQ(work.engine()->databases(), databases) << c.name;
        EXPECT_EQ(work.GetDatabaseName(), name) << c.name;
        const QList<SqlIndex> keys = work.engine()->indexes(QStringLiteral("OPR"));
        // The unique key made above must be there after either outcome.
        EXPECT_TRUE(keys.size() == 1 && keys[0].unique) << c.name;
        // Both tables are filled or both are empty: a row refused in UserFee must not leave the
        // rows of OPR behind.
        EXPECT_EQ(ReadLong(&work, QStringLiteral("Select Count(*) From OPR")), c.filled ? 3 : 0) << c.name;
        EXPECT_EQ(ReadLong(&work, QStringLiteral("Select Count(*) From UserFee")), c.filled ? 3 : 0) << c.name;
        EXPECT_EQ(messages.count(), c.filled ? 0 : 1) << c.name;
        // Closed before the drop, so that this connection no longer holds the database.
        work.Close();
        EXPECT_TRUE(db.engine()->dropDatabase(name));
    }
    EXPECT_EQ(snapshot(), year) << "the year database the file came from";
}

// Archives that earlier versions wrote from the embedded engine may hold a
// text wider than its column, or one holding NUL: such an archive is
// restored whole, each text kept as the program's readers showed it (cut
// on a character boundary to the width in GBK bytes, NUL dropped), and the
// operator is told once what was changed. A restore that fails after such
// a cut still leaves the old database and tells no cut.
TEST_F(CTqMDBBakDb, TextsTheirColumnsCannotKeepWholeAreMadeToFitAndToldOnce)
{
    struct Row
    {
        qint32 hoNo;
        qint32 mt;
        QString na; // varchar(40)
        QString adr; // varchar(200)
        // What the columns must hold after the restore, for comparison with na and adr as they
        // stand in the file.
        QString naKept;
        QString adrKept;
    };
    const QString nul(QChar(0));
    // In row 1, x and 25 two-byte characters make 51 bytes. 19 of them fit with 39 bytes and a
    // twentieth would make 41, so the cut falls below 40. Row 3 has exactly 40 bytes in Na and
    // stays whole, while its Adr of 201 letters loses one. Row 5 has Mt 100 for the check further
    // down.
    const Row rows[] = {
        {1, 1, u'x' + QString(25, u'电'), u'a' + nul + u'b', u'x' + QString(19, u'电'), QStringLiteral("ab")},
        {2, 2, QString(41, u'n'), QString(), QString(40, u'n'), QString()},
        {3, 3, QString(20, u'电'), QString(201, u'a'), QString(20, u'电'), QString(200, u'a')},
        {4, 4, QString(50, u'p'), nul + u'z', QString(40, u'p'), QStringLiteral("z")},
        {5, 100, QString(60, u'q'), QStringLiteral("末"), QString(40, u'q'), QStringLiteral("末")},
    };
    // Written as the program writes archives, but with texts no check of
    // the program would let through.
    const QString path = dir.filePath(QStringLiteral("planted.bak"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ArchiveWriter writer(&file);
        // The header is written by hand in the order in which it is read: the plain kind mark
        // without a data source, then the database name.
        for (const QString &text : {CTqMDBBak().m_strKind, kYear})
            writer.writeText(text);
        writer.writeInt32(7);
        writer.writeInt32(2024);
        for (const QString &text : {QStringLiteral("测试单位"), QStringLiteral("张三(102)"), kTime})
            writer.writeText(text);
        writer.writeInt32(1);
        // Two integers, two reals, two texts and five rows. The loop below must write each row in
        // just this order and number, since the section carries no other separators.
        const ArchiveSection section{QStringLiteral("UserFee"), {"HoNo", "Mt", "Dl", "Je", "Na", "Adr"}, 2, 2, 2, 5};
        section.WriteHeader(writer);
        for (const Row &row : rows) {
            writer.writeInt32(row.hoNo);
            writer.writeInt32(row.mt);
            writer.writeDouble(1.5);
            writer.writeDouble(2.25);
            writer.writeText(row.na);
            writer.writeText(row.adr);
        }
        // Flushed while the file is still open, and checked, so that a short file cannot pass for
        // a refused archive later.
        ASSERT_TRUE(writer.flush());
    }

    // Rows that a check of the new database refuses after the cuts.
    const std::string before = snapshot();
    CBackupContext checked = context();
    checked.createTables = [](CDatabase *target) {
        // Only row 5 with Mt 100 breaks this check, after texts of the rows before it needed
        // cutting.
        createTables(target, QString(kFeeTable).replace(QStringLiteral("Mt int"), QStringLiteral("Mt int CHECK (Mt < 100)")));
    };
    EXPECT_FALSE(load(path, 3, checked));
    // The failed insert is the single message: cuts made for a database that was given up are not
    // told.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.texts()[0].endsWith(kInsertFailed)) << messages.texts()[0].toStdString();
    EXPECT_EQ(snapshot(), before);

    messages.clear();
    // Mode 3 does not ask about the number of tables, although the file holds one and the database
    // has more.
    ASSERT_TRUE(load(path, 3));
    // One message gathers all changes by column and reason. Four texts of Na were cut, in rows 1,
    // 2, 4 and 5, and three are quoted by their beginnings before the list breaks off.
    ASSERT_EQ(messages.texts(),
              QStringList{QStringLiteral("文件中的下列文本不能原样保存，已改动：\n"
                                         "UserFee.Na中有4个文本超过40个字符，截为“x电电电电电电电电电…”、"
                                         "“nnnnnnnnnnnnnnnnnnnn…”、“pppppppppppppppppppp…”等！\n"
                                         "UserFee.Adr中有2个文本含有控制字符，删去后为“ab”、“z”！\n"
                                         "UserFee.Adr中有1个文本超过200个字符，截为“aaaaaaaaaaaaaaaaaaaa…”！")});
    EXPECT_EQ(messages.requests()[0].icon, MsgIcon::Information);
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From UserFee")), 5);
    for (const Row &row : rows) {
        const QVariantList key{row.hoNo};
        EXPECT_EQ(ReadString(&db, QStringLiteral("Select Na From UserFee Where HoNo=?"), key), row.naKept) << row.hoNo;
        EXPECT_EQ(ReadString(&db, QStringLiteral("Select Adr From UserFee Where HoNo=?"), key), row.adrKept)
            << row.hoNo;
    }
}

// Files written before a table had its unique key may repeat a key: a row
// repeated whole goes in once and the key comes back; rows whose key
// repeats with other values all go in, and the table goes without the key.
TEST_F(CTqMDBBakDb, FilesThatRepeatAKeyAreRestored)
{
    // Repeats the row of operator 101 whole. The second file adds a third row with the same key
    // and another name.
    exec(QStringLiteral("INSERT INTO OPR SELECT * FROM OPR WHERE OPNO='101'"));
    const QString whole = save(QStringLiteral("whole.bak"));
    exec(QStringLiteral("INSERT INTO OPR VALUES ('101', '重名', NULL)"));
    const QString differing = save(QStringLiteral("differing.bak"));
    CBackupContext keyed = context();
    keyed.createTables = [](CDatabase *target) {
        createTables(target);
        // The key is made together with the tables, so it is in place before the rows of the file
        // arrive.
        ExecSql(target, QStringLiteral("CREATE UNIQUE INDEX OPR_OPNO ON OPR (OPNO)"));
    };
    const auto keys = [this] {
        QStringList names;
        // Gives the index names in lower case, with "!" after a unique one, so an index that came
        // back without being unique would not compare equal.
        for (const SqlIndex &index : db.engine()->indexes(QStringLiteral("OPR")))
            names << index.name.toLower() + (index.unique ? QStringLiteral("!") : QString());
        return names;
    };
    const QString operators = QStringLiteral("Select Count(*) From OPR Where OPNO='101'");

    ASSERT_TRUE(load(whole, 2, keyed));
    EXPECT_EQ(ReadLong(&db, operators), 1);
    EXPECT_EQ(keys(), QStringList{QStringLiteral("opr_opno!")});
    ASSERT_TRUE(load(differing, 2, keyed));
    // The file has three rows for 101. The two alike go in as one and the one with another name
    // beside it, which makes 2 and rules out a unique key.
    EXPECT_EQ(ReadLong(&db, operators), 2);
    EXPECT_EQ(keys(), QStringList());
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// Mutated archives through the whole reader. Each one that reads through
// makes and drops a database, which the embedded engine does fastest; the
// restore itself fails for want of tables, so the database stays as it was.
TEST(CTqMDBBakFuzz, MutatedArchivesNeverCrashTheReader)
{
    if (TestDataSource::usesPostgres())
        GTEST_SKIP();
    MessageRecorder messages;
    TestDataSource source;
    ASSERT_TRUE(YearDatabaseFixture::create(source, kYear, 2024));
    CDatabase db;
    ASSERT_TRUE(db.Open(source.source(), kYear));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.bak"));
    CBackupContext context;
    // The context is left at its defaults and so has no createTables. Writing a backup does not
    // need it.
    ASSERT_TRUE(CTqMDBBak(&db, context).SaveBackup(path));
    const QByteArray good = fileBytes(path);
    const QStringList databases = db.engine()->databases();
    const int rows = ReadLong(&db, QStringLiteral("Select Count(*) From OPR")).value();

    // A fixed seed makes each run produce the same mutations, so the number in a failure leads
    // back to the same file.
    std::mt19937 random(20240305);
    // Gives a number from 0 to n - 1. An n of 0 is raised to 1, which avoids a division by zero.
    auto below = [&](qsizetype n) { return qsizetype(random() % quint32(qMax<qsizetype>(1, n))); };
    for (int i = 0; i < 3000; ++i) {
        QByteArray bytes = good;
        const int edits = 1 + int(below(4));
        for (int e = 0; e < edits; ++e) {
            // An earlier edit may have cut the file to nothing, and the edits below need at least
            // one byte to point at.
            if (bytes.isEmpty())
                break;
            // The edits overwrite one byte, cut the end off, insert 1 to 8 equal bytes, overwrite
            // a four-byte integer, or remove up to 16 bytes. Together they reach lengths, counts
            // and contents alike.
            switch (below(5)) {
            case 0:
                bytes[below(bytes.size())] = char(random());
                break;
            case 1:
                bytes.truncate(below(bytes.size()));
                break;
            case 2:
                bytes.insert(below(bytes.size()), QByteArray(1 + int(below(8)), char(random())));
                break;
            case 3:
                // The offset stays at least five bytes before the end, so the integer overwrites
                // existing bytes and does not lengthen the file.
                if (bytes.size() > 4)
                    bytes = withInt(bytes, below(bytes.size() - 4), qint32(random()));
                break;
            default:
                bytes.remove(below(bytes.size()), 1 + below(16));
                break;
            }
        }
        writeFile(path, bytes);
        messages.clear();
        // A new object for each file, so that m_strKindRead tells of this mutation and not of the
        // one before.
        CTqMDBBak archive(&db, context);
        // A refusal says why, unless the file bears no kind mark of this
        // kind, which its caller tells.
        if (!archive.LoadBackup(path, 3) && archive.m_strKindRead == archive.m_strKind) {
            EXPECT_GT(messages.count(), 0) << "mutation " << i;
        }
    }
    // Checked once after all mutations: still on the same database, none left over from a failed
    // restore, and the operators' rows as many as at the start.
    EXPECT_EQ(db.GetDatabaseName(), kYear);
    EXPECT_EQ(db.engine()->databases(), databases);
    EXPECT_EQ(ReadLong(&db, QStringLiteral("Select Count(*) From OPR")), rows);
}

} // namespace
