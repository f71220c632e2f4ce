// Reading files from outside: regular files up to a limit, and nothing that
// could fill the memory or hang the program.
#include "MessageRecorder.h"
#include "OddFiles.h"
#include "core/BoundedFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs a table of paths through BoundedFile::readAll() with a limit of 10 bytes, then calls
// BoundedFile::open() several times on one QFile. A second test hands statuses straight to
// BoundedFile::report() and compares the messages recorded. The paths made by OddFiles lie in a
// temporary folder that is removed when the test ends.
TEST(BoundedFile, ReadsOnlyRegularFilesUpToTheLimit)
{
    QTemporaryDir folder;
    const QString dir = folder.path();
    const QString fine = OddFiles::sparse(dir, QStringLiteral("fine.txt"), 10, "0123456789");
    const QString large = OddFiles::sparse(dir, QStringLiteral("large.txt"), 11, "0123456789x");
    const QString pipe = OddFiles::fifo(dir, QStringLiteral("pipe"));
    const QString zero = OddFiles::zeroDevice(dir, QStringLiteral("zero.txt"));
    ASSERT_FALSE(fine.isEmpty() || large.isEmpty() || pipe.isEmpty() || zero.isEmpty());
    const struct
    {
        QString path;
        BoundedFile::Status status;
    } cases[] = {
        {fine, BoundedFile::Opened},
        {large, BoundedFile::TooLarge},
        {pipe, BoundedFile::NotRegular},
        {zero, BoundedFile::NotRegular},
        {dir, BoundedFile::NotRegular},
        {QStringLiteral("/proc/self/status"), BoundedFile::TooLarge}, // says 0 bytes, holds more
        {QStringLiteral("/dev/null"), BoundedFile::NotRegular},
        {folder.filePath(QStringLiteral("missing")), BoundedFile::Unreadable},
    };
    for (const auto &c : cases) {
        // Starts filled so that a refusal has to empty it: for a status other than Opened no old
        // bytes may stay.
        QByteArray bytes = "left over";
        EXPECT_EQ(BoundedFile::readAll(c.path, 10, bytes), c.status) << c.path.toStdString();
        EXPECT_EQ(bytes, c.status == BoundedFile::Opened ? QByteArray("0123456789") : QByteArray())
            << c.path.toStdString();
    }

    QFile file;
    ASSERT_EQ(BoundedFile::open(file, fine, 10), BoundedFile::Opened);
    EXPECT_EQ(file.readAll(), QByteArray("0123456789"));
    // The QFile is still open from the call above, so open() has to take one already in use. The
    // 11 bytes refused at a limit of 10 pass with kAnySize.
    EXPECT_EQ(BoundedFile::open(file, large, BoundedFile::kAnySize), BoundedFile::Opened);
    // kAnySize lifts the limit but not the demand for a regular file, and the refusal leaves the
    // QFile closed although the call before had opened it.
    EXPECT_EQ(BoundedFile::open(file, pipe, BoundedFile::kAnySize), BoundedFile::NotRegular);
    EXPECT_FALSE(file.isOpen());
}

TEST(BoundedFile, TellsWhyAFileWasRefused)
{
    MessageRecorder messages;
    EXPECT_TRUE(BoundedFile::report(BoundedFile::Opened, QStringLiteral("/a"), 0));
    EXPECT_FALSE(BoundedFile::report(BoundedFile::Unreadable, QStringLiteral("/a"), 0));
    EXPECT_EQ(messages.count(), 0) << "an unreadable file is the caller's to tell";
    EXPECT_FALSE(BoundedFile::report(BoundedFile::NotRegular, QStringLiteral("/dev/zero"), 0));
    // The %2 in the name must come out as it stands; chained arg() calls would put the size in its
    // place.
    EXPECT_FALSE(BoundedFile::report(BoundedFile::TooLarge, QStringLiteral("/a%2.sql"), 16 * 1024 * 1024));
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("“/dev/zero”不是普通文件，不能读取！"),
                                             QStringLiteral("文件“/a%2.sql”超过16兆字节，不能读取！")}));
    for (const MessageRequest &request : messages.requests())
        EXPECT_EQ(request.icon, MsgIcon::Stop);
}

} // namespace
