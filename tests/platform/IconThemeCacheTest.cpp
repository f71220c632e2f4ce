// A missing theme icon told from the themes' icon caches: only when Qt's
// loader would surely find nothing, checked against what QIcon::fromTheme
// finds in the same themes.
#include "ui/IconThemeCache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

const QString kFolder = QStringLiteral("16x16/apps");

// An icon-theme.cache as gtk-update-icon-cache writes it (version 1.0, all
// numbers big-endian): header, folder list, hash table, icons, image lists
// and names. Every icon lies in the one folder kFolder.
QByteArray GtkCache(const QStringList &names)
{
    // The count is written at the head of the table and also divides the hashes, so both must use
    // the same number.
    const quint32 buckets = 7;
    std::map<quint32, QList<QByteArray>> byBucket;
    for (const QString &name : names) {
        quint32 hash = 0;
        // This is hash * 31 + c modulo 2^32. The bytes count as signed, so 0xE4 adds -28 and not
        // 228; with unsigned bytes, names beyond ASCII would land in other buckets than a reader
        // looks in.
        for (const char c : name.toUtf8())
            hash = (hash << 5) - hash + quint32(qint32(static_cast<signed char>(c)));
        byBucket[hash % buckets] << name.toUtf8();
    }
    QByteArray data;
    auto put32 = [&data](quint32 value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            data.append(char(value >> shift & 0xff));
    };
    // Overwrites four bytes already written. Offsets that point forward are first put as 0 or
    // 0xffffffff and set here once their target's place is known.
    auto set32 = [&data](qsizetype at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            data[at + i] = char(value >> (24 - 8 * i) & 0xff);
    };
    // The length is given because the literal holds NUL bytes. Version, hash table offset and
    // folder list offset take 4 bytes each, so the table starts at 12.
    data.append("\0\1\0\0", 4);
    put32(12);           // hash table
    put32(0);            // folder list, set below
    const qsizetype table = data.size();
    put32(buckets);
    // An offset of 0xffffffff marks an empty bucket, and further down the end of a chain.
    for (quint32 i = 0; i < buckets; ++i)
        put32(0xffffffff);
    QList<std::pair<qsizetype, QByteArray>> nameSlots;
    for (const auto &[bucket, inBucket] : byBucket) {
        // Where the offset of the next icon goes: first the bucket's own slot, behind the bucket
        // count, then the chain field of the icon before. With the table at 12, bucket 2 has its
        // slot at 12 + 4 + 8 = 24.
        qsizetype previous = table + 4 + 4 * bucket;
        for (const QByteArray &name : inBucket) {
            const qsizetype icon = data.size();
            set32(previous, quint32(icon));
            put32(0xffffffff); // chain
            put32(0);          // name, set below
            // The image list lies right behind the three 4-byte fields of the icon: chain, name
            // and this offset.
            put32(quint32(icon + 12));
            put32(1);          // one image: folder 0, PNG
            data.append("\0\0\0\4", 4);
            put32(0);
            // The name's offset is the icon's second field, 4 bytes in. It is remembered here
            // because the names are written last.
            nameSlots << std::pair{icon + 4, name};
            previous = icon;
        }
    }
    set32(8, quint32(data.size()));
    put32(1);
    // The size is taken before the four bytes of this number are added, hence the 4: if the number
    // itself lies at 104, it holds 108, where the folder's name begins.
    put32(quint32(data.size() + 4));
    data.append(kFolder.toUtf8() + '\0');
    for (const auto &[slot, name] : nameSlots) {
        set32(slot, quint32(data.size()));
        data.append(name + '\0');
    }
    return data;
}

// An environment variable set while the object lives.
class ScopedVariable
{
public:
    // Whether the variable was set is kept apart from its value, since qgetenv gives an empty
    // value both for an unset variable and for an empty one. The name is kept as a pointer only,
    // so it must outlive the object; the tests pass literals.
    ScopedVariable(const char *name, const QByteArray &value)
        : m_name(name), m_was(qEnvironmentVariableIsSet(name)), m_value(qgetenv(name))
    {
        qputenv(name, value);
    }

