#include "DataSourceList.h"

#include "IniFile.h"
#include "ProgramFolder.h"
#include "core/MessageBox.h"

#include <QDir>

#include <functional>
#include <optional>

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

// Whether the list can be trusted. A file that cannot be read (a pipe, a
// folder, a device, one far too large) serves no name. Nor does one that
// is not what a list written by hand or by the program looks like, as a
// damaged section header leaves it: lines that are neither a header nor a
// key, keys outside any section, a key or a section given twice, bytes
// that are not UTF-8, NUL bytes. Read as it stands, such a file would give
// the name of a lost header to the embedded folder or another section's
// settings.
struct FileFault
{
    FileState state = FileState::Sound;
    // The first damaged line.
    int line = 0;
};

FileFault faultOf(const IniFile &ini)
{
    const int damaged = ini.damagedLine();
    const int outside = ini.firstLineOutsideSections();
    const int line = damaged == 0 || (outside > 0 && outside < damaged) ? outside : damaged;
    return {line > 0 ? FileState::Damaged : FileState::Sound, line};
}

std::pair<IniFile, FileFault> loaded(const QString &path)
{
    IniFile ini(path);
    if (!ini.load())
        return {ini, {FileState::Unreadable, 0}};
    return {ini, faultOf(ini)};
}

// What is wrong with the file, to begin a message; empty when it is sound.
QString faultText(const QString &path, const FileFault &fault)
{
    switch (fault.state) {
    case FileState::Sound:
        break;
    case FileState::Unreadable:
        return QStringLiteral("数据源文件“%1”无法读取").arg(path);
    case FileState::Damaged:
        return QStringLiteral("数据源文件“%1”第%2行已损坏").arg(path).arg(fault.line);
    }
    return {};
}

// Changes the list under the file's lock. A file read as unsound is not
// written over: the operator is told why the data source was not saved (or
// removed, `verb`), and its bytes stay as they were.
bool changed(const QString &path, const QString &name, const QString &verb,
             const std::function<bool(IniFile &)> &change)
{
    std::optional<FileFault> fault;
    const bool written = IniFile::update(path, [&](IniFile &ini) {
        fault = faultOf(ini);
        return fault->state == FileState::Sound && change(ini);
    });
    if (!fault)
        fault = loaded(path).second;
    if (fault->state == FileState::Sound)
        return written;
    ShowMessage(faultText(path, *fault) + QStringLiteral("，数据源“%1”未能%2！").arg(name, verb), MsgButtons::Ok,
                MsgIcon::Stop);
    return false;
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
    const QString fault = faultText(path, loaded(path).second);
    if (fault.isEmpty())
        return {};
    return fault + QStringLiteral("，其中的数据源（包括“%1”）都不能使用！").arg(defaultName());
}

std::optional<SqlDataSource> DataSourceList::find(const QString &name)
{
    const auto [ini, fault] = loaded(filePath());
    if (fault.state != FileState::Sound)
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
    const auto [ini, fault] = loaded(filePath());
    if (fault.state != FileState::Sound)
        return {};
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
    return changed(filePath(), name, QStringLiteral("保存"), [&](IniFile &ini) {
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
    return changed(filePath(), name, QStringLiteral("删除"), [&](IniFile &ini) {
        const QString existing = storedSection(ini, name);
        removed = !existing.isEmpty();
        if (removed)
            ini.remove(existing);
        return removed;
    }) && removed;
}
