#include "IconThemeCache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QSet>

#include <cstring>

namespace {

// The desktops whose platform themes (Qt's GTK and generic ones) keep Qt's
// own icon loader; the KDE and LXQt plug-ins bring engines of their own.
const QStringList kGtkDesktops = {QStringLiteral("GNOME"), QStringLiteral("X-CINNAMON"), QStringLiteral("UNITY"),
                                  QStringLiteral("MATE"),  QStringLiteral("XFCE"),       QStringLiteral("LXDE")};
const QStringList kLoaderThemes = {QString(), QStringLiteral("gtk3"), QStringLiteral("gnome"),
                                   QStringLiteral("generic")};

// Whether QIcon::fromTheme goes to Qt's loader: Qt picks the platform theme
// by QT_QPA_PLATFORMTHEME, else by the desktop it detects.
bool QtLoaderAnswers()
{
    if (!kLoaderThemes.contains(qEnvironmentVariable("QT_QPA_PLATFORMTHEME").toLower()))
        return false;
    const QString desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    if (desktops.isEmpty()) {
        const QString session = qEnvironmentVariable("DESKTOP_SESSION");
        return qEnvironmentVariableIsEmpty("KDE_FULL_SESSION")
               && (session.isEmpty() || session == u"gnome" || session == u"xfce");
    }
    for (const QString &desktop : desktops.split(u':')) {
        if (!kGtkDesktops.contains(desktop, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

// One theme folder's icon-theme.cache, trusted as Qt trusts it: no older
// than the folder and than every folder it lists. All numbers big-endian.
class GtkIconCache
{
public:
    explicit GtkIconCache(const QString &folder) : m_file(folder + QStringLiteral("/icon-theme.cache"))
    {
        const QFileInfo info(m_file.fileName());
        const QDateTime written = info.lastModified();
        if (!info.exists() || written < QFileInfo(folder).lastModified() || !m_file.open(QIODevice::ReadOnly))
            return;
        m_size = quint32(qMin<qint64>(m_file.size(), 0x7fffffff));
        m_data = m_file.map(0, m_size);
        if (!m_data || m_size < 12 || read16(0) != 1)
            return;
        const quint32 folders = read32(8);
        const quint32 count = read32(folders);
        for (quint32 i = 0; i < count; ++i) {
            const char *listed = text(read32(folders + 4 + 4 * i));
            if (!listed || written < QFileInfo(folder + u'/' + QString::fromUtf8(listed)).lastModified())
                return;
        }
        m_valid = true;
    }

    bool valid() const { return m_valid; }

    bool lists(const QByteArray &name) const
    {
        const quint32 table = read32(4);
        const quint32 buckets = read32(table);
        if (buckets == 0)
            return true;
        quint32 icon = read32(table + 4 + 4 * (Hash(name) % buckets));
        // A chain that never ends (a damaged file) counts as listing it.
        for (quint32 steps = 0; icon != 0xffffffff; ++steps) {
            const char *listed = text(read32(icon + 4));
            if (!listed || steps > m_size || std::strcmp(listed, name.constData()) == 0)
                return true;
            icon = read32(icon);
        }
        return false;
    }

private:
    // The hash of gtk-update-icon-cache, over signed bytes.
    static quint32 Hash(const QByteArray &name)
    {
        quint32 hash = 0;
        for (const char c : name)
            hash = (hash << 5) - hash + quint32(qint32(static_cast<signed char>(c)));
        return hash;
    }

    quint32 read16(quint32 at) const { return at + 2 <= m_size ? quint32(m_data[at] << 8 | m_data[at + 1]) : 0; }

    // Out of the file: an end of chain, and an empty list or table.
    quint32 read32(quint32 at) const
    {
        if (quint64(at) + 4 > m_size)
            return 0xffffffff;
        return quint32(m_data[at]) << 24 | quint32(m_data[at + 1]) << 16 | quint32(m_data[at + 2]) << 8 | m_data[at + 3];
    }

    const char *text(quint32 at) const
    {
        if (at >= m_size || !std::memchr(m_data + at, 0, m_size - at))
            return nullptr;
        return reinterpret_cast<const char *>(m_data + at);
    }

    QFile m_file;
    const uchar *m_data = nullptr;
    quint32 m_size = 0;
    bool m_valid = false;
};

// The themes a theme's index.theme inherits, from the first folder of the
// search paths that holds the index. The key stands in the index's first
// section, which is all that is read: hicolor's index has thousands of lines.
QStringList Inherited(const QString &theme, const QStringList &searchPaths)
{
    for (const QString &path : searchPaths) {
        QFile index(path + u'/' + theme + QStringLiteral("/index.theme"));
        if (!index.open(QIODevice::ReadOnly))
            continue;
        bool inSection = false;
        while (!index.atEnd()) {
            const QByteArray line = index.readLine().trimmed();
            if (line.startsWith('[')) {
                if (inSection)
                    break;
                inSection = line == "[Icon Theme]";
            } else if (inSection && line.split('=').constFirst().trimmed() == "Inherits") {
                QStringList themes;
                for (const QByteArray &name : line.mid(line.indexOf('=') + 1).split(',')) {
                    if (!name.trimmed().isEmpty())
                        themes << QString::fromUtf8(name.trimmed());
                }
                return themes;
            }
        }
        return {};
    }
    return {};
}

// `name` and the shorter names the loader tries after it, cut at dashes.
QList<QByteArray> NameAndShorterNames(const QString &name)
{
    QList<QByteArray> names{name.toUtf8()};
    for (qsizetype dash = name.lastIndexOf(u'-'); dash > 0; dash = name.lastIndexOf(u'-', dash - 1))
        names << name.left(dash).toUtf8();
    return names;
}

} // namespace

bool IconThemeCache::surelyLacks(const QString &name)
{
    if (name.isEmpty() || QDir::isAbsolutePath(name) || !QtLoaderAnswers())
        return false;
    for (const QString &folder : QIcon::fallbackSearchPaths()) {
        for (const char *suffix : {".png", ".svg", ".xpm"}) {
            if (QFileInfo::exists(folder + u'/' + name + QLatin1String(suffix)))
                return false;
        }
    }
    const QList<QByteArray> names = NameAndShorterNames(name);
    const QStringList searchPaths = QIcon::themeSearchPaths();
    // Every theme the loader may reach, and more: each theme's parents, the
    // fallback theme and hicolor.
    QStringList themes{QIcon::themeName(), QIcon::fallbackThemeName(), QStringLiteral("hicolor")};
    QSet<QString> seen;
    while (!themes.isEmpty()) {
        const QString theme = themes.takeFirst();
        if (theme.isEmpty() || seen.contains(theme))
            continue;
        seen.insert(theme);
        for (const QString &path : searchPaths) {
            const QString folder = path + u'/' + theme;
            if (!QFileInfo(folder).isDir())
                continue;
            const GtkIconCache cache(folder);
            if (!cache.valid())
                return false;
            for (const QByteArray &shorter : names) {
                if (cache.lists(shorter))
                    return false;
            }
        }
        themes << Inherited(theme, searchPaths);
    }
    return true;
}