    ~ScopedVariable()
    {
        if (m_was)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_was;
    QByteArray m_value;
};

// Themes of their own in a temporary folder, the search paths of the icon
// loader while the object lives.
class ScopedThemes
{
public:
    // The loader's settings belong to the whole process, so the old ones are read into the members
    // before the body replaces them. Neither folder exists yet; AddTheme and AddFallbackPicture
    // create them.
    ScopedThemes()
        : m_paths(QIcon::themeSearchPaths()), m_fallbackPaths(QIcon::fallbackSearchPaths()),
          m_name(QIcon::themeName()), m_fallback(QIcon::fallbackThemeName())
    {
        QIcon::setThemeSearchPaths({m_folder.filePath(QStringLiteral("icons"))});
        QIcon::setFallbackSearchPaths({m_folder.filePath(QStringLiteral("pixmaps"))});
    }

    // Runs before m_folder is destroyed and its files deleted, so the loader is not left searching
    // a folder that is gone.
    ~ScopedThemes()
    {
        QIcon::setThemeSearchPaths(m_paths);
        QIcon::setFallbackSearchPaths(m_fallbackPaths);
        QIcon::setFallbackThemeName(m_fallback);
        QIcon::setThemeName(m_name);
    }

    // A theme holding the pictures `names`, with a cache of `cached` names
    // (none: no cache).
    void AddTheme(const QString &theme, const QStringList &names, const QString &inherits,
                  const std::optional<QStringList> &cached)
    {
        const QDir folder(m_folder.filePath(QStringLiteral("icons/") + theme));
        // Made even when there are no pictures, so that the folder index.theme names exists.
        folder.mkpath(kFolder);
        for (const QString &name : names)
            Picture(folder.filePath(kFolder + u'/' + name + QStringLiteral(".png")));
        WriteFile(folder.filePath(QStringLiteral("index.theme")),
                  QStringLiteral("[Icon Theme]\nName=%1\nInherits=%2\nDirectories=%3\n\n[%3]\nSize=16\nType=Fixed\n")
                      .arg(theme, inherits, kFolder)
                      .toUtf8());
        // Written last, since each new picture renews the time of its folder and a cache older
        // than that folder counts as out of date. An empty list still gives a cache, one that
        // lists nothing.
        if (cached)
            WriteFile(folder.filePath(QStringLiteral("icon-theme.cache")), GtkCache(*cached));
    }

    // Such a picture belongs to no theme and no cache lists it; only a look into the folder finds
    // it.
    void AddFallbackPicture(const QString &name)
    {
        QDir(m_folder.path()).mkpath(QStringLiteral("pixmaps"));
        Picture(m_folder.filePath(QStringLiteral("pixmaps/") + name + QStringLiteral(".png")));
    }

    // Makes the cache of `theme` older than its folder of pictures.
    void AgeCache(const QString &theme)
    {
        QFile cache(m_folder.filePath(QStringLiteral("icons/%1/icon-theme.cache").arg(theme)));
        // The time can be set only on an open file, and ReadWrite keeps the content where
        // WriteOnly would empty it.
        cache.open(QIODevice::ReadWrite);
        cache.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    }

    static void Use(const QString &theme, const QString &fallback)
    {
        QIcon::setFallbackThemeName(fallback);
        QIcon::setThemeName(theme);
    }

private:
    static void Picture(const QString &path)
    {
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        picture.save(path);
    }

