// Reading a text file a line at a time, split at TAB: the lines a reader of
// the whole file would split it into, across the pieces it is read in,
// fields kept up to their limits, and a file past the limit.
#include "core/FieldLineReader.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// The lines of the bytes, each as its fields separated by "," and followed
// by "|": a field cut at its limit ends in "~", one past the places given
// shows as "-", a blank line begins with "_"; "!" when reading failed.
QByteArray Lines(const QByteArray &bytes, qint64 limit, const QList<qsizetype> &fieldLimits)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    FieldLineReader reader(&buffer, limit, fieldLimits);
    QByteArray lines;
    while (reader.next()) {
        QByteArrayList fields;
        for (qsizetype i = 0; i < reader.fieldCount(); ++i)
            fields << (i < fieldLimits.size() ? reader.field(i) + (reader.cut(i) ? "~" : "") : "-");
        lines += (reader.blank() ? "_" : "") + fields.join(',') + '|';
    }
    return reader.failed() ? lines + '!' : lines;
}

// A file's bytes and the lines read from them, as Lines() gives them.
struct LinesCase
{
    QByteArray bytes;
    QByteArray lines;
};

TEST(FieldLineReader, SplitsAtEveryBreakAcrossThePiecesItReads)
{
    // A line across a piece of 64 KiB, and one of several pieces.
    const QByteArray across = QByteArray(64 * 1024 - 2, 'a') + "bcd";
    const QByteArray several = QByteArray(200 * 1024, 'x');
    const LinesCase cases[] = {
        {"", ""},
        {"\n", "_|"},
        {"a", "a|"},
        {"a\n", "a|"},
        {"a\r\nb", "a|_|b|"},
        {"a\rb\n\nc\r", "a|b|_|c|"},
        {across + "\n" + several + "\r\n", across + "|" + several + "|_|"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Lines(c.bytes, 1 << 20, {1 << 20}), c.lines) << c.bytes.left(20).toStdString();
}

// Each field is kept up to the limit of its place, also when it runs over
// the pieces the file is read in; the line after a long one is read whole.
TEST(FieldLineReader, KeepsEachFieldUpToItsLimit)
{
    const QByteArray huge(200 * 1024, 'x');
    const LinesCase cases[] = {
        {"a\tbc\tdef\tg\n", "a,bc,de~,-|"},
        {"\t\t\t\n", "_,,,-|"},
        {" \t \t\n", "_ , ,|"},
        {"1\t" + huge + "\t22\nnext\t0\n", "1,xx~,22|next,0|"},
        {huge + "\t\ty\n", "xxxx~,,y|"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Lines(c.bytes, 1 << 20, {4, 2, 2}), c.lines) << c.bytes.left(20).toStdString();
}

TEST(FieldLineReader, MoreThanTheLimitFails)
{
    const QByteArray bytes = QByteArray("line\n").repeated(30000);
    EXPECT_EQ(Lines(bytes, bytes.size(), {8}).size(), bytes.size());
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    FieldLineReader reader(&buffer, bytes.size() - 1, {8});
    int lines = 0;
    while (reader.next())
        ++lines;
    EXPECT_TRUE(reader.failed());
    EXPECT_TRUE(reader.tooLarge());
    EXPECT_LT(lines, 30000) << "no line past the limit";
}

} // namespace
