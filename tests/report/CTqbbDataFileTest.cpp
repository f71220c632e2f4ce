// Report files: the bytes of "*.KRZ" and "*.KRD", reading them back, and the
// refusal of files that are empty, foreign, cut short or damaged.
#include "DiskFaults.h"
#include "MessageRecorder.h"
#include "OddFiles.h"
#include "PeakHeap.h"
#include "TestImage.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// The expected bytes of a file, value by value.
class Bytes
{
public:
    // The value is turned to little-endian first, so the expected bytes are the same on every
    // machine. Returning the object lets a file be written as one chain in the order of its parts.
    Bytes &i32(qint32 value)
    {
        const qint32 le = qToLittleEndian(value);
        m_bytes.append(reinterpret_cast<const char *>(&le), 4);
        return *this;
    }
    Bytes &ints(std::initializer_list<qint32> values)
    {
        for (qint32 value : values)
            i32(value);
        return *this;
    }
    // One length byte and the text. It fits texts below 255 bytes only, as longer ones have a
    // longer length in the file.
    Bytes &text(const QByteArray &bytes)
    {
        m_bytes.append(char(bytes.size()));
        m_bytes.append(bytes);
        return *this;
    }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failing ASSERT leaves this helper only; the calling test goes on. The file is closed when the
// helper returns, because QFile closes it on destruction.
void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Every value a report file carries.
void ExpectSameFileContent(const CTqbbData &a, const CTqbbData &b)
{
    EXPECT_EQ(a.sCopyRight, b.sCopyRight);
    EXPECT_EQ(a.sWritePsd, b.sWritePsd);
    EXPECT_EQ(a.sReadPsd, b.sReadPsd);
    EXPECT_EQ(a.nRowNum, b.nRowNum);
    EXPECT_EQ(a.nColNum, b.nColNum);
    EXPECT_EQ(a.m_cellTexts, b.m_cellTexts);
    EXPECT_EQ(a.m_aligns, b.m_aligns);
    EXPECT_EQ(a.m_spanStarts, b.m_spanStarts);
    EXPECT_EQ(a.m_spanEnds, b.m_spanEnds);
    EXPECT_EQ(a.m_backColors, b.m_backColors);
    EXPECT_EQ(a.m_numFormats, b.m_numFormats);
    EXPECT_EQ(a.m_lineStyles, b.m_lineStyles);
    EXPECT_EQ(a.m_lineColors, b.m_lineColors);
    EXPECT_EQ(a.m_colWidths, b.m_colWidths);
    EXPECT_EQ(a.m_rowHeights, b.m_rowHeights);
    EXPECT_EQ(a.nLpFact, b.nLpFact);
    EXPECT_EQ(a.nScrFact, b.nScrFact);
    EXPECT_EQ(a.m_nCurCol, b.m_nCurCol);
    EXPECT_EQ(a.m_nCurRow, b.m_nCurRow);
    EXPECT_EQ(a.m_nEditOffset, b.m_nEditOffset);
    EXPECT_EQ(a.m_nCaretChar, b.m_nCaretChar);
    EXPECT_EQ(a.m_nSelMode, b.m_nSelMode);
    EXPECT_EQ(a.m_nSelFrom, b.m_nSelFrom);
    EXPECT_EQ(a.m_nSelTo, b.m_nSelTo);
    EXPECT_EQ(a.m_anchor, b.m_anchor);
    EXPECT_EQ(a.m_extraRegions, b.m_extraRegions);
    EXPECT_EQ(a.rectBound, b.rectBound);
    EXPECT_EQ(a.rectStatic, b.rectStatic);
    EXPECT_EQ(a.sizePaper, b.sizePaper);
    EXPECT_EQ(a.m_colBreaks, b.m_colBreaks);
    EXPECT_EQ(a.m_rowBreaks, b.m_rowBreaks);
    EXPECT_EQ(a.bIsRowFirst, b.bIsRowFirst);
    // IsEqual leaves out the module and report numbers of the set, and the title is not compared
    // here either; the file carries none of them.
    EXPECT_TRUE(a.Variables().IsEqual(b.Variables()));
}

// A report with something in every part of the file.
CTqbbData FullReport()
{
    CTqbbData image = MakeImage(3, 4);
    image.sWritePsd = QStringLiteral("Write1");
    image.sReadPsd = QStringLiteral("read2");
    // The literal is cut after \x1b because A is a hex digit: in one piece the escape would read
    // on as \x1bA.
    image.m_cellTexts.Set(5, QStringLiteral("\x1b"
                                          "A电费\x01"
                                          "sum(a1:a3)\x01\x01子表"));
    image.nLpFact = 90;
    image.nScrFact = 120;
    // Column 3 and row 2 are the last of this grid of 3 rows and 4 columns. The position and the
    // regions below must lie inside it, as values outside are moved into the grid on the way
    // through a file and the comparison would fail.
    image.m_nCurCol = 3;
    image.m_nCurRow = 2;
    image.m_nEditOffset = 1;
    image.m_nCaretChar = 2;
    image.m_nSelMode = 2;
    image.m_nSelFrom = 1;
    image.m_nSelTo = 4;
    image.m_anchor = {1, 0, 2, 1};
    image.m_extraRegions = {{0, 0, 0, 2}, {3, 1, 3, 2}};
    image.rectBound = {150, 160, 170, 180};
    image.rectStatic = {0, 1, 0, 0};
    image.m_colBreaks = {2};
    image.m_rowBreaks = {1, 2};
    image.bIsRowFirst = 3;
    // Landscape. The file holds the paper's own size, 2100 by 2970, so reading has to turn it
    // again.
    image.sizePaper = QSize(2970, 2100);
    image.Variables().Add(CReportVar(QStringLiteral("#z"), QStringLiteral("zw()"), 5, QStringLiteral("当前年度文件名")));
    image.Variables().Add(CReportVar(QStringLiteral("#n"), QStringLiteral("1"), 100, QString()));
    return image;
}

class CTqbbDataFile : public testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    MessageRecorder messages;
    QTemporaryDir m_dir;
};

