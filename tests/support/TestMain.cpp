// Test main: an offscreen application object in the program's locale and
// the Chinese font of the run (TestFonts), then every test of the binary,
// each one action of the operator, and none may open a box while a
// connection of the program holds a write transaction.
//
// CTest runs each shard of the tests in a process of its own, so what a
// process pays once it pays for every shard: the main keeps that small.
// Temporary files (the SQLite data sources among them) go to memory when
// the machine has room there, so that SQLite's writes wait for no disk;
// and the exit loads no font configuration that no test used.
#include "TestFonts.h"
#include "core/ProgramLocale.h"
#include "core/WriteTransactions.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cstdio>

#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <linux/magic.h>

namespace {

// Where temporary files go unless the caller chose (TMPDIR set): the
// machine's shared memory folder when it is a writable tmpfs with room
// enough for the largest test's files.
void TemporaryFilesInMemory()
{
    constexpr qint64 kRoomNeeded = qint64(1) << 30;
    const char *const folder = "/dev/shm";
    struct statfs kind = {};
    struct statvfs room = {};
    if (qEnvironmentVariableIsSet("TMPDIR") || statfs(folder, &kind) != 0 || kind.f_type != TMPFS_MAGIC
        || statvfs(folder, &room) != 0 || qint64(room.f_bavail) * qint64(room.f_frsize) < kRoomNeeded
        || access(folder, W_OK | X_OK) != 0)
        return;
    qputenv("TMPDIR", folder);
}

// Qt's font database, going with the application, asks fontconfig for its
// configuration, which loads the machine's whole configuration when no test
// drew text. An empty one serves as well then; once loaded, the variable
// is not read again.
void NoFontConfigurationForTheExit(QTemporaryFile &empty)
{
    if (empty.open() && empty.write("<fontconfig/>\n") > 0 && empty.flush())
        qputenv("FONTCONFIG_FILE", QFile::encodeName(empty.fileName()));
}

// In the program, the event loop waits for the operator between two of
// his actions, and what happens once per action (a lost connection told,
// a busy wait given up) may happen again in the next. The tests of one
// process call the program's work without that loop: each test begins a
// new action as the loop would.
class EachTestAnActionOfItsOwn final : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo &) override
    {
        if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
            emit dispatcher->aboutToBlock();
    }
};

// No box keeps another workstation waiting: a box that opens while a
// connection of the program holds a write transaction fails the test
// (WriteTransactions keeps back those that only tell; a question must be
// asked outside the transaction).
class NoBoxUnderALock final : public WriteTransactions::Watch
{
public:
    void boxUnderLock(const MessageRequest &request) override
    {
        ADD_FAILURE() << "a box opened while a write transaction holds its locks: " << request.text.toStdString();
    }
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TemporaryFilesInMemory();
    ProgramLocale::install();
    QTemporaryFile fontConfiguration;
    TestFonts::Choose(fontConfiguration);
    QTemporaryFile emptyFontConfiguration;
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    // A run under Noto Sans CJK on a machine without it would test nothing
    // new: it fails at once.
    if (TestFonts::Noto() && !GTEST_FLAG_GET(list_tests)) {
        if (const QString wrong = TestFonts::WrongFamily(QApplication::font()); !wrong.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(wrong));
            return 1;
        }
    }
    testing::UnitTest::GetInstance()->listeners().Append(new EachTestAnActionOfItsOwn);
    NoBoxUnderALock noBoxUnderALock;
    WriteTransactions::installWatch(&noBoxUnderALock);
    const int result = RUN_ALL_TESTS();
    NoFontConfigurationForTheExit(emptyFontConfiguration);
    return result;
}
