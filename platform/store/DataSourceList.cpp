#include "DataSourceList.h"

#include "IniFile.h"
#include "ProgramFolder.h"

#include <QDir>

namespace {

const QString kEngine = QStringLiteral("engine");
const QString kFolder = QStringLiteral("folder");
const QString kConnection = QStringLiteral("connection");
const QString kCache = QStringLiteral("cache_mib");

// The file keeps section names as they are written; find the one it uses
// for a name given in any case.
QString storedSection(const IniFile &ini, const QString &name)
{
    for (const QString &section : ini.sections()) {
        if (section.compare(name, Qt::CaseInsensitive) == 0)
            return section;
    }
    return {};
}

enum class FileState { Sound, Unreadable, Damaged };

// The list as read, and whether it can be trusted. A file that cannot be
// read (a pipe, a folder, a device, one far too large) serves no name. Nor
// does one that is not what a list written by hand or by the program
// looks like, as a damaged section header leaves it: lines that are
// neither a header nor a key, keys outside any section, a key given twice.
// Read as it stands, such a file would give the name of a lost header to
// the embedded folder or another section's settings.
std::pair<IniFile, FileState> loaded(const QString &path)
{
    IniFile ini(path);
    if (!ini.load())
        return {ini, FileState::Unreadable};
    const bool sound = ini.isWellFormed() && !ini.hasKeysOutsideSections();
    return {ini, sound ? FileState::Sound : FileState::Damaged};
}

SqlDataSource embeddedDefault()
{
    const QString folder = ProgramFolder::filePath(QStringLiteral("data"));
    QDir().mkpath(folder);
    return {SqlEngineKind::SqliteFolder, folder, {}, {}};
}

} // namespace

QString DataSourceList::filePath()
{
    return ProgramFolder::filePath(QStringLiteral("datasources.ini"));
}

QString DataSourceList::problem()
{
    const QString path = filePath();
    switch (loaded(path).second) {
    case FileState::Sound:
        break;
    case FileState::Unreadable:
        return QStringLiteral("数据源文件“%1”无法读取，其中的数据源（包括“%2”）都不能使用！").arg(path, defaultName());
    case FileState::Damaged:
        return QStringLiteral("数据源文件“%1”已损坏，其中的数据源（包括“%2”）都不能使用！").arg(path, defaultName());
    }
    return {};
}

std::optional<SqlDataSource> DataSourceList::find(const QString &name)
{
    const auto [ini, state] = loaded(filePath());
    if (state != FileState::Sound)
        return std::nullopt;
    const QString section = storedSection(ini, name);
    if (section.isEmpty()) {
        if (name.compare(defaultName(), Qt::CaseInsensitive) == 0)
            return embeddedDefault();
        return std::nullopt;
    }
    const auto value = [&](const QString &key) { return ini.value(section + u'/' + key); };
    const QString engine = value(kEngine).toString();
    if (engine == QLatin1String("postgres"))
        return SqlDataSource{SqlEngineKind::Postgres, value(kConnection).toString(), {}, {}};
    if (engine == QLatin1String("sqlite"))
        return SqlDataSource{SqlEngineKind::SqliteFolder, value(kFolder).toString(), {}, {},
                             qMax(0, value(kCache).toInt())};
    return std::nullopt;
}

QStringList DataSourceList::names()
{
    const auto [ini, state] = loaded(filePath());
    QStringList names = ini.sections();
    names.sort();
    if (state == FileState::Sound && storedSection(ini, defaultName()).isEmpty())
        names.prepend(defaultName());
    return names;
}

bool DataSourceList::save(const QString &name, const SqlDataSource &source)
{
    if (name.trimmed().isEmpty() || source.kind == SqlEngineKind::SqliteFile)
        return false;
    return IniFile::update(filePath(), [&](IniFile &ini) {
        const QString existing = storedSection(ini, name);
        if (!existing.isEmpty())
            ini.remove(existing);
        const auto set = [&](const QString &key, const QVariant &value) { ini.setValue(name + u'/' + key, value); };
        if (source.kind == SqlEngineKind::Postgres) {
            set(kEngine, QStringLiteral("postgres"));
            set(kConnection, source.location);
        } else {
            set(kEngine, QStringLiteral("sqlite"));
            set(kFolder, source.location);
            if (source.cacheMiB > 0)
                set(kCache, source.cacheMiB);
        }
        return true;
    });
}

bool DataSourceList::remove(const QString &name)
{
    bool removed = false;
    return IniFile::update(filePath(), [&](IniFile &ini) {
        const QString existing = storedSection(ini, name);
        removed = !existing.isEmpty();
        if (removed)
            ini.remove(existing);
        return removed;
    }) && removed;
}