TEST_F(CTqbbDataFile, SmallReportIsWrittenByteForByte)
{
    CTqbbData image = MakeImage(1, 1);
    image.sWritePsd = QStringLiteral("w");
    image.m_cellTexts = {QStringLiteral("电\x01x")};
    image.m_extraRegions = {{0, 0, 0, 0}};
    image.m_rowBreaks = {0};
    image.bIsRowFirst = 2;
    image.sizePaper = QSize(2970, 2100);
    image.Variables().Add(CReportVar(QStringLiteral("#a"), QStringLiteral("1"), 4, QStringLiteral("注")));
    // The extension alone picks the form: .krz writes the whole report, .krd the grid size and the
    // cell texts.
    ASSERT_TRUE(image.SaveFile(path("a.krz")));
    ASSERT_TRUE(image.SaveFile(path("a.KRD")));

    // The bytes of the cell text in the file's code: two for 电, then \x01 and x. The length 4
    // stands before them.
    const QByteArray cell("\xb5\xe7\x01x");
    const QByteArray data = Bytes().ints({1, 1}).text(cell).bytes();
    EXPECT_EQ(ReadBytes(path("a.KRD")), data);
    // Three texts come before the grid size: the signature, sWritePsd and the empty sReadPsd.
    // GridOffset further down relies on this start.
    const QByteArray full = Bytes()
                                .text("Tqbb-> 1.0")
                                .text("w")
                                .text("")
                                .ints({1, 1})
                                .text(cell)
                                .ints({0, 0, 0, 0, 0, 0})       // alignment, span start, span end
                                .ints({0xFFFFFF})               // background
                                .ints({-1, 0})                  // numeric format
                                .ints({0, 0, 1, 0, 1, 0, 2, 1}) // line styles of four vertices
                                .ints({0, 0xC0C0C0, 1, 0xC0C0C0, 0x010000, 0xC0C0C0, 0x010001, 0xC0C0C0})
                                .ints({200, 50})                // column width, row height
                                .ints({100, 100, 0, 0, 0, 0, 0, 0, 0})
                                .ints({0, 0, 0, 0})             // anchor
                                .ints({1, 0, 0, 0, 0})          // one extra region
                                .ints({200, 250, 200, 200, 1, 2, 1, 1})
                                .ints({2100, 2970})             // the paper's own size
                                .ints({0, 1, 0})                // no column breaks, one row break
                                .ints({2, 1})                   // print flags, one variable
                                .text("#a")
                                .text("1")
                                .i32(4)
                                .text("\xd7\xa2")
                                .bytes();
    EXPECT_EQ(ReadBytes(path("a.krz")), full);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CTqbbDataFile, FullReportAndDataComeBackWhateverTheCaseOfTheExtension)
{
    const CTqbbData image = FullReport();
    for (const char *name : {"r.krz", "r.Krz", "r.KRZ"}) {
        ASSERT_TRUE(image.SaveFile(path(name))) << name;
        CTqbbData back;
        // The title is not in the file. If OpenFile filled the image in place, this one would
        // still be there afterwards.
        back.m_strTitle = QStringLiteral("旧");
        ASSERT_TRUE(back.OpenFile(path(name))) << name;
        ExpectSameFileContent(back, image);
        EXPECT_EQ(back.sizePaper, QSize(2970, 2100)) << "landscape paper as oriented";
        EXPECT_TRUE(back.m_strTitle.isEmpty()) << "read into a new image";
        EXPECT_EQ(back.Variables().m_nModule, 0);
        EXPECT_TRUE(back.HasSoundLayout());
    }

    ASSERT_TRUE(image.SaveFile(path("d.krd")));
    CTqbbData data;
    ASSERT_TRUE(data.OpenFile(path("d.krd")));
    EXPECT_EQ(data.m_cellTexts, image.m_cellTexts);
    EXPECT_EQ(data.nRowNum, 3);
    EXPECT_EQ(data.nColNum, 4);
    EXPECT_EQ(data.Variables().GetSize(), 0);

    CTqbbData header;
    // With true, reading stops after the three header texts, which is why the grid is still empty.
    ASSERT_TRUE(header.OpenFile(path("r.KRZ"), true));
    EXPECT_EQ(header.sWritePsd, QStringLiteral("Write1"));
    EXPECT_EQ(header.sReadPsd, QStringLiteral("read2"));
    EXPECT_EQ(header.nRowNum, 0);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CTqbbDataFile, TextLengthsUseOneByteBelow255)
{
    CTqbbData image = MakeImage(1, 2);
    image.m_cellTexts = {QString(254, u'a'), QString(255, u'b')};
    ASSERT_TRUE(image.SaveFile(path("t.krd")));
    const QByteArray bytes = ReadBytes(path("t.krd"));
    ASSERT_EQ(bytes.size(), 8 + 1 + 254 + 3 + 255);
    EXPECT_EQ(quint8(bytes[8]), 254);
    // From 255 on, a byte FF is followed by the length in two bytes, low one first: 255 is FF 00.
    // The array is given its size of 3, since a plain literal would end at the zero.
    EXPECT_EQ(bytes.mid(8 + 1 + 254, 3), QByteArray("\xff\xff\x00", 3));
    CTqbbData back;
    ASSERT_TRUE(back.OpenFile(path("t.krd")));
    EXPECT_EQ(back.m_cellTexts, image.m_cellTexts);
}

