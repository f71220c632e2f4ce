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

// The list as read; empty when the file cannot be read.
IniFile loaded(const QString &path)
{
    IniFile ini(path);
    ini.load();
    return ini;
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

std::optional<SqlDataSource> DataSourceList::find(const QString &name)
{
    const IniFile ini = loaded(filePath());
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
    const IniFile ini = loaded(filePath());
    QStringList names = ini.sections();
    names.sort();
    if (storedSection(ini, defaultName()).isEmpty())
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
