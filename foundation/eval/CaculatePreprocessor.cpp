/*
 * Strips the comments from a formula and then takes a number prefix off it. run applies the steps
 * in a fixed order, each working on the text the one before left, and stops at the first error. A
 * comment mark counts as quoted when an odd number of quotes stands before it; the search then
 * resumes after the closing quote.
 */
#include "CaculatePreprocessor.h"

#include "CCaculate.h"
#include "util/AsciiChar.h"
#include "util/NumberText.h"
#include "util/TextUtil.h"

#include <algorithm>

namespace {

qsizetype countQuotes(QStringView text)
{
    return text.count(u'"');
}

} // namespace

int CaculatePreprocessor::stripLineComments(QString &text)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype mark = text.indexOf(QLatin1StringView("//"), from);
        if (mark < 0)
            return 0;
        // Counting from `from` is enough, because it lies outside quotes: at the start, or just
        // after a closing quote.
        if (countQuotes(QStringView(text).mid(from, mark - from)) % 2 == 0) {
            text.truncate(mark);
            return 0;
        }
        // The mark lies in a quoted text: keep it up to the closing quote.
        const qsizetype close = text.indexOf(u'"', mark + 2);
        if (close < 0)
            return CCaculate::ErrQuote;
        from = close + 1;
    }
}

int CaculatePreprocessor::stripBlockComments(QString &text, int pass, QString &comment)
{
    const QLatin1StringView open(pass == 0 ? "/*" : "{");
    const QLatin1StringView close(pass == 0 ? "*/" : "}");
    QString kept;
    QStringView rest(text);
    for (;;) {
        const qsizetype mark = rest.indexOf(open);
        if (mark < 0)
            break;
        if (countQuotes(rest.left(mark)) % 2 != 0) {
            const qsizetype quote = rest.indexOf(u'"', mark + open.size());
            if (quote < 0)
                return CCaculate::ErrQuote;
            kept += rest.left(quote + 1);
            rest = rest.mid(quote + 1);
            continue;
        }
        kept += rest.left(mark);
        const qsizetype end = rest.indexOf(close, mark + open.size());
        const QStringView found = end < 0 ? rest.mid(mark + open.size())
                                          : rest.mid(mark + open.size(), end - mark - open.size());
        comment = found.toString();
        rest = end < 0 ? QStringView() : rest.mid(end + close.size());
    }
    kept += rest;
    // `rest` is a view into `text`, so the text may be replaced only now; on ErrQuote it stays
    // unchanged.
    text = kept;
    return 0;
}

int CaculatePreprocessor::takeNumberPrefix(QString &text)
{
    TrimMode(text, 1);
    const qsizetype colon = text.indexOf(u':');
    // "12:a" has its colon at 2 and gives 12, leaving "a"; "123:a" has it at 3 and keeps it.
    if (colon != 1 && colon != 2)
        return 0;
    if (!std::all_of(text.begin(), text.begin() + colon, IsAsciiDigit))
        return 0;
    const int prefix = ReadLeadingInt(text.left(colon));
    text.remove(0, colon + 1);
    return prefix;
}

int CaculatePreprocessor::run(QString &text, QString &comment, int &prefix)
{
    int error = stripLineComments(text);
    if (error == 0)
        error = stripBlockComments(text, 0, comment);
    if (error == 0)
        error = stripBlockComments(text, 1, comment);
    // The prefix comes last so that a comment may stand before it: "{x}12:a" still gives 12.
    if (error == 0)
        prefix = takeNumberPrefix(text);
    return error;
}
