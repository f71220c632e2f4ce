// Writing the summary upload file: its bytes, built here by hand from the
// archive's layout for a tiny account set, the work database of the run,
// and the command with its file box.
#include "ScopedModalRunner.h"
#include "SummaryFixture.h"
#include "TestText.h"
#include "db/ArchiveReader.h"
#include "db/ArchiveSection.h"
#include "db/CCsRecord.h"
#include "electricity/billing/CDlSumFileBox.h"
#include "res/CommandIds.h"
#include "core/FaultHook.h"
#include "text/Gbk.h"
#include "ui/QtTranslations.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdlib>

namespace {

// The length byte counts GBK bytes, not characters: "测试单位" is four characters but eight bytes, so
// its prefix is 8. An empty text is a single zero byte. One byte holds the length, so the texts
// given here must stay within 255 bytes.
QByteArray ArchiveText(const QString &text)
{
    const QByteArray bytes = Gbk::encode(text);
    return char(bytes.size()) + bytes;
}

// Four bytes, lowest first: 315 is 0x013B and comes out as 3B 01 00 00. The array is sized
// beforehand because the conversion writes straight into its data.
QByteArray ArchiveInt(qint32 value)
{
    QByteArray bytes(4, 0);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// Eight bytes of the double as it stands, lowest first, with no rounding. The later comparison is
// byte for byte, so 100.10 must come back from the database as exactly the double the literal
// gives.
QByteArray ArchiveReal(double value)
{
    QByteArray bytes(8, 0);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A section: its table text, the counts of integer, real and text columns,
// and its rows as their bytes.
QByteArray ArchiveSectionBytes(const QString &tableText, int longs, int doubles, int texts,
                               const QList<QByteArray> &rows)
{
    // The header's numbers are the column total, then the integer, real and text counts, then the
    // row count: Elnet with 1, 0 and 7 starts with 8, 1, 0, 7. Rows follow with nothing between
    // them, so a caller must lay out each row with its integers first, then its reals, then its
    // texts.
    QByteArray bytes = ArchiveText(tableText) + ArchiveInt(longs + doubles + texts) + ArchiveInt(longs)
        + ArchiveInt(doubles) + ArchiveInt(texts) + ArchiveInt(int(rows.size()));
    for (const QByteArray &row : rows)
        bytes += row;
    return bytes;
}

// The literals are UTF-8 and pass through QString to become GBK. An empty literal still adds its
// zero length byte, which keeps an unset text column in its place in the row.
QByteArray Texts(std::initializer_list<const char *> texts)
{
    QByteArray bytes;
    for (const char *text : texts)
        bytes += ArchiveText(QString::fromUtf8(text));
    return bytes;
}

// A file that cannot be opened gives the same empty array as an empty file, so a caller that goes
// on to parse the bytes has to rule that out first.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The money columns of the summary tables.
const QString kMoneyColumns = QStringLiteral("v70,v71,v72,v73,v74,v75,v76,v77,v90,v91,v92,v93,v94");

class UploadFileDb : public SummaryFixture
{
protected:
    void SetUp() override
    {
        SummaryFixture::SetUp();
        OpenAccountSet(source, kYear);
    }

    // The flag starts false, so finding it true shows that the call itself set it. The checks are
    // EXPECT because gtest's ASSERT cannot be used in a function that returns a value.
    QString generate(const QString &name)
    {
        const QString path = folder.filePath(name);
        bool checked = false;
        EXPECT_TRUE(exchange.GenerateUploadFile(account(), path, checked));
        EXPECT_TRUE(checked);
        return path;
    }

    // Lower case and sorting make two snapshots comparable whatever case or order the server lists
    // the names in.
    QStringList databases() const
    {
        QStringList names = db()->engine()->databases();
        for (QString &name : names)
            name = name.toLower();
        names.sort();
        return names;
    }

    // Removed with all its files when the fixture of the test is destroyed.
    QTemporaryDir folder;
};

// One row in each table the file copies; the rest of the file is every
// other table of a year database, empty, in the order the catalogue gives.
TEST_F(UploadFileDb, BytesOfTheFileForATinySet)
{
    // Of the two SysCsTab rows only 9130 is expected in the file; 9009 is there to show that other
    // parameters are left out. Columns not named in an insert are expected as 0 or as an empty
    // text.
    execAll({
        QStringLiteral("Insert Into SysCsTab Values(9130,4,'营业机构码长(位)','2')"),
        QStringLiteral("Insert Into SysCsTab Values(9009,1,'别的','x')"),
        QStringLiteral("Insert Into DirSheet(Cl,T,OPNO) Values('0','202401','101')"),
        QStringLiteral("Insert Into Elnet(T,KNO,NA,RONL) Values('202401','01','城关变',315)"),
        QStringLiteral("Insert Into Dlco(KNO,NA) Values('0','总公司')"),
        QStringLiteral("Insert Into Depart(KNO,NA,ADR) Values('01','城关所','城关路1号')"),
        QStringLiteral("Insert Into UserClass(KNO,NA) Values('01','居民生活')"),
        QStringLiteral("Insert Into ElPriceCl(KNO,NA) Values('01','居民')"),
        QStringLiteral("Insert Into Dlrpt0(KO,KNO,MT,T2,v1,v20,v72) Values('01','01','202403','',3,1,100.10)"),
        QStringLiteral("Insert Into Dlrpt3(KO,KNO,MT,T2,v20,v72) Values('01','03','202403','202403',1,30.50)"),
    });
    const QByteArray file = FileBytes(generate(QStringLiteral("tiny.wxprpt")));
    ASSERT_FALSE(file.isEmpty());

    // Eight integer columns; the trailing comma lets the money columns follow directly in the
    // Dlrpt0 header. Dlrpt3 has only the last four of them, so its header is spelled out.
    const QString counts = QStringLiteral("v1,v10,v11,v12,v20,v50,v51,v52,");
    // Expected bytes by table name. The columns are grouped by type, not in the order of the
    // inserts: RONL, an integer, leads the Elnet row. In Dlrpt0 the 3 is v1 and the 1 is v20, the
    // fifth count; 100.10 is v72, the third money column, so two zero reals stand before it and
    // ten after it.
    const QMap<QString, QByteArray> sections = {
        {QStringLiteral("SysTab"),
         ArchiveSectionBytes(QStringLiteral("SysTab(PY,MM,NA,KJ,AN,JT,T1,T13)"), 2, 0, 6,
                             {ArchiveInt(2024) + ArchiveInt(3)
                              + Texts({"测试单位", "主管", "AN001", "031", "法人", "T13"})})},
        {QStringLiteral("SysCsTab"),
         ArchiveSectionBytes(QStringLiteral("SysCsTab(CS,CSN,CSNA,CSVAL)"), 2, 0, 2,
                             {ArchiveInt(9130) + ArchiveInt(4) + Texts({"营业机构码长(位)", "2"})})},
        {QStringLiteral("DirSheet"),
         ArchiveSectionBytes(QStringLiteral("DirSheet(Cl,T,OPNO)"), 0, 0, 3, {Texts({"0", "202401", "101"})})},
        {QStringLiteral("Elnet"),
         ArchiveSectionBytes(QStringLiteral("Elnet(RONL,T,KNO,NA,ADR,SPE,SCC,T0)"), 1, 0, 7,
                             {ArchiveInt(315) + Texts({"202401", "01", "城关变", "", "", "", ""})})},
        {QStringLiteral("Dlco"), ArchiveSectionBytes(QStringLiteral("Dlco(KNO,NA)"), 0, 0, 2, {Texts({"0", "总公司"})})},
        {QStringLiteral("Depart"), ArchiveSectionBytes(QStringLiteral("Depart(KNO,NA,ADR)"), 0, 0, 3,
                                                       {Texts({"01", "城关所", "城关路1号"})})},
        {QStringLiteral("UserClass"),
         ArchiveSectionBytes(QStringLiteral("UserClass(KNO,NA)"), 0, 0, 2, {Texts({"01", "居民生活"})})},
        {QStringLiteral("ElPriceCl"),
         ArchiveSectionBytes(QStringLiteral("ElPriceCl(KNO,NA)"), 0, 0, 2, {Texts({"01", "居民"})})},
        {QStringLiteral("Dlrpt0"),
         ArchiveSectionBytes(QStringLiteral("Dlrpt0(%1%2,KO,KNO,MT,T2)").arg(counts, kMoneyColumns), 8, 13, 4,
                             {ArchiveInt(3) + ArchiveInt(0) + ArchiveInt(0) + ArchiveInt(0) + ArchiveInt(1)
                              + ArchiveInt(0) + ArchiveInt(0) + ArchiveInt(0) + ArchiveReal(0) + ArchiveReal(0)
                              + ArchiveReal(100.10) + ArchiveReal(0).repeated(10)
                              + Texts({"01", "01", "202403", ""})})},
        {QStringLiteral("Dlrpt3"),
         ArchiveSectionBytes(QStringLiteral("Dlrpt3(v20,v50,v51,v52,%1,KO,KNO,MT,T2)").arg(kMoneyColumns), 4, 13, 4,
                             {ArchiveInt(1) + ArchiveInt(0).repeated(3) + ArchiveReal(0).repeated(2)
                              + ArchiveReal(30.50) + ArchiveReal(0).repeated(10)
                              + Texts({"01", "03", "202403", "202403"})})},
    };

    // The tables of a year database as the application makes them, the
    // system tables first.
    QStringList tables;
    source.connect(QStringLiteral("wxp00072024"));
    CAppDatabase empty;
    ASSERT_TRUE(empty.Open(source.source(), QStringLiteral("wxp00072024")));
    ASSERT_TRUE(app.CreateSystemTables(&empty));
    // The two system tables are skipped here, whatever their case, because they are put in front
    // by hand below.
    for (const QString &table : empty.engine()->tables()) {
        if (table.compare(QLatin1String("SysTab"), Qt::CaseInsensitive) != 0
            && table.compare(QLatin1String("SysCsTab"), Qt::CaseInsensitive) != 0)
            tables << table;
    }
    // Prepended in reverse: SysCsTab goes in first, then SysTab in front of it, so the list starts
    // SysTab, SysCsTab.
    tables.prepend(QStringLiteral("SysCsTab"));
    tables.prepend(QStringLiteral("SysTab"));

    // The header: kind mark, database, program, year, unit, operator, time.
    QBuffer buffer;
    // The data must be set before the buffer is opened; QBuffer ignores setData while it is open.
    buffer.setData(file);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    ArchiveReader reader(&buffer);
    QString text;
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(reader.readText(text));
    qint32 number = 0;
    // These reads only move the reader on to the time; the values themselves are checked by the
    // byte comparison at the end.
    ASSERT_TRUE(reader.readInt32(number) && reader.readInt32(number) && reader.readText(text) && reader.readText(text));
    QString time;
    // The time differs from run to run, so it is taken from the file, checked for its form alone,
    // and put back into the expected bytes.
    ASSERT_TRUE(reader.readText(time));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}年\\d{1,2}月\\d{1,2}\t日\\d{1,2}时\\d{1,2}分$")).match(time).hasMatch())
        << time.toStdString();
    // The mark is stored like a text: 09 is its length and the nine bytes after it are its
    // content. The header ends with the number of tables, which the next read takes from the file
    // as the loop's limit.
    QByteArray expected = QByteArray::fromHex("09" "02030604081b151007") + ArchiveText(QStringLiteral("TqReportMDB"))
        + ArchiveInt(16) + ArchiveInt(2024) + ArchiveText(QStringLiteral("测试单位"))
        + ArchiveText(QStringLiteral("管理员(101)")) + ArchiveText(time) + ArchiveInt(int(tables.size()));
    ASSERT_TRUE(reader.readInt32(number));

    QStringList written;
    for (qint32 i = 0; i < number; ++i) {
        // Reading the header and skipping each row leaves the reader at the section's end, so
        // start and the new position enclose exactly its bytes.
        const qint64 start = reader.pos();
        ArchiveSection section;
        ASSERT_TRUE(section.ReadHeader(reader));
        for (qint32 row = 0; row < section.nRows; ++row)
            ASSERT_TRUE(section.SkipRow(reader));
        written << section.table;
        if (sections.contains(section.table)) {
            expected += sections[section.table];
        } else {
            // A table without hand-built bytes must have no rows. Its own bytes are then copied
            // into the expectation, so for these tables the test checks the name, the order and
            // the row count.
            EXPECT_EQ(section.nRows, 0) << section.table.toStdString();
            expected += file.mid(start, reader.pos() - start);
        }
    }
    EXPECT_EQ(written, tables);
    // Compared as hex so that a failure prints readably. Since the expectation ends with the last
    // section, any bytes after it would also fail here.
    EXPECT_EQ(file.toHex().toStdString(), expected.toHex().toStdString());
    EXPECT_EQ(messages.texts(),
              QStringList{u8("已成功地生成上报数据文件：") + folder.filePath(QStringLiteral("tiny.wxprpt")) + u8("！")});
}

// Another run's work database, under the name every run once shared, is
// neither used nor dropped; this run's own is gone afterwards.
TEST_F(UploadFileDb, EachRunHasAWorkDatabaseOfItsOwn)
{
    auto other = source.connect(QStringLiteral("TqReportMDB"));
    ASSERT_TRUE(other->exec(QStringLiteral("Create Table Other(A int)")));
    // The connection is given up before the runs, so that only the database and its table Other
    // remain.
    other.reset();
    const QStringList before = databases();
    const QString first = generate(QStringLiteral("first.wxprpt"));
    const QString second = generate(QStringLiteral("second.wxprpt"));
    // Neither run may leave a database behind, nor remove the one that was there before.
    EXPECT_EQ(databases(), before);
    EXPECT_TRUE(db()->engine()->tableExists(QStringLiteral("Other"), QStringLiteral("TqReportMDB")));
    // The header's time writes its minutes without padding: files made on
    // either side of a minute's turn (5时9分, 5时10分) differ by a digit.
    EXPECT_LE(std::abs(FileBytes(first).size() - FileBytes(second).size()), 1);
    EXPECT_EQ(messages.count(), 2);
}

// The work database that cannot be made: no file and the reason; the one
// that cannot be dropped after the file was written: both told.
TEST_F(UploadFileDb, WorkDatabaseFailuresAreTold)
{
    // Fails the one named step and lets the others proceed. Names are compared by content, and
    // only the pointer is kept, so the string must outlive the hook; the literals in the case
    // table do.
    class FailingStep : public FaultHook
    {
    public:
        explicit FailingStep(const char *step) : m_step(step) {}
        Answer reached(const char *step) override { return qstrcmp(step, m_step) == 0 ? FailStep : TakeStep; }

    private:
        const char *m_step;
    };
    const struct
    {
        const char *step;
        // Stands for both the result of the call and the presence of the file, since the two must
        // agree.
        bool written;
        const char *message;
    } cases[] = {
        {"create database", false, "建立临时数据库失败！"},
        {"drop database", true, "删除临时数据库失败！"},
    };
    for (const auto &c : cases) {
        // Each case has a file name of its own, such as create_database.wxprpt, so a file from one
        // case cannot satisfy the other.
        const QString path = folder.filePath(QString::fromLatin1(c.step).replace(u' ', u'_') + QStringLiteral(".wxprpt"));
        FailingStep hook(c.step);
        FaultHook::install(&hook);
        messages.clear();
        bool checked = false;
        EXPECT_EQ(exchange.GenerateUploadFile(account(), path, checked), c.written) << c.step;
        // The hook is a local object installed by address and has to be taken out before the loop
        // body ends. The check above is an EXPECT, so a failure there still reaches this line.
        FaultHook::install(nullptr);
        EXPECT_EQ(QFile::exists(path), c.written) << c.step;
        // The order counts: when dropping fails, that message comes before the one reporting the
        // written file.
        QStringList expected{u8(c.message)};
        if (c.written)
            expected << u8("已成功地生成上报数据文件：") + path + u8("！");
        EXPECT_EQ(messages.texts(), expected) << c.step;
    }
}

// Fee records that disagree with their per-category rows are offered for
// repair first; declined, nothing is written.
TEST_F(UploadFileDb, FeeRecordsAreCheckedFirst)
{
    // The fee record carries 100.10 but gets no per-category row here, which makes the two
    // disagree.
    execAll({
        QStringLiteral("Insert Into KBook(KNO,NA) Values('0101001','一本')"),
        QStringLiteral("Insert Into DLDF(HO,KO,MT,T1,T2,CCI,JBDF,DLDF,LLDF,DJDF,DYDL,QTDF,BC1,BC2) "
                       "Values('00000001','0101001','202403','15','','0',0,100.10,0,0,0,0,0,0)"),
    });
    // Queued before the call, because the question is asked while the call runs.
    messages.queueAnswer(IDNO);
    const QStringList before = databases();
    const QString path = folder.filePath(QStringLiteral("declined.wxprpt"));
    // Starts true, the opposite of the expected result, so the false below must come from the
    // call.
    bool checked = true;
    EXPECT_FALSE(exchange.GenerateUploadFile(account(), path, checked));
    EXPECT_FALSE(checked);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(databases(), before);
    EXPECT_EQ(messages.texts(), QStringList{u8("下列用户的电量电费记录和电量电费分类记录有误差：\n00000001-202403\n要修正吗？")});
}

// The command asks for the file in the folder of the last one, proposes
// the unit's name, and remembers the file; a cancel writes nothing.
TEST_F(UploadFileDb, CommandChoosesTheFileAndRemembersIt)
{
    ASSERT_TRUE(app.OpenLocalDatabase());
    QtTranslations::install();
    ScopedModalRunner runner;
    // Captured by reference, so the one answer below serves all three runs: while this is empty
    // the box is cancelled, afterwards it is accepted with this file.
    QString chosen;
    QStringList proposed;
    runner.Answer<CDlSumFileBox>([&](CDlSumFileBox &box) {
        EXPECT_EQ(box.BoxMode(), CDlSumFileBox::Save);
        EXPECT_EQ(box.nameFilters(), QStringList{u8("用电营业管理数据汇总文件(*.wxprpt)")});
        EXPECT_EQ(box.defaultSuffix(), QStringLiteral("wxprpt"));
        // Joins the box's folder with the last part of the selected path, so the folder and the
        // proposed name are checked together. If nothing is selected, value(0) gives an empty name
        // and not an invalid access.
        proposed << box.directory().absolutePath() + u'/' + box.selectedFiles().value(0).section(u'/', -1);
        box.resize(760, 480);
        box.show();
        box.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/SummaryUploadFileBox.png"));
        if (chosen.isEmpty())
            return int(QDialog::Rejected);
        box.selectFile(chosen);
        return int(QDialog::Accepted);
    });
    // A cancelled box still counts as a command carried out, hence true.
    EXPECT_TRUE(app.executeCommand(Cmd::GenerateUpload));
    EXPECT_EQ(messages.count(), 0) << "a cancelled box writes nothing";
    EXPECT_TRUE(CCsRecord(GetLocalDatabase()).GetValue(9009, 1).isEmpty());

    chosen = folder.filePath(QStringLiteral("上报.wxprpt"));
    EXPECT_TRUE(app.executeCommand(Cmd::GenerateUpload));
    EXPECT_TRUE(QFile::exists(chosen));
    EXPECT_EQ(CCsRecord(GetLocalDatabase()).GetValue(9009, 1), chosen);
    // The third run is there for its proposal, which should now start from the remembered folder.
    EXPECT_TRUE(app.executeCommand(Cmd::GenerateUpload));
    // Stops the test before the indexing below if the box did not appear once per run.
    ASSERT_EQ(proposed.size(), 3);
    EXPECT_EQ(proposed[0], QDir::homePath() + u8("/测试单位用电营业管理数据汇总文件.wxprpt"));
    // Only the folder is taken from the last file; the name is again the unit's and not 上报.
    EXPECT_EQ(proposed[2], QDir(folder.path()).absolutePath() + u8("/测试单位用电营业管理数据汇总文件.wxprpt"));
    // One message for each of the two accepted runs.
    EXPECT_EQ(messages.count(), 2);
}

} // namespace
