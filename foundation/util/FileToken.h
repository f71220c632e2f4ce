// Reading and writing the delimited text files the system exchanges with
// other programs and offices (the standard interface's format file, text
// exports).
//
// The bytes in the files are GBK; tokens and texts are QString, converted
// here. Delimiters are ASCII characters and are recognised only as whole
// characters, never as the second byte of a Chinese character. Not
// thread-safe on one device.
#pragma once

#include <QIODevice>
#include <QString>

// Reads the next token from the device into `token` (emptied first):
// delimiters before the token are skipped, the delimiter after it is
// consumed. False when a delimiter ended the token; true when the end of the
// device was reached, where the token may still hold the last token. With
// no delimiters the rest of the device is one token.
bool ReadFileToken(QIODevice *device, QString &token, const QString &delimiters);

// Writes the text followed by the terminator; false when the device did not
// take all of it.
bool WriteFileText(QIODevice *device, const QString &text, const QString &terminator);
