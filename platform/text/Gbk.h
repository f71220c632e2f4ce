// GBK at the edges of the program: files whose bytes the system fixes, and
// the widths that count a Chinese character as two bytes.
//
// Inside the program texts are QString. Characters that GBK cannot hold are
// written as "?"; bytes that are not GBK read as U+FFFD. Thread-safe.
#pragma once

#include <QByteArray>
#include <QString>

class Gbk
{
public:
    static QByteArray encode(const QString &text);
    static QString decode(const QByteArray &bytes);

    // Number of bytes the text takes in GBK.
    static int byteWidth(const QString &text);
    // Byte width of one character: 1 for ASCII and for a character GBK
    // cannot hold (written as "?"), 2 for the others.
    static int charWidth(QChar c);
    // The longest head of the text that fits in `bytes` bytes, never ending
    // in half a character.
    static QString cutToWidth(const QString &text, int bytes);
};
