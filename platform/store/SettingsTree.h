// The settings tree that stands in for the registry's HKEY_CURRENT_USER:
// keys named by backslash-separated paths such as
// "Software\ZuZuzav\TqListCtrl\<caption>", each holding named text values.
//
// Stored in the INI format of QSettings (IniFile), by default in
// settings.ini of the program folder, each change written whole through
// the atomic file writer: a write that fails (a full disk) keeps the old
// file and gives false. Each path component of a key is one group of the
// file; a component is stored with "%" and "/" escaped, the INI format
// escaping the rest, so any name (blanks, Chinese, "/") comes back as
// written. A key's
// values are kept in its group's entry "#values" as name/data pairs in the
// order in which they were first written: enumeration gives them in that
// order, as the registry does ("1" before "2" before "10"); writing a value
// again keeps its place, a new value goes last. Value names and data are
// any text, backslashes included.
//
// Empty path components are ignored, so "" is the root and "A\\B\" is
// "A\B". Names compare exactly: unlike the registry, letter case counts.
// The key "Software" always exists, as in the registry.
//
// Every call reads or writes the file, so several objects (and processes)
// on one file agree. A write that fails is told in a message box, once per
// object however many of its writes fail. Call from the GUI thread only.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class SettingsTree
{
public:
    // settings.ini of the program folder; without a program folder the tree
    // is empty and cannot be written.
    SettingsTree();
    explicit SettingsTree(const QString &filePath);

    const QString &filePath() const { return m_filePath; }

    bool keyExists(const QString &key) const;
    // Creates the key with the keys above it; false when the file cannot be
    // written.
    bool createKey(const QString &key);

    // The names of the key's values in the order described above; empty
    // when the key does not exist.
    QStringList valueNames(const QString &key) const;
    // The value's data; none when the key or the value does not exist.
    std::optional<QString> value(const QString &key, const QString &name) const;
    // Sets a value, creating the key when needed; false when the file cannot
    // be written.
    bool setValue(const QString &key, const QString &name, const QString &data);

private:
    // Tells the first failed write; gives `written`.
    bool told(bool written);

    QString m_filePath;
    bool m_toldFailure = false;
};
