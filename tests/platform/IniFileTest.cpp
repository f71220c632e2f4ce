// The settings files: written whole through the atomic writer in the INI
// format QSettings reads, each reading what the other wrote (and files
// written by hand), and on a full disk a failed write that keeps the old
// file and says so.
#include "DiskFaults.h"
#include "MessageRecorder.h"
#include "ScopedProgramFolder.h"
#include "store/DataSourceList.h"
#include "store/IniFile.h"
#include "store/SettingsTree.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The key is a path as QSettings takes it: the part before the first slash is the section, and a
// key without a slash belongs to no named section.
struct Entry
{
    QString key;
    QVariant value;
};

// Keys and values that the escaping of either writer must carry whole.
const QList<Entry> &Entries()
{
    // Each entry sets a trap for the escaping. A key without a section is stored under [General],
    // so a section really named General needs another spelling. Texts starting with @ must not be
    // taken for QSettings' own markers. The control character 1 is followed by the letter f, and
    // NUL by the digit 1, so a careless escape would swallow the next character: \x1 and f would
    // read as \x1f.
    static const QList<Entry> entries = {
        {QStringLiteral("Software/ZuZuzav/TqListCtrl/Vorlan列表框/#values"),
         QStringList{QStringLiteral("1"), QStringLiteral("供电 网络")}},
        {QStringLiteral("Software/ZuZuzav/Wexdol/5.0/#values"), QStringList{}},
        {QStringLiteral("General/#values"), QStringList{QStringLiteral("@Invalid()"), QStringLiteral("@@x")}},
        {QStringLiteral("top"), QStringLiteral("in [General]")},
        {QStringLiteral("a b/ c%25 é/d=e;f"), QStringLiteral(" lead, and trail ")},
        {QStringLiteral("x/quotes"), QStringLiteral("a, \"b\"\n\tc\\ , ")},
        {QStringLiteral("x/emoji"), QStringLiteral("😀,")},
        {QStringLiteral("x/at"), QStringLiteral("@at")},
        {QStringLiteral("x/empty"), QString()},
        {QStringLiteral("x/controls"), QString(QChar(1)) + QStringLiteral("f") + QChar(0) + QStringLiteral("1\x7f")},
        {QStringLiteral("x/path"), QStringLiteral("D:\\报表\\中文")},
        {QStringLiteral("x/list"), QStringList{QString(), QStringLiteral(" a "), QStringLiteral("b,c"), QString()}},
        {QStringLiteral("x/one"), QStringList{QStringLiteral("单")}},
        {QStringLiteral("Branch/cache_mib"), 512},
        {QStringLiteral("PG/connection"), QStringLiteral("host=db1.example.org port=5432 dbname=wexdol")},
    };
    return entries;
}

// A list of one text reads back as the text.
void ExpectSameValue(const QVariant &read, const QVariant &written, const QString &key)
{
    // The file holds only text, so values are compared by what they convert to: 512 comes back as
    // "512", and toStringList makes a list of one out of a single text.
    if (written.metaType().id() == QMetaType::QStringList)
        EXPECT_EQ(read.toStringList(), written.toStringList()) << qPrintable(key);
    else
        EXPECT_EQ(read.toString(), written.toString()) << qPrintable(key);
}

// IniFile reads the file as QSettings does: the same sections, and every
// key QSettings finds with the same value.
void ExpectReadAsQSettingsDoes(const QString &path)
{
    const QSettings settings(path, QSettings::IniFormat);
    IniFile file(path);
    // A failed assertion leaves only this helper, so the calling test goes on with its next step.
    ASSERT_TRUE(file.load());
    QStringList sections = file.sections();
    // Sorted because the file's own order of sections is not what is compared.
    sections.sort();
    EXPECT_EQ(sections, settings.childGroups());
    for (const QString &key : settings.allKeys()) {
        // QSettings tidies the slashes of a key it is asked for, so a listed key such as a//b
        // would be looked up as a/b and give another key's value. Such keys cannot be compared.
        if (key.isEmpty() || key.contains(QLatin1String("//")) || key.startsWith(u'/') || key.endsWith(u'/'))
            continue;
        ExpectSameValue(file.value(key), settings.value(key), key);
    }
}

bool Put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // The flush is part of the answer, since a write may reach only the buffer and fail later on
    // the way to the disk.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

