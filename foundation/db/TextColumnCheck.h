// The texts a write takes to its columns, checked before it runs, the same
// way on both engines, so that nothing is stored that an engine or a
// reader of the program would cut:
// - a text may not hold the character NUL (the server engine cuts a text
//   there);
// - a text may not be wider, in GBK bytes (a Chinese character counts two),
//   than the width its column declares (the server engine counts
//   characters, the embedded one nothing at all).
// What fails is named to the operator in one message, the table and column
// with the width. Texts read back from an archive are made to fit instead
// (TextCuts).
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariantList>

class CDatabase;

class TextColumnCheck
{
public:
    // For a statement with its values: every text value is checked for
    // NUL; a text bound straight to a column of "Insert Into t(...)
    // Values(...)" or "Update t Set c=?" of the current database also
    // against the column's width. Empty when all pass, else the message.
    static QString Refusal(CDatabase *db, const QString &sql, const QVariantList &params);
    // For a text going into a column of that width (0: no width).
    static QString Refusal(const QString &text, const QString &table, const QString &column, int width);
    // Whether a column of that width keeps a text given as UTF-8 whole;
    // the text is decoded only when it may not.
    static bool Fits(QByteArrayView utf8, int width);
    // The text as the messages show it: controls as "?", a long one cut
    // short.
    static QString Shown(const QString &text);
};
