#include "DataSourceList.h"

#include "ProgramFolder.h"

#include <QDir>
#include <QSettings>

namespace {

const QString kEngine = QStringLiteral("engine");
const QString kFolder = QStringLiteral("folder");
const QString kConnection = QStringLiteral("connection");
const QString kCache = QStringLiteral("cache_mib");

// QSettings keeps section names as they are written; find the one the file
// uses for a name given in any case.
QString storedSection(QSettings &ini, const QString &name)
{
    for (const QString &group : ini.childGroups()) {
        if (group.compare(name, Qt::CaseInsensitive) == 0)
            return group;
    }
    return {};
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
    QSettings ini(filePath(), QSettings::IniFormat);
    const QString section = storedSection(ini, name);
    if (section.isEmpty()) {
        if (name.compare(defaultName(), Qt::CaseInsensitive) == 0)
            return embeddedDefault();
        return std::nullopt;
    }
    ini.beginGroup(section);
    const QString engine = ini.value(kEngine).toString();
    if (engine == QLatin1String("postgres"))
        return SqlDataSource{SqlEngineKind::Postgres, ini.value(kConnection).toString(), {}, {}};
    if (engine == QLatin1String("sqlite"))
        return SqlDataSource{SqlEngineKind::SqliteFolder, ini.value(kFolder).toString(), {}, {},
                             qMax(0, ini.value(kCache).toInt())};
    return std::nullopt;
}

QStringList DataSourceList::names()
{
    QSettings ini(filePath(), QSettings::IniFormat);
    QStringList names = ini.childGroups();
    if (storedSection(ini, defaultName()).isEmpty())
        names.prepend(defaultName());
    return names;
}

bool DataSourceList::save(const QString &name, const SqlDataSource &source)
{
    if (name.trimmed().isEmpty() || source.kind == SqlEngineKind::SqliteFile)
        return false;
    QSettings ini(filePath(), QSettings::IniFormat);
    const QString existing = storedSection(ini, name);
    if (!existing.isEmpty())
        ini.remove(existing);
    ini.beginGroup(name);
    if (source.kind == SqlEngineKind::Postgres) {
        ini.setValue(kEngine, QStringLiteral("postgres"));
        ini.setValue(kConnection, source.location);
    } else {
        ini.setValue(kEngine, QStringLiteral("sqlite"));
        ini.setValue(kFolder, source.location);
        if (source.cacheMiB > 0)
            ini.setValue(kCache, source.cacheMiB);
    }
    ini.endGroup();
    ini.sync();
    return ini.status() == QSettings::NoError;
}

bool DataSourceList::remove(const QString &name)
{
    QSettings ini(filePath(), QSettings::IniFormat);
    const QString existing = storedSection(ini, name);
    if (existing.isEmpty())
        return false;
    ini.remove(existing);
    ini.sync();
    return ini.status() == QSettings::NoError;
}
