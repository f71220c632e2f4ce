/*
 * Trims, searches, splits and checks texts, and counts codes and column letters. The two field
 * functions share fieldDelimiters, so they agree on where a field ends. TrimMode and NextCode
 * change the text they are given; the others return a new value and leave their input alone.
 */
#include "TextUtil.h"

#include "util/AsciiChar.h"

#include <QList>

#include <climits>

namespace {

// White space as the C library knows it: blank, tab, line feed, vertical
// tab, form feed, carriage return.
const QString kWhiteSpace = QStringLiteral(" \t\n\v\f\r");

QString trimLeft(const QString &text)
{
    qsizetype first = 0;
    while (first < text.size() && kWhiteSpace.contains(text.at(first)))
        ++first;
    return text.mid(first);
}

QString trimRight(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && kWhiteSpace.contains(text.at(end - 1)))
        --end;
    return text.left(end);
}

// Positions of the delimiters that separate fields: those outside quotes.
QList<int> fieldDelimiters(const QString &text, QChar delimiter, QChar quote)
{
    QList<int> positions;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A quote only switches the state and stays in the field's text. With a double quote set,
        // a,"b,c" has one separating comma and so two fields; a null quote turns quoting off.
        if (!quote.isNull() && c == quote)
            quoted = !quoted;
        if (c == delimiter && (!quoted || quote.isNull()))
            positions.append(i);
    }
    return positions;
}

} // namespace

QString ReplaceAll(const QString &text, const QString &search, const QString &replacement)
{
    // An empty search text would be found again at the same position, and the loop below would not
    // end.
    if (search.isEmpty())
        return text;
    QString result;
    qsizetype rest = 0;
    // The search continues behind each match in the original text, so inserted text is not
    // searched: replacing a by aa in "aa" gives "aaaa".
    for (qsizetype found = text.indexOf(search); found >= 0; found = text.indexOf(search, rest)) {
        result += QStringView(text).mid(rest, found - rest);
        result += replacement;
        rest = found + search.size();
    }
    result += QStringView(text).mid(rest);
    return result;
}

QString TrimChars(const QString &text, const QString &set)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && set.contains(text.at(first)))
        ++first;
    // Stopping at `first` gives an empty text, not a negative length, when all characters are in
    // the set.
    while (end > first && set.contains(text.at(end - 1)))
        --end;
    return text.mid(first, end - first);
}

QString RemoveChars(const QString &text, const QString &set)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text)
        if (!set.contains(c))
            result += c;
    return result;
}

bool TrimMode(QString &text, int mode)
{
    // Mode 3 removes blanks throughout but leaves tabs and line breaks. Any mode outside 1 to 3
    // leaves the text alone and only makes the test below.
    if (mode == 1)
        text = trimLeft(text);
    else if (mode == 2)
        text = trimRight(text);
    else if (mode == 3)
        text = ReplaceAll(text, QStringLiteral(" "), QString());
    // True means that nothing but white space is left, whichever mode was used.
    return trimLeft(text).isEmpty();
}

QString LeftOfLast(const QString &text, QChar c)
{
    const qsizetype at = text.lastIndexOf(c);
    return at < 0 ? QString() : text.left(at);
}

bool AllCharsInSet(const QString &text, const QString &set)
{
    for (QChar c : text)
        if (!set.contains(c))
            return false;
    return true;
}

bool IsAllDigits(const QString &text)
{
    // An empty text passes, so callers that need a digit must test for emptiness themselves.
    for (QChar c : text)
        if (!IsAsciiDigit(c))
            return false;
    return true;
}

QString GetDelimitedField(const QString &text, int index, QChar delimiter, QChar quote)
{
    const QList<int> delimiters = fieldDelimiters(text, delimiter, quote);
    // There is one field more than there are delimiters, so an index equal to their number is the
    // last field.
    if (index < 0 || index > delimiters.size())
        return QString();
    const int start = index == 0 ? 0 : delimiters.at(index - 1) + 1;
    const int end = index < delimiters.size() ? delimiters.at(index) : int(text.size());
    return text.mid(start, end - start);
}

int CountDelimitedFields(const QString &text, QChar delimiter, QChar quote)
{
    // An empty text counts as one field.
    return int(fieldDelimiters(text, delimiter, quote).size()) + 1;
}

bool CheckNumbering(const QString &text, int maxSeparators, QChar separator)
{
    if (text.isEmpty())
        return true;
    if (text.startsWith(separator) || text.endsWith(separator))
        return false;
    // With "." as separator, 1..2 and 1.02 fail, while 1.10 passes.
    if (text.contains(QString(2, separator)) || text.contains(QString(separator) + QLatin1Char('0')))
        return false;
    for (QChar c : text)
        if (!IsAsciiDigit(c) && c != separator)
            return false;
    return maxSeparators < 0 || text.count(separator) <= maxSeparators;
}

bool NextCode(QString &code, bool up)
{
    qsizetype start = code.size();
    while (start > 0 && IsAsciiDigit(code.at(start - 1)))
        --start;
    if (start == code.size())
        return false;

    // Counting happens in a copy, so `code` is unchanged when the carry runs off the front, as
    // with 99 counted up.
    QString run = code.mid(start);
    const QChar overflow = up ? QLatin1Char('9') : QLatin1Char('0');
    const QChar restart = up ? QLatin1Char('0') : QLatin1Char('9');
    qsizetype i = run.size() - 1;
    // A199 counted up turns both 9s to 0 and then the 1 to 2, giving A200; the run never grows
    // longer.
    while (run.at(i) == overflow) {
        run[i] = restart;
        if (--i < 0)
            return false;
    }
    run[i] = QChar(run.at(i).unicode() + (up ? 1 : -1));
    code = code.left(start) + run;
    return true;
}

int ColumnNumber(const QString &letters)
{
    qint64 n = 0;
    for (QChar c : letters) {
        // Characters beyond ASCII count as the lowest remainder, as any
        // character before "A" does.
        const int code = c.unicode() < 0x80 ? c.unicode() : 0;
        // Letters count from 1 here: AA gives 1, then 1 * 26 + 1 = 27, returned as 26.
        n = n * 26 + qMax((code - 'A') % 26, 0) + 1;
        // Testing after each letter also keeps the next multiplication within qint64.
        if (n - 1 > INT_MAX)
            return -1;
    }
    // Without letters n is still 0, so the result is -1.
    return int(n - 1);
}

QString ColumnLetters(int column)
{
    if (column < 0)
        return QString();
    int n = column;
    QString letters(QChar('A' + n % 26));
    while (n / 26 > 0) {
        // The 1 is taken off because no letter stands for zero: 26 leaves A, then 26 / 26 - 1 = 0
        // puts another A before it, giving AA.
        n = n / 26 - 1;
        letters.prepend(QChar('A' + n % 26));
    }
    return letters;
}
