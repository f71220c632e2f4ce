// Replacing files whole or not at all: on a disk that fails under the
// writer, with any size of file, and with the mode and links of what is
// replaced; and several files of one job together.
#include "DiskFaults.h"
#include "FileMode.h"
#include "core/AtomicFile.h"
#include "core/AtomicFileSet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// 480 bytes, long enough that a partly overwritten or shortened file would not compare equal.
const QByteArray kOld = QByteArray("old content\n").repeated(40);

// A file that cannot be opened gives a marker instead of empty content, so a lost file is not
// mistaken for an empty one.
QByteArray ContentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Hidden entries are included because the temporary files start with a dot; without them a
// leftover would go unnoticed. Sorting by name lets the tests compare whole lists.
QStringList EntriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

// Writes `size` bytes in pieces, as the archive and text writers do.
bool WriteInPieces(AtomicFile &file, qint64 size)
{
    const QByteArray piece(1000, 'n');
    for (qint64 done = 0; done < size; done += piece.size()) {
        // The last piece is cut to what remains: 100 bytes make one short write, 10000 make ten
        // full ones. The first failing write ends the loop.
        if (file.write(piece.left(int(qMin<qint64>(piece.size(), size - done)))) < 0)
            return false;
    }
    return true;
}

} // namespace

// Small files stay in the buffer until the commit flushes them; large ones
// fail while they are written. Neither may leave anything but the old file.
TEST(AtomicFile, ADiskThatFailsUnderTheWriterKeepsTheOldFile)
{
    // All three sizes exceed the limit of 50 set below, so no round can succeed by fitting in.
    for (const qint64 size : {qint64(100), qint64(10000), qint64(100000)}) {
        for (const bool inPieces : {false, true}) {
            SCOPED_TRACE(testing::Message() << size << (inPieces ? " bytes in pieces" : " bytes at once"));
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("file.KRD"));
            ASSERT_TRUE(AtomicFile::replace(path, kOld));
            QString error;
            {
                // The limit starts only after the old file is in place. It is declared before the
                // writer, so the writer is destroyed first and cleans up while the limit still
                // holds.
                FileSizeLimit full(50);
                AtomicFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                // The results of the writes are ignored on purpose: a small write may succeed into
                // the buffer. Only the commit has to report the failure, including one that
                // happened in an earlier write.
                if (inPieces)
                    WriteInPieces(file, size);
                else
                    file.write(QByteArray(int(size), 'n'));
                EXPECT_FALSE(file.commit());
                // The error text is copied here because the writer is gone after this block.
                error = file.errorString();
            }
            EXPECT_FALSE(error.isEmpty());
            EXPECT_EQ(ContentOf(path), kOld);
            // The folder holds the target alone, so the failed writer's temporary file has been
            // removed as well.
            EXPECT_EQ(EntriesOf(dir.path()), QStringList{QStringLiteral("file.KRD")});
        }
    }
}

// A job's files go in place together: one that cannot be written whole
// leaves every target as it was, the one written before it too.
TEST(AtomicFileSet, AFileThatCannotBeWrittenLeavesEveryTargetAsItWas)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("Format.int"));
    const QString second = dir.filePath(QStringLiteral("报表1.txt"));
    for (const QString &path : {first, second})
        ASSERT_TRUE(AtomicFile::replace(path, kOld));
    {
        // The 100 bytes for the first file fit under this limit, the 1600 for the second do not.
        // The set thus fails when one file is already complete, the case in which a file by file
        // commit would leave a mixed result.
        FileSizeLimit full(1000);
        AtomicFileSet files;
        AtomicFile *small = files.add(first);
        ASSERT_TRUE(small);
        small->write(QByteArray(100, 'n'));
        AtomicFile *large = files.add(second);
        ASSERT_TRUE(large);
        large->write(QByteArray(800, 'n'));
        large->write(QByteArray(800, 'n'));
        EXPECT_FALSE(files.commit());
        // With several targets the error text alone does not say which one failed, so the set
        // names the path.
        EXPECT_EQ(files.failedPath(), second);
        EXPECT_FALSE(files.errorString().isEmpty());
    }
    EXPECT_EQ(ContentOf(first), kOld);
    EXPECT_EQ(ContentOf(second), kOld);
    EXPECT_EQ(EntriesOf(dir.path()), (QStringList{QStringLiteral("Format.int"), QStringLiteral("报表1.txt")}));

    // The same targets without the limit: a fresh set replaces both, which shows that only the
    // failed write held the first set back.
    AtomicFileSet files;
    files.add(first)->write("new first");
    files.add(second)->write("new second");
    ASSERT_TRUE(files.commit()) << files.errorString().toStdString();
    EXPECT_EQ(ContentOf(first), QByteArray("new first"));
    EXPECT_EQ(ContentOf(second), QByteArray("new second"));
}

