// A save of report files that a kill cut short once its journal was
// written is finished when the report is next opened, but only when the
// journal is the batch's own. Whoever may write the report's folder can
// leave a journal there: one that names a file outside the folder, a file
// that is none of the report's, or only part of the batch is refused with
// a message, and every file inside and outside the folder stays as it was.
#include "MessageRecorder.h"
#include "ScriptedReportDoc.h"
#include "TestImage.h"

#include "core/FaultHook.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <unistd.h>

namespace {

// Ends the process at the named step of a save, as a kill would.
class KillAtNamedStep : public FaultHook
{
public:
    explicit KillAtNamedStep(const char *step) : m_step(step) {}
    Answer reached(const char *step) override
    {
        if (std::strcmp(step, m_step) == 0)
            _exit(0);
        return TakeStep;
    }

private:
    const char *m_step;
};

using Files = QMap<QString, QByteArray>;

// Every file below `path` with its bytes (links as their targets' names),
// leaving out the folder `except`.
Files Contents(const QString &path, const QString &except = QString())
{
    Files files;
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        if (!except.isEmpty() && entry.filePath().startsWith(except))
            continue;
        QFile file(entry.filePath());
        if (entry.isSymLink())
            files.insert(entry.filePath(), entry.symLinkTarget().toUtf8());
        else if (entry.isFile() && file.open(QIODevice::ReadOnly))
            files.insert(entry.filePath(), file.readAll());
        else
            files.insert(entry.filePath(), QByteArray());
    }
    return files;
}

// A journal as the batch seals it: its entries and their check sum.
QByteArray Sealed(const QJsonArray &entries)
{
    const QByteArray text = QJsonDocument(entries).toJson(QJsonDocument::Compact);
    const QJsonObject journal{
        {QStringLiteral("entries"), entries},
        {QStringLiteral("check"),
         QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex())}};
    return QJsonDocument(journal).toJson();
}

// A report "月报" of 2 rows with the data files of two child tables; a
// save that inserts two rows into it and into them was killed once its
// journal was written, and what it left is kept here to be planted again.
class ReportFileJournal : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = root.filePath(QStringLiteral("报表"));
        home = root.filePath(QStringLiteral("home"));
        ASSERT_TRUE(QDir().mkpath(home));
        settings = home + QStringLiteral("/settings.ini");
        QFile ini(settings);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[General]\nlast=101\n");
        ini.close();
        parent = folder + QStringLiteral("/月报.KRZ");
        marker = folder + QStringLiteral("/.月报.KRZ.saving");
        batch = marker + QStringLiteral(".d");
        reportFiles = {parent, folder + QStringLiteral("/月报/1.KRD"), folder + QStringLiteral("/月报/2.KRD")};
        WriteOldFiles();
        LeaveKilledBatch();
        outside = Contents(root.path(), folder);
    }

    void WriteOldFiles()
    {
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/月报")));
        CTqbbData image = MakeImage(2, 3);
        image.sNa = QStringLiteral("月报");
        ASSERT_TRUE(image.SaveFile(parent));
        CTqbbData values;
        values.nRowNum = 2;
        values.nColNum = 3;
        values.m_cellTexts = QStringList(6, QStringLiteral("v"));
        for (const QString &child : reportFiles.mid(1))
            ASSERT_TRUE(values.SaveFile(child));
        oldFiles = Contents(folder);
    }

    // The report's folder holds the old files alone again.
    void RestoreOldFiles() const
    {
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/月报")));
        for (auto it = oldFiles.begin(); it != oldFiles.end(); ++it) {
            QFile file(it.key());
            if (QFileInfo(it.key()).isDir() || !file.open(QIODevice::WriteOnly))
                continue;
            file.write(it.value());
        }
    }

    void LeaveKilledBatch()
    {
        ScriptedReportDoc doc;
        ASSERT_TRUE(doc.LoadReport(parent));
        doc.SetPathName(parent, true);
        doc.TakeSavedImage();
        CTqbbData edited = MakeImage(4, 3);
        edited.sNa = doc.Image().sNa;
        ASSERT_TRUE(doc.ChangeStructure(edited, {0, 1, 0, 2}));
        GTEST_FLAG_SET(death_test_style, "fast");
        EXPECT_EXIT(
            {
                KillAtNamedStep hook("report files: journal written");
                FaultHook::install(&hook);
                doc.DoFileSave();
                _exit(1);
            },
            testing::ExitedWithCode(0), "");
        ASSERT_TRUE(QFileInfo::exists(marker));
        for (const QString &name : QDir(batch).entryList(QDir::Files | QDir::Hidden)) {
            QFile file(QDir(batch).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            left.insert(name, file.readAll());
        }
        ASSERT_TRUE(left.contains(QStringLiteral("journal")));
        entries = QJsonDocument::fromJson(left.take(QStringLiteral("journal"))).object().value(QStringLiteral("entries")).toArray();
        ASSERT_EQ(entries.size(), 4) << "two data files, the report file and its stamp";
        ASSERT_EQ(entries[2].toArray()[1].toString(), QStringLiteral("月报.KRZ"));
    }

    // Beside the report's files: the marker of a dead run and its batch
    // holding `files` and the journal `journal`.
    void Plant(const Files &files, const QByteArray &journal) const
    {
        QFile(marker).open(QIODevice::WriteOnly);
        ASSERT_TRUE(QDir().mkdir(batch));
        Files all = files;
        all.insert(QStringLiteral("journal"), journal);
        for (auto it = all.begin(); it != all.end(); ++it) {
            QFile file(QDir(batch).filePath(it.key()));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(it.value());
        }
    }

    // The rows of each report file as the next operator opens them; the
    // open recovers the batch first.
    QList<int> Rows() const
    {
        QList<int> rows;
        for (const QString &path : reportFiles) {
            CTqbbData image;
            rows.append(image.OpenFile(path) ? image.nRowNum : -1);
        }
        return rows;
    }

    // Nothing outside the report's folder changed, and nothing of the
    // batch is left.
    void ExpectOutsideAsItWasAndBatchGone() const
    {
        EXPECT_EQ(Contents(root.path(), folder), outside);
        EXPECT_FALSE(QFileInfo::exists(marker));
        EXPECT_FALSE(QFileInfo(batch).exists() || QFileInfo(batch).isSymLink());
    }

    QTemporaryDir root;
    QString folder;
    QString home;
    QString settings;
    QString parent;
    QString marker;
    QString batch;
    QStringList reportFiles;
    Files oldFiles;
    Files left;
    QJsonArray entries;
    Files outside;
};

