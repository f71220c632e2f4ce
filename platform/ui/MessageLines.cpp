#include "MessageLines.h"

#include <QFont>
#include <QList>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

// Marks after which a line may break: they end a part of a sentence.
const QString kEnds = QStringLiteral("，。、；：！？）》」』】”");
// Marks no line begins with.
const QString kNoLineStart = QStringLiteral("，。、；：！？）》」』】”’,.;:!?)]…%→");
// Marks that make the rest of a run a path.
const QString kPathMarks = QStringLiteral("/\\");

// How wide the line is drawn in the font, tabs at every 80 pixels as a
// label lays them out.
int Width(const QString &line, const QFont &font)
{
    QTextLayout layout(line, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine drawn = layout.createLine();
    layout.endLayout();
    return drawn.isValid() ? int(std::ceil(drawn.naturalTextWidth())) : 0;
}

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == QChar(0x3000);
}

bool IsIdeograph(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || u == 0x3007;
}

// Where a line may break, before the character at that index: where a part
// of a sentence ends (first choice), or between two Chinese characters
// (the last resort).
struct Breaks
{
    QList<int> ends;
    QList<int> characters;
};

// Which characters a break must not come before: those inside a quoted
// term and those of a path after its first character. A quote left open
// guards nothing.
QList<bool> Guarded(const QString &line)
{
    QList<bool> guarded(line.size() + 1, false);
    for (qsizetype open = line.indexOf(u'“'); open >= 0; open = line.indexOf(u'“', open + 1)) {
        const qsizetype close = line.indexOf(u'”', open + 1);
        if (close < 0)
            break;
        for (qsizetype i = open + 1; i <= close; ++i)
            guarded[i] = true;
        open = close;
    }
    // A run of characters between blanks and marks of Chinese text that
    // holds a slash is a path.
    qsizetype start = 0;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i < line.size() && !IsBlank(line[i]) && !kEnds.contains(line[i]) && line[i] != u'“')
            continue;
        const QString run = line.mid(start, i - start);
        if (std::any_of(run.cbegin(), run.cend(), [](QChar c) { return kPathMarks.contains(c); })) {
            for (qsizetype j = start + 1; j < i; ++j)
                guarded[j] = true;
        }
        start = i + 1;
    }
    return guarded;
}

Breaks FindBreaks(const QString &line)
{
    const QList<bool> guarded = Guarded(line);
    Breaks breaks;
    bool written = false;
    for (int at = 1; at < line.size(); ++at) {
        const QChar before = line[at - 1];
        const QChar after = line[at];
        // A line's indent stays with its first words.
        written = written || !IsBlank(before);
        if (!written || guarded[at] || kNoLineStart.contains(after) || IsBlank(after))
            continue;
        if (IsBlank(before) || kEnds.contains(before))
            breaks.ends.append(at);
        else if (IsIdeograph(before) && (IsIdeograph(after) || after == u'“'))
            breaks.characters.append(at);
    }
    return breaks;
}

QString TrimBlanksRight(QString text)
{
    while (!text.isEmpty() && IsBlank(text.back()))
        text.chop(1);
    return text;
}

// The last break of the list whose line fits, else -1.
int LastFitting(const QString &line, const QList<int> &breaks, const QFont &font, int width)
{
    int found = -1;
    for (int at : breaks) {
        if (Width(TrimBlanksRight(line.left(at)), font) > width)
            break;
        found = at;
    }
    return found;
}

QStringList BreakLine(QString line, const QFont &font, int width)
{
    QStringList lines;
    while (Width(line, font) > width) {
        const Breaks breaks = FindBreaks(line);
        int at = LastFitting(line, breaks.ends, font, width);
        if (at < 0)
            at = LastFitting(line, breaks.characters, font, width);
        // Nothing fits: the line is broken after its first part, which
        // stays too wide.
        if (at < 0)
            at = !breaks.ends.isEmpty() ? breaks.ends.first() : breaks.characters.value(0, -1);
        if (at < 0)
            break;
        lines << TrimBlanksRight(line.left(at));
        line = line.mid(at);
    }
    lines << line;
    return lines;
}

} // namespace

QString MessageLines::Break(const QString &text, const QFont &font, int width)
{
    QStringList lines;
    for (const QString &line : text.split(u'\n'))
        lines << BreakLine(line, font, width);
    return lines.join(u'\n');
}