QByteArray ContentOf(const QString &path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList EntriesOf(const QString &folder)
{
    // Hidden and system entries are included so that a leftover temporary file shows up; sorting
    // by name makes two listings comparable.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

} // namespace

TEST(IniFile, QSettingsReadsWhatItWritesAndItReadsWhatQSettingsWrote)
{
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours.ini"));
    IniFile writer(ours);
    for (const Entry &entry : Entries())
        writer.setValue(entry.key, entry.value);
    ASSERT_TRUE(writer.save()) << qPrintable(writer.errorString());
    {
        const QSettings settings(ours, QSettings::IniFormat);
        // The same number of keys means that none was lost, split in two or merged with another,
        // which looking up the expected keys alone would not show.
        EXPECT_EQ(settings.allKeys().size(), Entries().size());
        for (const Entry &entry : Entries())
            ExpectSameValue(settings.value(entry.key), entry.value, entry.key);
    }

    const QString theirs = dir.filePath(QStringLiteral("theirs.ini"));
    {
        QSettings settings(theirs, QSettings::IniFormat);
        for (const Entry &entry : Entries())
            settings.setValue(entry.key, entry.value);
        // QSettings writes late, so without sync the status would say nothing yet about the file.
        settings.sync();
        ASSERT_EQ(settings.status(), QSettings::NoError);
    }
    IniFile reader(theirs);
    ASSERT_TRUE(reader.load());
    for (const Entry &entry : Entries())
        ExpectSameValue(reader.value(entry.key), entry.value, entry.key);
    EXPECT_TRUE(reader.isWellFormed()) << "line " << reader.damagedLine();
    ExpectReadAsQSettingsDoes(theirs);
    ExpectReadAsQSettingsDoes(ours);
    IniFile again(ours);
    ASSERT_TRUE(again.load());
    EXPECT_TRUE(again.isWellFormed()) << "line " << again.damagedLine();
}

// datasources.ini is written by hand.
TEST(IniFile, ReadsAFileWrittenByHandAsQSettingsDoes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("datasources.ini"));
    // Mixes what hand editing brings: a byte order mark, both kinds of line end, a comment behind
    // a value, a semicolon inside quotes, a continued line, an unclosed section and a line without
    // an equals sign. In the connection line only the first = divides key from value.
    const QByteArray text = "\xef\xbb\xbf; data sources of this workstation\r\n"
                            "loose = before any section \r\n"
                            "\r\n"
                            "[PG]\r\n"
                            "  engine = postgres   ; the server\r\n"
                            "connection=host=db1.example.org port=5432 dbname=wexdol\r\n"
                            "[Branch]\n"
                            "engine=sqlite\n"
                            "folder=\"/srv/wexdol/branch; old\"\n"
                            "cache_mib=\t512\t\n"
                            "note=first,  second , \"third, quoted\" \n"
                            "continued=one \\\n two\n"
                            "escaped=\\x4e2d\\101\\t\\q\\x20 \n"
                            "%U4E2D%U6587=\xe4\xb8\xad\xe6\x96\x87\n"
                            "no equals sign\n"
                            "[general]\n"
                            "root=again\n"
                            "[%General]\n"
                            "named=General\n"
                            "[Open\n"
                            "x=unclosed section\n"
                            "[PG]\n"
                            "engine=repeated\n";
    ASSERT_TRUE(Put(path, text));
    ExpectReadAsQSettingsDoes(path);
    IniFile file(path);
    ASSERT_TRUE(file.load());
    // The second [PG] adds to the first instead of replacing it: engine takes the later value,
    // while connection from the first one is still there.
    EXPECT_EQ(file.value(QStringLiteral("PG/engine")).toString(), QStringLiteral("repeated"));
    EXPECT_EQ(file.value(QStringLiteral("PG/connection")).toString(),
              QStringLiteral("host=db1.example.org port=5432 dbname=wexdol"));
    EXPECT_EQ(file.value(QStringLiteral("Branch/folder")).toString(), QStringLiteral("/srv/wexdol/branch; old"));
    EXPECT_EQ(file.value(QStringLiteral("Branch/cache_mib")).toInt(), 512);
    EXPECT_EQ(file.value(QStringLiteral("Branch/中文")).toString(), QStringLiteral("中文"));
}