const QList<int> kOld = {2, 2, 2};
const QList<int> kNew = {4, 4, 4};

TEST_F(ReportFileJournal, OnlyTheBatchsOwnJournalIsFollowed)
{
    const auto withEntry = [this](const QString &written, const QString &target) {
        QJsonArray changed = entries;
        changed.append(QJsonArray{written, target});
        return changed;
    };
    enum Outcome { Finished, Refused, Undone };
    struct Case
    {
        const char *name;
        // The batch's files and journal to plant, or the folders around.
        std::function<void(Files &, QByteArray &)> plant;
        // What the planted batch becomes after (null: nothing).
        std::function<void()> after;
        Outcome outcome;
    };
    const Case cases[] = {
        {"the batch's own", [](Files &, QByteArray &) {}, nullptr, Finished},
        {"an absolute path",
         [&](Files &files, QByteArray &journal) {
             files.insert(QStringLiteral("5.INI"), "hostile");
             journal = Sealed(withEntry(QStringLiteral("5.INI"), settings));
         },
         nullptr, Refused},
        {"../ to the folder above",
         [&](Files &files, QByteArray &journal) {
             files.insert(QStringLiteral("5.INI"), "hostile");
             journal = Sealed(withEntry(QStringLiteral("5.INI"), QStringLiteral("../home/settings.ini")));
         },
         nullptr, Refused},
        {"down and up again",
         [&](Files &files, QByteArray &journal) {
             files.insert(QStringLiteral("5.INI"), "hostile");
             journal = Sealed(withEntry(QStringLiteral("5.INI"), QStringLiteral("月报/../../home/settings.ini")));
         },
         nullptr, Refused},
        {"a data file through a link out of the folder",
         [&](Files &files, QByteArray &journal) {
             ASSERT_TRUE(QFile::link(home, folder + QStringLiteral("/月报/link")));
             files.insert(QStringLiteral("5.KRD"), left.value(QStringLiteral("1.KRD")));
             journal = Sealed(withEntry(QStringLiteral("5.KRD"), QStringLiteral("月报/link/1.KRD")));
         },
         nullptr, Refused},
        {"another report's file",
         [&](Files &files, QByteArray &journal) {
             files.insert(QStringLiteral("5.KRZ"), left.value(QStringLiteral("3.KRZ")));
             journal = Sealed(withEntry(QStringLiteral("5.KRZ"), QStringLiteral("其他.KRZ")));
         },
         nullptr, Refused},
        {"a file taken from outside the batch",
         [&](Files &, QByteArray &journal) {
             journal = Sealed(withEntry(QStringLiteral("../../home/settings.ini"), QStringLiteral("月报/3.KRD")));
         },
         nullptr, Refused},
        {"a data file left out",
         [&](Files &, QByteArray &journal) {
             QJsonArray part = entries;
             part.removeAt(1);
             journal = Sealed(part);
         },
         nullptr, Refused},
        {"a target changed after sealing",
         [](Files &, QByteArray &journal) {
             journal.replace(QStringLiteral("月报/1.KRD").toUtf8(), QStringLiteral("月报/9.KRD").toUtf8());
         },
         nullptr, Refused},
        {"one target twice",
         [&](Files &, QByteArray &journal) {
             QJsonArray twice = entries;
             twice[1] = QJsonArray{twice[1].toArray()[0], twice[0].toArray()[1]};
             journal = Sealed(twice);
         },
         nullptr, Refused},
        {"the report file written over by a data file",
         [&](Files &, QByteArray &journal) {
             QJsonArray swapped = entries;
             swapped[0] = QJsonArray{entries[0].toArray()[0], entries[2].toArray()[1]};
             swapped[2] = QJsonArray{entries[2].toArray()[0], entries[0].toArray()[1]};
             journal = Sealed(swapped);
         },
         nullptr, Refused},
        {"no journal text", [](Files &, QByteArray &journal) { journal = "{\"entries\": [["; }, nullptr, Refused},
        {"a folder for a journal", [](Files &, QByteArray &) {},
         [&] {
             QFile::remove(QDir(batch).filePath(QStringLiteral("journal")));
             QDir(batch).mkdir(QStringLiteral("journal"));
         },
         Refused},
        // Without a journal the batch is undone: the link goes, and what
        // it points to stays.
        {"a link for the batch's folder", [](Files &, QByteArray &) {},
         [&] {
             QDir(batch).removeRecursively();
             QFile::link(home, batch);
         },
         Undone},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MessageRecorder messages;
        RestoreOldFiles();
        Files files = left;
        QByteArray journal = Sealed(entries);
        c.plant(files, journal);
        Plant(files, journal);
        if (c.after)
            c.after();
        EXPECT_EQ(Rows(), c.outcome == Finished ? kNew : kOld);
        ExpectOutsideAsItWasAndBatchGone();
        if (c.outcome == Refused) {
            ASSERT_EQ(messages.count(), 1);
            EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("未予完成：报表文件保持原样")))
                << messages.texts().first().toStdString();
        } else {
            EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
        }
    }
}

