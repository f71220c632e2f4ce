// The values of the backup archive: length prefixes, byte order, GBK texts,
// what the reader refuses, and rows read into an insert.
#include "TestDataSource.h"
#include "db/ArchiveReader.h"
#include "db/ArchiveSection.h"
#include "db/ArchiveWriter.h"
#include "db/BatchInsert.h"
#include "db/SqlHelpers.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks the archive format from single values up to a row inserted into a table. This helper runs
// a writer over a memory buffer and returns the bytes, which are compared with hand-written hex or
// handed to a Reading. Malformed bytes are mostly written by hand, to show what the reader turns
// down. The section tests build on the same values: a header is a table text and five counts, and
// a row is its longs, doubles and texts in that order. Reading has no field marks to go by, so it
// must follow the order of writing.
QByteArray written(const std::function<void(ArchiveWriter &)> &write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ArchiveWriter writer(&buffer);
    write(writer);
    // Bytes still held by the writer reach the buffer only here, so the flush has to come before
    // the return.
    EXPECT_TRUE(writer.flush());
    return bytes;
}

// A reader on a copy of the bytes, for one test body.
struct Reading
{
    explicit Reading(const QByteArray &data) : bytes(data), buffer(&bytes)
    {
        buffer.open(QIODevice::ReadOnly);
    }
    // The order of these members matters: the buffer points to the bytes and the reader to the
    // buffer, and members are initialised in the order of their declaration.
    QByteArray bytes;
    QBuffer buffer;
    ArchiveReader reader{&buffer};
};

TEST(ArchiveStream, TextLengthPrefixesAtTheirBounds)
{
    struct Case
    {
        int length;
        QByteArray prefix;
    };
    // Up to 254 the length is one byte. From 255 on, ff is followed by 16 bits, low byte first, so
    // 255 gives ff ff00. The 16-bit value ffff announces a 32-bit length, and fffe is kept out of
    // use as a length, so 0xFFFE already takes the long form: 0x12345 becomes ffffff 45230100.
    const Case cases[] = {
        {0, QByteArray::fromHex("00")},
        {254, QByteArray::fromHex("fe")},
        {255, QByteArray::fromHex("ffff00")},
        {0xFFFD, QByteArray::fromHex("fffdff")},
        {0xFFFE, QByteArray::fromHex("ffffff" "feff0000")},
        {0x12345, QByteArray::fromHex("ffffff" "45230100")},
    };
    for (const Case &c : cases) {
        const QByteArray text(c.length, 'x');
        const QByteArray bytes = written([&](ArchiveWriter &w) { w.writeTextBytes(text); });
        EXPECT_EQ(bytes.left(c.prefix.size()).toHex(), c.prefix.toHex()) << c.length;
        EXPECT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
        Reading r(bytes);
        QByteArray back;
        ASSERT_TRUE(r.reader.readTextBytes(back)) << c.length;
        EXPECT_EQ(back, text);
        EXPECT_TRUE(r.reader.atEnd());
    }
}

TEST(ArchiveStream, NumbersAreLittleEndianAndTextsGbk)
{
    const QByteArray bytes = written([](ArchiveWriter &w) {
        w.writeInt32(-2);
        w.writeDouble(2.5);
        w.writeText(QStringLiteral("电a"));
    });
    // The int -2 is feffffff and the double 2.5, 4004000000000000 in hex, appears with its bytes
    // reversed. The text length 03 counts bytes and not characters: two for the Chinese one and
    // one for the letter.
    EXPECT_EQ(bytes.toHex(), QByteArray("feffffff" "0000000000000440" "03" "b5e761"));
    Reading r(bytes);
    qint32 i = 0;
    double d = 0;
    QString text;
    ASSERT_TRUE(r.reader.readInt32(i) && r.reader.readDouble(d) && r.reader.readText(text));
    EXPECT_EQ(i, -2);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(text, QStringLiteral("电a"));
}

// A count is often known only after its rows are written, so a zero holds the place and is
// overwritten later. The 200000 bytes between push the place out of the block being filled, and
// the 5 written after the patch must land at the end, not behind the patched count.
TEST(ArchiveStream, PatchedCountLandsWhereItWasWrittenAcrossBlocks)
{
    const QByteArray bytes = written([](ArchiveWriter &w) {
        const qint64 at = w.pos();
        w.writeInt32(0);
        w.writeTextBytes(QByteArray(200000, 'y'));
        w.patchInt32(at, 77);
        w.writeInt32(5);
    });
    Reading r(bytes);
    qint32 first = 0;
    QByteArray middle;
    qint32 last = 0;
    ASSERT_TRUE(r.reader.readInt32(first) && r.reader.readTextBytes(middle) && r.reader.readInt32(last));
    EXPECT_EQ(first, 77);
    EXPECT_EQ(middle.size(), 200000);
    EXPECT_EQ(last, 5);
}

