/*
 * Builds the value an edit would produce and tests it by the rules of the kind's type word.
 * ValidateValue() picks the checker and passes on what follows the word as parameters. The number
 * and numbering checkers let through some values that are only on their way to a valid one. The
 * string checker measures the whole value but tests character classes on the typed text alone,
 * through MatchCharClasses(), which sums up the answers of CheckCharClass().
 */
#include "ValidateValue.h"

#include "DateText.h"
#include "NumberText.h"
#include "TextUtil.h"
#include "text/Gbk.h"

#include <QStringList>

namespace {

bool isAsciiSpace(char32_t c)
{
    // Besides the blank this takes the run from tab to carriage return, which includes line feed,
    // vertical tab and form feed.
    return c == U' ' || (c >= U'\t' && c <= U'\r');
}

bool isUpper(char32_t c) { return c >= U'A' && c <= U'Z'; }
bool isLower(char32_t c) { return c >= U'a' && c <= U'z'; }
bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Takes a copy, because TrimMode() edits its argument in place.
QString leftTrimmed(QString text)
{
    TrimMode(text, 1);
    return text;
}

// The rest of the kind after its type word, trimmed on the left.
QString parameters(const QString &kind, QLatin1StringView word)
{
    return leftTrimmed(kind.mid(word.size()));
}

bool validNumber(const QString &value, const QString &params, int p1, int p2)
{
    if (!IsNumericText(value, p1, p2))
        return false;
    if (params.isEmpty())
        return true;
    const qsizetype blank = params.indexOf(QLatin1Char(' '));
    const QString minText = blank < 0 ? params : params.left(blank);
    // Further blanks are dropped, so "0  100" still gives the maximum "100".
    const QString maxText = blank < 0 ? QString() : RemoveChars(params.mid(blank + 1), QStringLiteral(" "));
    if (minText == QLatin1StringView("-") && maxText == QLatin1StringView("+"))
        return true;
    const double number = StrToDouble(value);
    // With "NUMBER 10 100", 5 passes because 50 may follow, while 500 is refused by the maximum. A
    // negative minimum is enforced at once: with -5, the value -7 is refused. The sign is also
    // looked for in the text, since "-0" is not below 0 as a number.
    if (minText != QLatin1StringView("-")) {
        const double minimum = StrToDouble(minText);
        // A minimum of 0 or more only keeps the sign off: values below a
        // positive minimum may still be on their way to a valid one.
        if (minimum > -1e-7 && (number < 0 || value.startsWith(QLatin1Char('-'))))
            return false;
        if (minimum < 0 && number < minimum)
            return false;
    }
    if (maxText.isEmpty() || maxText == QLatin1StringView("-"))
        return true;
    const double maximum = StrToDouble(maxText);
    // Under a negative maximum such as -10, -1 must pass because -15 may follow, so only positive
    // numbers are refused here.
    if (maximum < 0)
        return number <= 1e-6;
    return maximum == 0 || number <= maximum;
}

bool validTime(const QString &value, int layout)
{
    // Each decimal digit of the layout switches one part on. Layout 110 allows 2 * (2 + 1) = 6
    // digits, with the month at 4; layout 11 allows 4, with the month at 0 and the day at 2.
    const bool year = (layout / 100) % 10 != 0;
    const bool month = (layout / 10) % 10 != 0;
    const bool day = layout % 10 != 0;
    if (!IsNumericText(value, 2 * (2 * int(year) + int(month) + int(day)), 0))
        return false;
    const int monthAt = year ? 4 : 0;
    const int dayAt = monthAt + (month ? 2 : 0);
    // Comparing as text gives the order of the numbers here because the digits have a fixed width.
    if (year && value.left(4) < QLatin1StringView("1990"))
        return false;
    const QString monthText = value.mid(monthAt, 2);
    if (month && (monthText < QLatin1StringView("01") || monthText > QLatin1StringView("12")))
        return false;
    const QString dayText = value.mid(dayAt);
    if (day && (dayText < QLatin1StringView("01") || dayText > QLatin1StringView("31")))
        return false;
    if (!month || !day)
        return true;
    // Without a year the leap year 2000 stands in, so that 0229 passes.
    const int y = ReadLeadingInt(year ? value.left(4) : QStringLiteral("2000"));
    const int d = ReadLeadingInt(dayText);
    return d >= 1 && d <= DaysInMonth(y, ReadLeadingInt(monthText));
}

bool validNumbering(QString value, const QString &before, int position, const QString &params, int p1, int p2)
{
    // The length is measured before the helper digit below is added, so that digit never counts
    // against p2.
    if (p2 > 0 && Gbk::byteWidth(value) > p2)
        return false;
    const QString compact = RemoveChars(params, QStringLiteral(" "));
    const QChar separator = compact.isEmpty() ? QLatin1Char('-') : compact.front();
    // A value that ends with a separator waits for its next level.
    if (position >= Gbk::byteWidth(before))
        value += QLatin1Char('1');
    return CheckNumbering(value, p1, separator);
}

bool validString(const QString &typed, const QString &value, const QString &params, int p1)
{
    if (p1 > 0 && Gbk::byteWidth(value) > p1)
        return false;
    // Control characters other than the blanks print nothing, and the
    // server engine cuts a text at NUL: none goes into a text field.
    for (QChar c : typed) {
        if ((c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c.unicode() == 0x7F)
            return false;
    }
    const qsizetype blank = params.indexOf(QLatin1Char(' '));
    const QString allowed = blank < 0 ? params : params.left(blank);
    const QString forbidden = blank < 0 ? QString() : params.mid(blank + 1);
    // The forbidden test needs -1, so one forbidden character is enough to refuse: "a[b" gives 0
    // against "|[]'". It relies on the caller having let empty text through already, since an
    // empty text would give 1.
    return MatchCharClasses(allowed, typed) == 1 && MatchCharClasses(forbidden, typed) == -1;
}

} // namespace

bool ValidateValue(const QString &typed, const QString &before, int position, const QString &kind, int p1,
                   int p2)
{
    if (typed.isEmpty())
        return true;
    const QString fullKind = kind == QLatin1StringView("MDBSTRING") ? QStringLiteral("STRING NOT |[]'") : kind;
    const QString head = Gbk::cutToWidth(before, position);
    // The position counts GBK bytes but the tail is cut by characters, hence the use of the head's
    // own length.
    const QString value = head + typed + before.mid(head.size());
    const QString word = leftTrimmed(fullKind);
    if (word.startsWith(QLatin1StringView("NUMBER")))
        return validNumber(value, parameters(word, QLatin1StringView("NUMBER")), p1, p2);
    if (word.startsWith(QLatin1StringView("TIMESTRING")))
        return validTime(value, p1);
    if (word.startsWith(QLatin1StringView("CLASSNOSTRING")))
        return validNumbering(value, before, position, parameters(word, QLatin1StringView("CLASSNOSTRING")), p1,
                              p2);
    if (word.startsWith(QLatin1StringView("STRING")))
        return validString(typed, value, parameters(word, QLatin1StringView("STRING")), p1);
    return true;
}

int MatchCharClasses(const QString &charClass, const QString &text)
{
    qsizetype inClass = 0;
    qsizetype total = 0;
    for (char32_t c : text.toUcs4()) {
        ++total;
        if (CheckCharClass(charClass, c))
            ++inClass;
    }
    // This test comes first so that an empty text, with both counts at 0, gives 1 and not -1.
    if (inClass == total)
        return 1;
    return inClass == 0 ? -1 : 0;
}

bool CheckCharClass(const QString &charClass, char32_t c)
{
    struct Word
    {
        QLatin1StringView name;
        bool (*test)(char32_t);
    };
    // The first matching prefix wins, so CHAR_DIGIT must stand before CHAR, or its digits would be
    // refused. A literal set that begins with one of these words is read as that word.
    static const Word words[] = {
        {QLatin1StringView("NOT"), [](char32_t) { return true; }},
        {QLatin1StringView("UPPERCHAR"), isUpper},
        {QLatin1StringView("LOWERCHAR"), isLower},
        {QLatin1StringView("SPACE"), isAsciiSpace},
        {QLatin1StringView("DIGIT"), isDigit},
        {QLatin1StringView("ASCII"), [](char32_t c) { return c < 0x80; }},
        {QLatin1StringView("CHAR_DIGIT"), [](char32_t c) { return isDigit(c) || isUpper(c) || isLower(c); }},
        {QLatin1StringView("CHAR"), [](char32_t c) { return isUpper(c) || isLower(c); }},
    };
    for (const Word &word : words)
        if (charClass.startsWith(word.name))
            return word.test(c);
    // Compared as whole code points, so a character outside the basic plane is not matched by half
    // of its surrogate pair.
    return charClass.toUcs4().contains(c);
}
