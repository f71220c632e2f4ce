// Reading a text file a line at a time: the lines a reader of the whole
// file would split it into, across the pieces it is read in, and a file
// past the limit.
#include "core/LineReader.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// The lines of the bytes, each followed by "|"; "!" when reading failed.
QByteArray Lines(const QByteArray &bytes, qint64 limit)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    LineReader reader(&buffer, limit);
    QByteArray lines;
    QByteArray line;
    while (reader.next(line))
        lines += line + '|';
    return reader.failed() ? lines + '!' : lines;
}

TEST(LineReader, SplitsAtEveryBreakAcrossThePiecesItReads)
{
    // A line across a piece of 64 KiB, and one of several pieces.
    const QByteArray across = QByteArray(64 * 1024 - 2, 'a') + "bcd";
    const QByteArray several = QByteArray(200 * 1024, 'x');
    const struct
    {
        QByteArray bytes;
        QByteArray lines;
    } cases[] = {
        {"", ""},
        {"\n", "|"},
        {"a", "a|"},
        {"a\n", "a|"},
        {"a\r\nb", "a||b|"},
        {"a\rb\n\nc\r", "a|b||c|"},
        {across + "\n" + several + "\r\n", across + "|" + several + "||"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Lines(c.bytes, 1 << 20), c.lines) << c.bytes.left(20).toStdString();
}

TEST(LineReader, MoreThanTheLimitFails)
{
    const QByteArray bytes = QByteArray("line\n").repeated(30000);
    EXPECT_EQ(Lines(bytes, bytes.size()).size(), bytes.size());
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    LineReader reader(&buffer, bytes.size() - 1);
    QByteArray line;
    int lines = 0;
    while (reader.next(line))
        ++lines;
    EXPECT_TRUE(reader.failed());
    EXPECT_TRUE(reader.tooLarge());
    EXPECT_LT(lines, 30000) << "no line past the limit";
}

} // namespace