TEST_F(CTqbbDataFile, FilesThatAreNoReportAreRefusedAndTheImageStays)
{
    ASSERT_TRUE(MakeImage(2, 2).SaveFile(path("data.krd")));
    // The bytes of a data file under the name of a whole report: they start with the grid and not
    // with the signature, and are refused as foreign.
    QFile::copy(path("data.krd"), path("data.krz"));
    ASSERT_TRUE(CTqbbData().SaveFile(path("empty.krz")));
    ASSERT_TRUE(CTqbbData().SaveFile(path("empty.krd")));
    WriteBytes(path("zero.krz"), QByteArray());
    WriteBytes(path("report.txt"), ReadBytes(path("empty.krz")));
    QByteArray cut = ReadBytes(path("data.krd"));
    cut.chop(1);
    // One byte is missing at the end, so the last cell text cannot be read in full.
    WriteBytes(path("cut.krd"), cut);
    // A span that reaches past the grid.
    CTqbbData spans = MakeImage(2, 2);
    // The grid has columns and rows 0 and 1, so 2 is outside. SaveFile still accepts this; the
    // check that stops it is in reading.
    spans.m_spanEnds[3] = {2, 1};
    ASSERT_TRUE(spans.SaveFile(path("span.krz")));

    const struct
    {
        const char *name;
        QStringList shown;
    } cases[] = {
        {"data.krz", {"非Vorlan报表软件！"}},
        {"empty.krz", {"空文件！"}},
        {"empty.krd", {"空文件！"}},
        {"zero.krz", {"空文件！"}},
        {"report.txt", {}},
        {"missing.krz", {"打开文档失败。\n文件：%1\n文件不存在。请检查文件夹和文件名是否正确。"}},
        {"cut.krd", {"非预期的文件格式。"}},
        {"span.krz", {"非预期的文件格式。"}},
    };
    for (const auto &c : cases) {
        messages.clear();
        // An image with a title and one column, so a refused file that had replaced it or part of
        // it would show.
        CTqbbData image = MakeImage(1, 1);
        image.m_strTitle = QStringLiteral("保留");
        EXPECT_FALSE(image.OpenFile(path(c.name))) << c.name;
        QStringList shown = c.shown;
        for (QString &text : shown)
            text.replace(QStringLiteral("%1"), path(c.name));
        EXPECT_EQ(messages.texts(), shown) << c.name;
        EXPECT_EQ(image.m_strTitle, QStringLiteral("保留")) << c.name;
        EXPECT_EQ(image.nColNum, 1) << c.name;
    }
}

