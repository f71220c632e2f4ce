#include "SettingsTree.h"

#include "ProgramFolder.h"

#include <QDir>
#include <QSettings>

namespace {

const QString valuesEntry = QStringLiteral("#values");

QString escapedComponent(const QString &component)
{
    QString out;
    out.reserve(component.size());
    for (QChar c : component) {
        if (c == u'%')
            out += QLatin1String("%25");
        else if (c == u'/')
            out += QLatin1String("%2F");
        else
            out += c;
    }
    return out;
}

QString groupOf(const QString &key)
{
    QStringList groups;
    for (const QString &component : key.split(u'\\', Qt::SkipEmptyParts))
        groups << escapedComponent(component);
    return groups.join(u'/');
}

QString valuesEntryOf(const QString &key)
{
    const QString group = groupOf(key);
    return group.isEmpty() ? valuesEntry : group + u'/' + valuesEntry;
}

// The index of the pair holding `name` in a name/data list, or -1.
qsizetype pairIndex(const QStringList &pairs, const QString &name)
{
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
        if (pairs[i] == name)
            return i;
    }
    return -1;
}

bool writeEntry(QSettings &settings, const QString &entry, const QStringList &pairs)
{
    if (settings.fileName().isEmpty() || !settings.isWritable())
        return false;
    settings.setValue(entry, pairs);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace

SettingsTree::SettingsTree()
{
    const QString folder = ProgramFolder::path();
    if (!folder.isEmpty())
        m_filePath = QDir(folder).filePath(QStringLiteral("settings.ini"));
}

SettingsTree::SettingsTree(const QString &filePath)
    : m_filePath(filePath)
{
}

bool SettingsTree::keyExists(const QString &key) const
{
    const QString group = groupOf(key);
    if (group.isEmpty() || group == QLatin1String("Software"))
        return true;
    QSettings settings(m_filePath, QSettings::IniFormat);
    settings.beginGroup(group);
    return !settings.allKeys().isEmpty();
}

bool SettingsTree::createKey(const QString &key)
{
    if (keyExists(key))
        return true;
    QSettings settings(m_filePath, QSettings::IniFormat);
    return writeEntry(settings, valuesEntryOf(key), {});
}

QStringList SettingsTree::valueNames(const QString &key) const
{
    QSettings settings(m_filePath, QSettings::IniFormat);
    const QStringList pairs = settings.value(valuesEntryOf(key)).toStringList();
    QStringList names;
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
        names << pairs[i];
    return names;
}

std::optional<QString> SettingsTree::value(const QString &key, const QString &name) const
{
    QSettings settings(m_filePath, QSettings::IniFormat);
    const QStringList pairs = settings.value(valuesEntryOf(key)).toStringList();
    const qsizetype i = pairIndex(pairs, name);
    if (i < 0)
        return std::nullopt;
    return pairs[i + 1];
}

bool SettingsTree::setValue(const QString &key, const QString &name, const QString &data)
{
    QSettings settings(m_filePath, QSettings::IniFormat);
    const QString entry = valuesEntryOf(key);
    QStringList pairs = settings.value(entry).toStringList();
    if (pairs.size() % 2 != 0)
        pairs.removeLast();
    const qsizetype i = pairIndex(pairs, name);
    if (i >= 0)
        pairs[i + 1] = data;
    else
        pairs << name << data;
    return writeEntry(settings, entry, pairs);
}