// On a full disk QSettings left an empty settings file and reported
// success; now the write fails and the old file stays as it was.
TEST(SettingsFiles, AWriteThatFailsOnAFullDiskKeepsTheOldFile)
{
    ScopedProgramFolder folder;
    SettingsTree tree;
    const QString key = QStringLiteral("Software\\ZuZuzav\\TqListCtrl\\查找");
    // Forty values make the file well over the 300 bytes that the limit below allows.
    for (int i = 1; i <= 40; ++i)
        ASSERT_TRUE(tree.setValue(key, QString::number(i), QStringLiteral("供电网络 %1").arg(i)));
    SqlDataSource branch{SqlEngineKind::SqliteFolder, folder.filePath(QStringLiteral("branch")), {}, {}, 64};
    for (const QString &name : {QStringLiteral("Branch"), QStringLiteral("分所"), QStringLiteral("东城供电所"),
                                QStringLiteral("西城供电所"), QStringLiteral("南郊供电所"), QStringLiteral("北郊供电所")})
        ASSERT_TRUE(DataSourceList::save(name, branch));
    const QString settings = folder.filePath(QStringLiteral("settings.ini"));
    const QString sources = folder.filePath(QStringLiteral("datasources.ini"));
    // Contents and folder listing are taken before the limit applies, as the state that each
    // failed write must leave behind.
    const QByteArray oldSettings = ContentOf(settings);
    const QByteArray oldSources = ContentOf(sources);
    const QStringList files = EntriesOf(folder.path());

    // Each file is larger than the disk has room for; the lock file fits.
    FileSizeLimit full(300);
    // Were an old file smaller than the limit, its rewrite might fit and the checks below would
    // prove nothing.
    ASSERT_GT(oldSettings.size(), 300);
    ASSERT_GT(oldSources.size(), 300);
    MessageRecorder messages;
    EXPECT_FALSE(tree.setValue(key, QStringLiteral("41"), QStringLiteral("new")));
    EXPECT_FALSE(tree.createKey(QStringLiteral("Software\\ZuZuzav\\Wexdol")));
    // Two writes have failed by now, but the user is told once.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("设置未能保存到文件“%1”！").arg(settings)});
    EXPECT_EQ(ContentOf(settings), oldSettings);
    // The refused value 41 is not kept in memory either, so the tree still agrees with the file.
    EXPECT_EQ(tree.valueNames(key).size(), 40);

    branch.cacheMiB = 128;
    EXPECT_FALSE(DataSourceList::save(QStringLiteral("Branch"), branch));
    EXPECT_FALSE(DataSourceList::remove(QStringLiteral("分所")));
    EXPECT_EQ(ContentOf(sources), oldSources);
    // Found under another case than it was saved with, and still with 64, not the 128 whose save
    // failed.
    EXPECT_EQ(DataSourceList::find(QStringLiteral("branch"))->cacheMiB, 64);
    // No temporary file is left beside the old ones.
    EXPECT_EQ(EntriesOf(folder.path()), files);
}

// Files of random pieces of the format, malformed ones most of all.
TEST(IniFile, RandomFilesReadAsQSettingsReadsThem)
{
    // Whole pieces of the syntax meet far more often than random bytes would, and neighbours join
    // into new ones: \x before 1f makes one escape, as does \0 before 7.
    const char *const pieces[] = {"[", "]", "=", ",", "\"", "\\", ";", " ", "\t", "\n", "\r", "a", "B", "%", "U",
                                  "4E2D", "x", "0", "7", "@", "\xe4\xb8\xad", "General", "%General", "@Invalid()",
                                  "@@", "@String(", ")", "/", "k", "v", "1f", "\\x", "\\0"};
    QTemporaryDir dir;
    // A fixed seed gives the same files in each run, so a failure can be repeated.
    QRandomGenerator random(38);
    // Stops at the first file that reads differently, so the trace shows that one text and not
    // hundreds.
    for (int round = 0; round < 300 && !HasFailure(); ++round) {
        QByteArray text;
        // The upper bound is exclusive: 1 to 59 pieces.
        for (int n = random.bounded(1, 60); n > 0; --n)
            text += pieces[random.bounded(int(std::size(pieces)))];
        const QString path = dir.filePath(QStringLiteral("%1.ini").arg(round));
        ASSERT_TRUE(Put(path, text));
        SCOPED_TRACE(text.toStdString());
        ExpectReadAsQSettingsDoes(path);
    }
}