TEST_F(CTqbbDataFile, OnlyARegularFileOfBoundedSizeIsRead)
{
    const QString zero = OddFiles::zeroDevice(m_dir.path(), QStringLiteral("zero.krz"));
    // One byte above the limit of 256 MiB. The file is sparse, so it needs hardly any disk space.
    const QString huge = OddFiles::sparse(m_dir.path(), QStringLiteral("huge.krd"), qint64(256) * 1024 * 1024 + 1);
    CTqbbData image;
    EXPECT_FALSE(image.OpenFile(zero));
    EXPECT_FALSE(image.OpenFile(huge));
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("“%1”不是普通文件，不能读取！").arg(zero),
                                             QStringLiteral("文件“%1”超过256兆字节，不能读取！").arg(huge)}));
    EXPECT_EQ(image.nColNum, 0);
}

TEST_F(CTqbbDataFile, AFailedSaveKeepsThePreviousFile)
{
    const CTqbbData image = MakeImage(2, 2);
    ASSERT_TRUE(image.SaveFile(path("keep.krz")));
    WriteBytes(path("keep.txt"), "text");
    const QByteArray before = ReadBytes(path("keep.krz"));

    // An unknown extension is refused without a message: the list checked below starts with that
    // of the negative grid.
    EXPECT_FALSE(FullReport().SaveFile(path("keep.txt")));
    EXPECT_EQ(ReadBytes(path("keep.txt")), QByteArray("text"));

    CTqbbData negative = image;
    negative.nRowNum = -1;
    EXPECT_FALSE(negative.SaveFile(path("keep.krz")));
    CTqbbData unsound = image;
    // One colour fewer than the grid needs. An image whose parts do not match its grid is not
    // written, and the old file keeps its bytes.
    unsound.m_backColors.removeLast();
    EXPECT_FALSE(unsound.SaveFile(path("keep.krz")));
    EXPECT_EQ(ReadBytes(path("keep.krz")), before);
    EXPECT_EQ(messages.texts(), (QStringList{"空文件，不予存盘", "保存文档失败。"}));

    messages.clear();
    EXPECT_FALSE(image.SaveFile(path("no/such/folder/r.krz")));
    EXPECT_EQ(messages.texts(), QStringList{"无效的文件名。"});

    // A full disk: a small file fails only at the last flush.
    for (const QString &name : {QStringLiteral("keep.krz"), QStringLiteral("keep.krd")}) {
        ASSERT_TRUE(image.SaveFile(path(name)));
        const QByteArray kept = ReadBytes(path(name));
        messages.clear();
        {
            // Below the smallest file of either kind: the signature with its length takes 11
            // bytes, and a .krd of 4 cells at least 8 + 4 = 12. The inner block ends the limit
            // before the next save.
            FileSizeLimit full(10);
            EXPECT_FALSE(image.SaveFile(path(name))) << name.toStdString();
        }
        EXPECT_EQ(ReadBytes(path(name)), kept);
        EXPECT_EQ(messages.texts(), QStringList{"保存文档失败。"});
    }
}