TEST(AtomicFile, AFullFileSystemKeepsTheOldFile)
{
    FullFilesystem disk;
    // Mounting a file system needs rights that not every machine gives, so the test is skipped
    // there rather than failed.
    if (!disk.available())
        GTEST_SKIP() << "no small file system can be mounted here";
    ASSERT_TRUE(disk.put(QStringLiteral("file.KRZ"), kOld));
    // The old file must go in before the disk is filled, as there would be no room for it
    // afterwards.
    ASSERT_TRUE(disk.fill());
    for (const qint64 size : {qint64(100), qint64(10000), qint64(100000)}) {
        SCOPED_TRACE(size);
        QString error;
        EXPECT_FALSE(AtomicFile::replace(disk.filePath(QStringLiteral("file.KRZ")), QByteArray(int(size), 'n'), &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(ContentOf(disk.filePath(QStringLiteral("file.KRZ"))), kOld);
        // Besides the target only the file that takes up the space may be there. A temporary file
        // left over would show up in this list.
        EXPECT_EQ(EntriesOf(QFileInfo(disk.filePath(QStringLiteral("file.KRZ"))).path()),
                  (QStringList{QStringLiteral(".filler"), QStringLiteral("file.KRZ")}));
    }
}

TEST(AtomicFile, ANewFileKeepsTheModeAndLinkOfTheOldOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.txt"));
    ASSERT_TRUE(AtomicFile::replace(path, kOld));
    // A file that takes another's place by renaming brings its own mode along, so the old mode has
    // to be carried over. The check on 0640 fails if the new file keeps the mode it was created
    // with.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(AtomicFile::replace(path, "new"));
    EXPECT_EQ(ContentOf(path), "new");
    EXPECT_EQ(FileMode(path), 0640);

    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(path, link));
    // Renaming onto the link's own path would put a regular file where the link was. The write
    // must reach the file it points to and leave the link standing.
    ASSERT_TRUE(AtomicFile::replace(link, "through the link"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ContentOf(path), "through the link");

    AtomicFile secret(dir.filePath(QStringLiteral("secret")));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    // There is no old file to take a mode from here. The mode is set before the commit, so the
    // file never appears under its final name with wider rights.
    ASSERT_TRUE(secret.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    secret.write("x");
    ASSERT_TRUE(secret.commit());
    EXPECT_EQ(FileMode(dir.filePath(QStringLiteral("secret"))), 0600);
    EXPECT_EQ(EntriesOf(dir.path()),
              (QStringList{QStringLiteral("link.txt"), QStringLiteral("secret"), QStringLiteral("shared.txt")}));
}

// The archive writer puts a count over what it wrote before.
TEST(AtomicFile, WhatIsPatchedAfterASeekBackCounts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("archive"));
    AtomicFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0000rows");
    // The four digits written next cover the four zeros exactly and leave "rows" behind them
    // untouched.
    ASSERT_TRUE(file.seek(0));
    file.write("1234");
    // 8 is the full length of what was written, so the position is back at the end before the
    // commit.
    ASSERT_TRUE(file.seek(8));
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(ContentOf(path), "1234rows");
}

TEST(AtomicFile, AWriteGivenUpOrRefusedLeavesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept"));
    ASSERT_TRUE(AtomicFile::replace(path, kOld));
    {
        // The block ends without a commit, and the destructor has to drop the half-written text
        // together with its temporary file.
        AtomicFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half");
    }
    EXPECT_EQ(ContentOf(path), kOld) << "destroyed without commit";

    QString error;
    EXPECT_FALSE(AtomicFile::replace(dir.path(), "x", &error)) << "a folder";
    EXPECT_FALSE(error.isEmpty());
    // The folder for this target does not exist, and it must not be created: the list at the end
    // of the test would show it.
    EXPECT_FALSE(AtomicFile::replace(dir.filePath(QStringLiteral("missing/file")), "x", &error));
    AtomicFile twice(path);
    // Reading and writing at once is refused on opening, since the writer starts a new file and
    // does not edit the old one.
    EXPECT_FALSE(twice.open(QIODevice::ReadWrite));
    EXPECT_EQ(EntriesOf(dir.path()), QStringList{QStringLiteral("kept")});
}

// A writer killed before its commit leaves its temporary file behind; the
// next writer of the same target removes it, but neither the temporary
// file of a writer still at work nor files of other names.
TEST(AtomicFile, TheNextWriterRemovesWhatAKilledOneLeft)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file.KRD"));
    ASSERT_TRUE(AtomicFile::replace(path, kOld));
    // A real process is needed, because a writer destroyed within this one would clean up after
    // itself.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicFile killed(path);
        killed.open(QIODevice::WriteOnly);
        // Whether these bytes reach the disk does not matter; opening has already made the
        // temporary file.
        killed.write("half");
        ::_exit(0);
    }
    int status = 0;
    // The child must have ended before the next writer looks, or its file would count as that of a
    // writer still at work.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Taken before any other file is made, so what remains besides the target can only be the
    // killed writer's.
    QStringList leftOver = EntriesOf(dir.path());
    leftOver.removeOne(QStringLiteral("file.KRD"));
    ASSERT_EQ(leftOver.size(), 1) << "the killed writer's temporary file";

    // Near misses of a temporary name for file.KRD: no tail at all, a tail of three or of eight
    // characters, another target, and no dot in front. A looser match would delete one of them.
    const QStringList others = {QStringLiteral(".file.KRD"), QStringLiteral(".file.KRD.~abc"),
                                QStringLiteral(".file.KRD.~abcdefgh"), QStringLiteral(".other.KRD.~abcdefg"),
                                QStringLiteral("file.KRD.~abcdefg")};
    for (const QString &name : others)
        ASSERT_TRUE(AtomicFile::replace(dir.filePath(name), "not a temporary file"));
    // Opened and not yet committed, so two writers of the same target overlap during the
    // replacement below.
    AtomicFile atWork(path);
    ASSERT_TRUE(atWork.open(QIODevice::WriteOnly));
    atWork.write("still at work");

    ASSERT_TRUE(AtomicFile::replace(path, "next"));
    EXPECT_EQ(ContentOf(path), "next");
    QStringList expected = others + QStringList{QStringLiteral("file.KRD")};
    const QStringList now = EntriesOf(dir.path());
    EXPECT_FALSE(now.contains(leftOver.first()));
    for (const QString &name : expected)
        EXPECT_TRUE(now.contains(name)) << qPrintable(name);
    // Five other files and the target make 6, and the open writer's temporary file makes 7. The
    // exact count also catches a leftover that the name checks would miss.
    EXPECT_EQ(now.size(), expected.size() + 1) << "and the temporary file of the writer at work";

    // The open writer's file survived the cleanup, so its commit still works, and being the later
    // one it replaces "next".
    ASSERT_TRUE(atWork.commit());
    EXPECT_EQ(ContentOf(path), "still at work");
    // EntriesOf returns its names sorted, while this list was put together in another order.
    expected.sort();
    EXPECT_EQ(EntriesOf(dir.path()), expected);
}
