// The text of the INI format that QSettings reads and writes, as IniFile
// writes and reads it: keys, values, section headers and the lines of a
// file. Each text is read as QSettings reads it, files written by hand
// included, and written so that QSettings reads it back as it was.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

class IniFormat
{
public:
    // A key: letters, digits, "_", "-" and "." as they are, "/" as a
    // backslash, any other character as %XX or %UXXXX.
    static QByteArray escapedKey(const QString &key);
    static QString unescapedKey(QByteArrayView text);

    // A value: a text, a list of texts (a QStringList; separated by
    // commas) or none (an invalid QVariant, as an empty list reads back);
    // a number is written as its text.
    static QByteArray escapedValue(const QVariant &value);
    static QVariant unescapedValue(QByteArrayView text);

    // The header of the section holding the keys "section/...", "[General]"
    // for the keys without "/".
    static QByteArray sectionHeader(const QString &section);
    // What a header's text (between the brackets) puts before the keys of
    // its lines: "section/", or nothing for [General].
    static QString keyPrefix(QByteArrayView header);

    // The next line of the file from `at`, past blank lines and comments,
    // with its first "=" outside double quotes (-1 without); false at the
    // end of the file.
    static bool nextLine(QByteArrayView data, qsizetype &at, QByteArrayView &line, qsizetype &equals);
};