TEST_F(CTqbbDataFile, ViewStateOutsideTheGridIsBroughtInside)
{
    CTqbbData image = MakeImage(2, 3);
    image.m_nCurCol = 9;
    image.m_nCurRow = -4;
    // Column and row of one corner, then of the other. With columns 0 to 2 and rows 0 to 1, {-1,
    // 0, 7, 5} becomes {0, 0, 2, 1}.
    image.m_anchor = {-1, 0, 7, 5};
    image.m_extraRegions = {{5, 5, 6, 6}};
    ASSERT_TRUE(image.SaveFile(path("v.krz")));
    CTqbbData back;
    ASSERT_TRUE(back.OpenFile(path("v.krz")));
    EXPECT_EQ(back.m_nCurCol, 2);
    EXPECT_EQ(back.m_nCurRow, 0);
    EXPECT_EQ(back.m_anchor, (CTqbbData::Rect{0, 0, 2, 1}));
    // A region wholly outside shrinks to the last cell and is not dropped.
    EXPECT_EQ(back.m_extraRegions, (QList<CTqbbData::Rect>{{2, 1, 2, 1}}));
}

TEST_F(CTqbbDataFile, AGridLargerThanAnyReportIsRefused)
{
    // 2049 x 2048 vertices, one more row than the largest grid, with a
    // length byte for every cell.
    const QByteArray grid = Bytes().ints({2047, 2048}).bytes();
    // The hole in a sparse file reads as zeros, that is as 2047 * 2048 empty texts. The file is
    // thus long enough for its grid, and only the size of the grid can cause the refusal.
    const QString data = OddFiles::sparse(m_dir.path(), QStringLiteral("large.krd"), 8 + 2047 * 2048, grid);
    CTqbbData image;
    EXPECT_FALSE(image.OpenFile(data));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("非预期的文件格式。")});
    EXPECT_EQ(image.nColNum, 0);
}

// The offset of the grid size: after the three header texts of a whole
// report, at the start of a data file.
qsizetype GridOffset(const QByteArray &bytes, bool whole)
{
    qsizetype at = 0;
    // Each step skips a length byte and its text; FullReport gives (1 + 10) + (1 + 6) + (1 + 5) =
    // 24. The cast keeps a length above 127 from counting as negative, and a data file skips
    // nothing.
    for (int i = 0; whole && i < 3; ++i)
        at += 1 + uchar(bytes[at]);
    return at;
}