TEST(ArchiveStream, ReaderRefusesWhatTheFileCannotHold)
{
    // The lengths are checked against the bytes that are left: the first case claims five and has
    // three.
    const QByteArray cases[] = {
        QByteArray::fromHex("05616263"),                 // text longer than the file
        QByteArray::fromHex("fffeff41"),                 // the 0xFFFE mark is no length
        QByteArray::fromHex("ffffffffffffff41"),         // 4 GB claimed
        QByteArray::fromHex("ff01"),                     // prefix cut short
    };
    for (const QByteArray &bytes : cases) {
        Reading r(bytes);
        QByteArray text;
        EXPECT_FALSE(r.reader.readTextBytes(text)) << bytes.toHex().constData();
        // The failure sticks, so a caller may chain several reads and test the outcome once,
        // without taking leftover bytes for a value.
        qint32 i = 0;
        EXPECT_FALSE(r.reader.readInt32(i)) << "a failed reader stays failed";
    }
    Reading shortInt(QByteArray::fromHex("010203"));
    qint32 i = 0;
    EXPECT_FALSE(shortInt.reader.readInt32(i));
}

// The length of 3 is right and the read succeeds; only the lone lead byte b5 is dropped, as it
// forms no character without its second byte.
TEST(ArchiveStream, TextCutInHalfLosesTheRemnant)
{
    // "电" is B5E7: a text whose last character lost its second byte.
    Reading r(QByteArray::fromHex("03" "6162b5"));
    QString text;
    ASSERT_TRUE(r.reader.readText(text));
    EXPECT_EQ(text, QStringLiteral("ab"));
}

TEST(ArchiveSection, TableTextsThatAreRefused)
{
    struct Case
    {
        const char *text;
        bool valid;
    };
    // The accepted form is a name and a bracketed list of at least one column, with nothing after
    // it. Names are ASCII letters, digits and underscores and do not start with a digit. Columns
    // are compared without regard to case, so a and A count as a duplicate.
    const Case cases[] = {
        {"SysTab(PY,MM,NA)", true},
        {"T_1(_a)", true},
        {"T()", false},
        {"T(a,,b)", false},
        {"T(a,A)", false},
        {"T(a", false},
        {"(a)", false},
        {"1T(a)", false},
        {"T(a b)", false},
        {"T(a);Drop Table OPR;--(b)", false},
        {"T(NA) Values('x');--(a)", false},
        {"表(a)", false},
    };
    for (const Case &c : cases) {
        QString table;
        QStringList columns;
        EXPECT_EQ(ArchiveSection::ParseTableText(QString::fromUtf8(c.text), table, columns), c.valid) << c.text;
    }
}

TEST(ArchiveSection, CountsMustAgreeWithTheColumnsAndTheFile)
{
    struct Case
    {
        const char *name;
        qint32 columns, longs, doubles, texts, rows;
        int rowBytes;
        bool valid;
    };
    // A row of one long, one double and one text takes at least 4 + 8 + 1 = 13 bytes, since an
    // empty text still has its length byte. Two rows need 26, so claiming three, or 39 bytes, is
    // refused. The negative group adds up to the right sum, -1 + 3 + 1 = 3, and is caught only by
    // a check of the sign.
    const Case cases[] = {
        {"sound", 3, 1, 1, 1, 2, 2 * 13, true},
        {"column count off", 4, 1, 1, 1, 2, 2 * 13, false},
        {"groups off", 3, 2, 1, 1, 2, 2 * 17, false},
        {"negative group", 3, -1, 3, 1, 0, 0, false},
        {"negative rows", 3, 1, 1, 1, -1, 0, false},
        {"rows beyond the file", 3, 1, 1, 1, 3, 2 * 13, false},
        {"huge rows", 3, 1, 1, 1, std::numeric_limits<qint32>::max(), 2 * 13, false},
    };
    for (const Case &c : cases) {
        const QByteArray bytes = written([&](ArchiveWriter &w) {
            w.writeText(QStringLiteral("T(a,b,c)"));
            for (qint32 v : {c.columns, c.longs, c.doubles, c.texts, c.rows})
                w.writeInt32(v);
            if (c.rowBytes > 0)
                w.writeTextBytes(QByteArray(c.rowBytes - 1, 'r'));
        });
        Reading r(bytes);
        ArchiveSection section;
        EXPECT_EQ(section.ReadHeader(r.reader), c.valid) << c.name;
    }
}

