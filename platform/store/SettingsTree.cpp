/*
 * Maps backslash paths to INI groups and keeps each key's values as one flat name/data list under
 * a reserved entry. Reads load the file anew and search that list, while writes edit it on the
 * file object that IniFile::update hands to the callback, so no values are kept between calls.
 * Both writers pass their result through told(), whose flag limits the warning.
 */
#include "SettingsTree.h"

#include "IniFile.h"
#include "ProgramFolder.h"
#include "core/MessageBox.h"

#include <QDir>

namespace {

const QString valuesEntry = QStringLiteral("#values");

QString escapedComponent(const QString &component)
{
    QString out;
    out.reserve(component.size());
    // One pass, so an inserted "%" is not escaped again: "A/B" gives "A%2FB" while a literal
    // "A%2FB" gives "A%252FB", and the two stay apart.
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
    // Escaped after the split and before the join, so that a "/" in the result separates groups
    // only: "Software\A/B\" becomes "Software/A%2FB".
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
    // Steps by two so that data equal to the name is not taken for it; a last name without data is
    // passed over, so i + 1 exists for a found index.
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
        if (pairs[i] == name)
            return i;
    }
    return -1;
}

// The name/data pairs of the key's values; none when the file cannot be
// read.
QStringList pairsOf(const QString &filePath, const QString &key)
{
    IniFile file(filePath);
    return file.load() ? file.value(valuesEntryOf(key)).toStringList() : QStringList();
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
    IniFile file(m_filePath);
    return file.load() && file.hasKeysBelow(group);
}

bool SettingsTree::createKey(const QString &key)
{
    if (keyExists(key))
        return true;
    return told(IniFile::update(m_filePath, [&](IniFile &file) {
        // Looked up again in the file being updated, as another process may have made the key
        // since the check above.
        if (file.hasKeysBelow(groupOf(key)))
            return false;
        // The empty list gives a key without values an entry of its own.
        file.setValue(valuesEntryOf(key), QStringList());
        return true;
    }));
}

QStringList SettingsTree::valueNames(const QString &key) const
{
    const QStringList pairs = pairsOf(m_filePath, key);
    QStringList names;
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
        names << pairs[i];
    return names;
}

std::optional<QString> SettingsTree::value(const QString &key, const QString &name) const
{
    const QStringList pairs = pairsOf(m_filePath, key);
    const qsizetype i = pairIndex(pairs, name);
    if (i < 0)
        return std::nullopt;
    return pairs[i + 1];
}

bool SettingsTree::setValue(const QString &key, const QString &name, const QString &data)
{
    return told(IniFile::update(m_filePath, [&](IniFile &file) {
        const QString entry = valuesEntryOf(key);
        QStringList pairs = file.value(entry).toStringList();
        // An unpaired last item would shift what is appended: [a, 1, b] loses b, so a new pair
        // starts at an even index.
        if (pairs.size() % 2 != 0)
            pairs.removeLast();
        const qsizetype i = pairIndex(pairs, name);
        if (i >= 0)
            pairs[i + 1] = data;
        else
            pairs << name << data;
        file.setValue(entry, pairs);
        return true;
    }));
}

bool SettingsTree::told(bool written)
{
    if (!written && !m_toldFailure) {
        // Set before the box opens, so that a write failing while it shows opens no second one.
        m_toldFailure = true;
        const QString text = m_filePath.isEmpty() ? QStringLiteral("设置未能保存，程序文件夹无法建立！")
                                                  : QStringLiteral("设置未能保存到文件“%1”！").arg(m_filePath);
        ShowMessage(text, MsgButtons::Ok, MsgIcon::Warning);
    }
    return written;
}