// Every shortened copy of a report is refused; mutated copies of whole
// reports and data files are either refused with one message or read into
// a sound image, and the memory of reading them stays bounded also when a
// file claims a grid as large as a long tail of it could hold.
TEST_F(CTqbbDataFile, DamagedFilesNeverCrashTheReader)
{
    ASSERT_TRUE(FullReport().SaveFile(path("good.krz")));
    ASSERT_TRUE(FullReport().SaveFile(path("good.krd")));
    const QByteArray goodFiles[] = {ReadBytes(path("good.krz")), ReadBytes(path("good.krd"))};
    const QByteArray &good = goodFiles[0];
    const QString damaged[] = {path("damaged.krz"), path("damaged.krd")};

    // Starts at 0, so the empty file is among the copies, and ends one byte short of the whole.
    for (qsizetype length = 0; length < good.size(); ++length) {
        WriteBytes(damaged[0], good.left(length));
        messages.clear();
        CTqbbData image;
        EXPECT_FALSE(image.OpenFile(damaged[0])) << length;
        EXPECT_EQ(messages.count(), 1) << length;
    }

    // Well above the largest grid a file may claim (its cell texts), far
    // below what a grid of a cell per byte of a long file takes.
    constexpr qint64 kMemoryBound = qint64(256) * 1024 * 1024;
    const PeakHeap heap;
    // A fixed seed repeats the same damage in every run, so the round printed with a failure finds
    // the file again.
    QRandomGenerator random(20240601);
    for (int round = 0; round < 3000; ++round) {
        const int kind = round % 2;
        QByteArray bytes = goodFiles[kind];
        qint64 tail = 0;
        // True in rounds 0, 100, 200 and so on for whole reports and in 1, 101, 201 for data
        // files: 60 of the 3000 rounds claim a huge grid.
        if (round % 100 == kind) {
            tail = (4 + random.bounded(29)) * qint64(1024 * 1024);
            const qint32 columns = 1 + random.bounded(4096);
            // Keeps columns * rows at or below the tail, so there is a byte for each cell and a
            // check of the length alone would let the grid pass. With a tail of 4 MiB and 4096
            // columns, rows is at most 4194304 / 4096 = 1024.
            const qint32 rows = qint32(qMax<qint64>(1, (tail - random.bounded(int(tail / 2))) / columns));
            // The header texts stay whole, so reading gets as far as the claimed grid.
            bytes.truncate(GridOffset(bytes, kind == 0));
            bytes += Bytes().ints({columns, rows}).bytes();
        } else {
            const int changes = 1 + random.bounded(4);
            for (int k = 0; k < changes; ++k) {
                const int at = random.bounded(int(bytes.size()));
                // Mostly single bytes; now and then a large count.
                if (random.bounded(4) == 0 && at + 4 <= bytes.size())
                    qToLittleEndian<qint32>(qint32(random.generate()), bytes.data() + at);
                else
                    bytes[at] = char(random.bounded(256));
            }
            // The + 1 leaves at least one byte, so no damaged file is empty.
            if (random.bounded(8) == 0)
                bytes.truncate(random.bounded(int(bytes.size())) + 1);
        }
        // The tail is a hole behind the real bytes, so up to 32 MiB are claimed without being
        // written.
        ASSERT_FALSE(OddFiles::sparse(m_dir.path(), QFileInfo(damaged[kind]).fileName(), bytes.size() + tail, bytes)
                         .isEmpty());
        messages.clear();
        CTqbbData image;
        if (image.OpenFile(damaged[kind])) {
            // A data file holds the cell texts alone.
            EXPECT_TRUE(kind == 0 ? image.HasSoundLayout()
                                  : image.m_cellTexts.size() == qsizetype(image.nRowNum) * image.nColNum)
                << round;
            EXPECT_EQ(messages.count(), 0) << round;
        } else {
            EXPECT_EQ(messages.count(), 1) << round;
        }
    }
    EXPECT_LT(heap.bytes(), kMemoryBound) << heap.bytes() / (1024 * 1024) << " MiB";
}

} // namespace