    static void WriteFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    QTemporaryDir m_folder;
    QStringList m_paths;
    QStringList m_fallbackPaths;
    QString m_name;
    QString m_fallback;
};

TEST(IconThemeCache, TellsAMissingIconOnlyWhenTheLoaderSurelyFindsNone)
{
    struct Case
    {
        const char *what;
        QString name;
        bool lacks;
    };
    // The loader cuts a missing name at its last dash and tries again: tq-own-extra becomes
    // tq-own, which is listed. From tq-no-where come tq-no and tq, and neither is listed.
    const Case cases[] = {
        {"listed in the theme", QStringLiteral("tq-own"), false},
        {"listed in an inherited theme only", QStringLiteral("tq-parent"), false},
        {"listed in the fallback theme only", QStringLiteral("tq-spare"), false},
        {"a shorter name cut at a dash is listed", QStringLiteral("tq-own-extra"), false},
        {"a picture in a fallback folder", QStringLiteral("tq-loose"), false},
        {"listed nowhere", QStringLiteral("tq-nowhere"), true},
        {"listed nowhere, with dashes", QStringLiteral("tq-no-where"), true},
    };
    // Both variables are fixed because the answer depends on the desktop; otherwise the result
    // would change with the machine the test runs on.
    const ScopedVariable desktop("XDG_CURRENT_DESKTOP", "GNOME");
    const ScopedVariable platformTheme("QT_QPA_PLATFORMTHEME", "");
    ScopedThemes themes;
    themes.AddTheme(QStringLiteral("tq-main"), {QStringLiteral("tq-own")}, QStringLiteral("tq-base"),
                    QStringList{QStringLiteral("tq-own")});
    themes.AddTheme(QStringLiteral("tq-base"), {QStringLiteral("tq-parent")}, QString(),
                    QStringList{QStringLiteral("tq-parent")});
    // No theme inherits tq-spare, so its icon is reached only through the fallback theme name
    // given to Use.
    themes.AddTheme(QStringLiteral("tq-spare"), {QStringLiteral("tq-spare")}, QString(),
                    QStringList{QStringLiteral("tq-spare")});
    themes.AddFallbackPicture(QStringLiteral("tq-loose"));
    ScopedThemes::Use(QStringLiteral("tq-main"), QStringLiteral("tq-spare"));
    for (const Case &c : cases) {
        EXPECT_EQ(IconThemeCache::surelyLacks(c.name), c.lacks) << c.what;
        // The loader agrees: what is surely missing is not found.
        EXPECT_EQ(QIcon::fromTheme(c.name).availableSizes().isEmpty(), c.lacks) << c.what;
    }
}

// False means that the loader has to be asked, not that the icon exists: in the first block there
// is no picture at all and the answer is still false.
TEST(IconThemeCache, DoubtsWhereTheCachesCannotTell)
{
    const QString missing = QStringLiteral("tq-nowhere");
    const ScopedVariable platformTheme("QT_QPA_PLATFORMTHEME", "");
    {
        ScopedThemes themes;
        themes.AddTheme(QStringLiteral("tq-main"), {}, QString(), std::nullopt);
        ScopedThemes::Use(QStringLiteral("tq-main"), QString());
        EXPECT_FALSE(IconThemeCache::surelyLacks(missing)) << "a theme without a cache";
    }
    {
        ScopedThemes themes;
        // The picture is there but the cache lists nothing, so trusting the cache would hide an
        // icon that the loader finds.
        themes.AddTheme(QStringLiteral("tq-main"), {missing}, QString(), QStringList{});
        themes.AgeCache(QStringLiteral("tq-main"));
        ScopedThemes::Use(QStringLiteral("tq-main"), QString());
        EXPECT_FALSE(IconThemeCache::surelyLacks(missing)) << "a cache older than its folders";
        EXPECT_FALSE(QIcon::fromTheme(missing).isNull()) << "the loader finds the picture the old cache lacks";
    }
    {
        ScopedThemes themes;
        themes.AddTheme(QStringLiteral("tq-main"), {}, QString(), QStringList{});
        ScopedThemes::Use(QStringLiteral("tq-main"), QString());
        {
            // A scope of its own puts the old value back before XFCE is set below. The themes stay
            // the same, so the desktop alone turns the answer round.
            const ScopedVariable desktop("XDG_CURRENT_DESKTOP", "KDE");
            EXPECT_FALSE(IconThemeCache::surelyLacks(missing)) << "a desktop whose platform theme loads icons itself";
        }
        const ScopedVariable desktop("XDG_CURRENT_DESKTOP", "XFCE");
        EXPECT_TRUE(IconThemeCache::surelyLacks(missing)) << "the same themes on a desktop that keeps Qt's loader";
    }
}

} // namespace