TEST(ArchiveSectionDb, RowsGoIntoTheInsertWithRealsBeyondE18AsZeroAndTextsNeverNull)
{
    // The bound itself is kept on both sides; beyond it, and for values that are no finite number,
    // zero is stored. The last value checks that the digits survive the way through the insert, as
    // it is compared exactly.
    const double reals[] = {1e18, -1e18, 1.5e18, -2e19, std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(), 0.1234567890123};
    const double expected[] = {1e18, -1e18, 0, 0, 0, 0, 0.1234567890123};
    ArchiveSection section;
    // The counts are set by hand in place of a ReadHeader call; ReadRow takes from them how many
    // values of each group to read.
    section.nLongs = 1;
    section.nDoubles = 7;
    section.nTexts = 2;
    const QByteArray bytes = written([&](ArchiveWriter &w) {
        w.writeInt32(-7);
        for (double v : reals)
            w.writeDouble(v);
        w.writeText(QString());
        w.writeTextBytes(QByteArray::fromHex("b5e7" "61" "b5"));
    });
    TestDataSource source;
    CDatabase db;
    ASSERT_TRUE(db.Open(source.source(), QStringLiteral("master")));
    ASSERT_TRUE(db.engine()->createDatabase(QStringLiteral("rows")) && db.engine()->useDatabase(QStringLiteral("rows")));
    ASSERT_EQ(ExecSql(&db, QStringLiteral("CREATE TABLE T (N int, D1 float, D2 float, D3 float, D4 float, D5 float, "
                                          "D6 float, D7 float, S1 varchar(10), S2 varchar(10))")),
              1);
    // The columns stand in the order of the groups in the row, longs, doubles, texts, because the
    // values are added to the insert in the order they are read.
    const QStringList columns = QStringLiteral("N,D1,D2,D3,D4,D5,D6,D7,S1,S2").split(u',');
    BatchInsert insert(&db, QStringLiteral("T"), columns);
    Reading r(bytes);
    ASSERT_TRUE(section.ReadRow(r.reader, insert));
    ASSERT_TRUE(insert.EndRow() && insert.Finish()) << insert.lastError().toStdString();

    // The IS NULL column is needed because a null QString equals an empty one, so the text alone
    // could not tell the two apart.
    auto rows = db.engine()->query(QStringLiteral("SELECT N, D1, D2, D3, D4, D5, D6, D7, S1, S2, S1 IS NULL FROM T"));
    ASSERT_TRUE(rows && rows->next());
    EXPECT_EQ(rows->integer(0), -7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(rows->real(1 + i), expected[i]) << i;
    EXPECT_EQ(rows->text(8), QString());
    EXPECT_EQ(rows->integer(10), 0) << "an empty text is no null";
    EXPECT_EQ(rows->text(9), QStringLiteral("电a")) << "the half character at the end is gone";
}

TEST(ArchiveStream, GbkTextsAcrossTheLengthPrefixesReadAndSkip)
{
    // "电" takes two bytes: 127 of them fit a one-byte prefix, 128 do not,
    // 32767 take the 32-bit length.
    for (int n : {0, 127, 128, 32767}) {
        const QString text = QString(n, QChar(0x7535));
        const QByteArray bytes = written([&](ArchiveWriter &w) {
            w.writeText(text);
            w.writeText(text);
            w.writeInt32(9);
        });
        Reading r(bytes);
        QString back;
        ASSERT_TRUE(r.reader.readText(back)) << n;
        EXPECT_EQ(back, text) << n;
        // Skipping must pass over prefix and text just as reading does. The 9 behind the second
        // text comes out right only if the position is exact.
        ASSERT_TRUE(r.reader.skipText()) << n;
        qint32 last = 0;
        EXPECT_TRUE(r.reader.readInt32(last) && last == 9) << n;
        EXPECT_TRUE(r.reader.atEnd()) << n;
    }
}

} // namespace