// Journals changed at random, byte by byte or in pieces: each is followed
// whole or refused whole, and nothing outside the folder changes.
TEST_F(ReportFileJournal, AJournalChangedAtRandomLeavesTheOldFilesOrTheNew)
{
    std::mt19937 random(20240411);
    const QByteArray sealed = Sealed(entries);
    int finished = 0;
    int kept = 0;
    constexpr int kTries = 150;
    for (int i = 0; i < kTries; ++i) {
        SCOPED_TRACE(i);
        QByteArray journal = sealed;
        const auto at = [&](qsizetype size) { return qsizetype(random() % quint32(size)); };
        switch (random() % 3) {
        case 0:
            journal[at(journal.size())] = char(random() % 256);
            break;
        case 1:
            journal.remove(at(journal.size()), 1 + at(16));
            break;
        default:
            journal.insert(at(journal.size()), journal.mid(at(journal.size()), 1 + at(24)));
            break;
        }
        MessageRecorder messages;
        RestoreOldFiles();
        Plant(left, journal);
        const QList<int> rows = Rows();
        EXPECT_TRUE(rows == kOld || rows == kNew) << rows[0] << " " << rows[1] << " " << rows[2];
        (rows == kNew ? finished : kept)++;
        ExpectOutsideAsItWasAndBatchGone();
    }
    EXPECT_GT(kept, 0);
    EXPECT_EQ(finished + kept, kTries);
}

} // namespace
