// A settings file in the INI format that QSettings reads and writes, held
// whole in memory: read at once, changed, and written whole through
// AtomicFile. QSettings writes through QSaveFile, which (Qt 6.4) renames
// even when its last flush fails: on a full disk that left an empty
// settings file and reported success. Here a failed write keeps the old
// file and says so.
//
// A key is a path "section/name" or "section/group/.../name", as QSettings
// names it; a key without "/" lies in the file's part [General]. Values
// are texts and lists of texts, escaped and read as QSettings does
// (IniFormat), so that each reads what the other wrote, files written by
// hand included. value() gives a
// QString, a QStringList, or an invalid QVariant for an empty list. Keys
// compare exactly; comments and the layout of a file read are not kept.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>

class IniFile
{
public:
    explicit IniFile(const QString &path);

    const QString &path() const { return m_path; }
    const QString &errorString() const { return m_error; }

    // Reads the file; one that does not exist is empty. False, with
    // errorString() and nothing read, when it cannot be read.
    bool load();
    // Whether the file read was UTF-8 text without NUL bytes in which
    // every line was a section header closed by "]" whose section was not
    // given before (names compared without regard to case), a key with "="
    // given once in its section, or a note beginning with "#", and no
    // double quote ran on past the end of its line: a line of another
    // shape, as a damaged header leaves, is passed over by load() as
    // QSettings passes it over, and this tells of it.
    bool isWellFormed() const { return m_damagedLine == 0; }
    // The number (from 1) of the first line that is not well formed; 0
    // when the file is.
    int damagedLine() const { return m_damagedLine; }
    // The number of the first line of the file read that gives a key in
    // its part [General] (before any header, or under "[General]"); 0 when
    // none does.
    int firstLineOutsideSections() const { return m_outsideLine; }
    // Writes the file whole; false, with errorString() and the old file
    // kept, when that fails.
    bool save();

    // Under the file's lock (FileLock), so that two writers do not lose
    // each other's changes: reads the file, lets `change` alter it and
    // writes it back when `change` says so. False, with `error` set when
    // given, when the file cannot be read, locked or written.
    static bool update(const QString &path, const std::function<bool(IniFile &)> &change,
                       QString *error = nullptr);

    // The value of the key; invalid when there is none.
    QVariant value(const QString &key) const;
    // A QString, a QStringList or a number; a new key goes last.
    void setValue(const QString &key, const QVariant &value);
    // Removes the key and every key below it.
    void remove(const QString &key);
    // Whether a key lies below `group` ("group/...").
    bool hasKeysBelow(const QString &group) const;
    // The first components of the keys in more than one component, in the
    // order of the file.
    QStringList sections() const;

private:
    // The file's bytes, as save() writes them and load() reads them.
    QByteArray toBytes() const;
    void fromBytes(const QByteArray &bytes);
    qsizetype indexOf(const QString &key) const;

    QString m_path;
    QString m_error;
    // Keys and values in the order of the file.
    QList<std::pair<QString, QVariant>> m_entries;
    int m_damagedLine = 0;
    int m_outsideLine = 0;
};
