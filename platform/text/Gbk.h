// GBK at the edges of the program: files whose bytes the system fixes, and
// the widths that count a Chinese character as two bytes.
//
// Inside the program texts are QString. Characters that GBK cannot hold are
// written as "?"; bytes that are not GBK read as U+FFFD. The conversions go
// through two tables (made once from the C library's iconv, so that the
// bytes are iconv's), which the writers of large files use straight into
// their buffers. Thread-safe.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

class Gbk
{
public:
    static QByteArray encode(const QString &text);
    static QString decode(const QByteArray &bytes);

    // Writes the GBK bytes of the text at `out`, which has room for two
    // bytes per UTF-16 unit; returns how many it wrote.
    static qsizetype encodeInto(QStringView text, char *out);
    // Writes the UTF-8 text of GBK bytes at `out`, which has room for three
    // bytes per GBK byte; returns how many it wrote.
    static qsizetype decodeToUtf8(QByteArrayView gbk, char *out);

    // Number of bytes the text takes in GBK.
    static int byteWidth(const QString &text);
    // Byte width of one character: 1 for ASCII and for a character GBK
    // cannot hold (written as "?"), 2 for the others.
    static int charWidth(QChar c);
    // The longest head of the text that fits in `bytes` bytes, never ending
    // in half a character.
    static QString cutToWidth(const QString &text, int bytes);
};
