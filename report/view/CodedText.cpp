/*
 * Reads, edits and rewrites cell texts whose look is switched by codes inside the text. Visible
 * indices become raw offsets through CutToWidth, which overwrites both its arguments and is
 * therefore run on copies. ApplyCode folds one code into a CellFont, and Parse and Runs walk a
 * text with it; Compose goes the other way, from two looks to the codes between them. Edits of a
 * range read the look behind it first, rebuild the text in front, and then compose the codes that
 * bring that look back.
 */
#include "CodedText.h"

#include "text/Gbk.h"
#include "util/CFilePathTool.h"

#include <climits>

namespace {

constexpr QChar kEscChar(CodedText::kEsc);
constexpr QChar kFsChar(CodedText::kFs);

// The letters whose code carries a value up to the next FS; without that FS such a code has length
// 1, which RemoveCode and SplitSpreadUnits test for.
bool IsValued(QChar letter)
{
    return letter == u'O' || letter == u'P' || letter == u'Q';
}

// A decimal number read as "%d" reads it: blanks, a sign, digits; false
// without digits. Values beyond int stop at its bounds.
bool ReadNumber(QStringView text, qint64 &value)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    const qsizetype first = i;
    qint64 number = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        // Stopping at INT_MAX + 1 keeps a long digit string from overflowing qint64 and still lets
        // a minus sign reach INT_MIN: "-99999999999" becomes -2147483648, while the same digits
        // without the sign are bounded to 2147483647 below.
        number = qMin<qint64>(number * 10 + (text[i].unicode() - u'0'), qint64(INT_MAX) + 1);
        ++i;
    }
    if (i == first)
        return false;
    value = qBound(qint64(INT_MIN), negative ? -number : number, qint64(INT_MAX));
    return true;
}

QString ValuedCode(char16_t letter, const QString &value)
{
    return CodedText::Code(letter) + value + kFsChar;
}

// The on and off letters sit side by side from A to H, so the parity of the distance from A tells
// which neighbour belongs: D is 3 away, odd, and gives C. Letters without a partner give 0.
char16_t Partner(char16_t letter)
{
    if (letter < u'A' || letter > u'H')
        return 0;
    return ((letter - u'A') % 2 == 0) ? letter + 1 : letter - 1;
}

// Steps pair by pair, so a letter is matched only right after its ESC; an odd character at the end
// is ignored.
bool ListHas(const QString &list, QChar letter)
{
    for (qsizetype i = 0; i + 1 < list.size(); i += 2) {
        if (list[i] == kEscChar && list[i + 1] == letter)
            return true;
    }
    return false;
}

} // namespace

QString CodedText::Code(char16_t letter)
{
    return QString(QChar(kEsc)) + QChar(letter);
}

int CodedText::CodeLength(const QString &text, int pos)
{
    return CFilePathTool::CodeLength(text, pos);
}

// Walks advance by the returned length whether or not the code changed anything. A length below 2
// is an ESC alone, whose next character is not a code letter and must not touch the look.
int CodedText::ApplyCode(const QString &text, int pos, CellFont &state)
{
    const int length = CodeLength(text, pos);
    if (length < 2)
        return length;
    const QChar letter = text[pos + 1];
    LOGFONT &font = state.font;
    qint64 number = 0;
    switch (letter.unicode()) {
    case u'A': font.lfItalic = 1; break;
    case u'B': font.lfItalic = 0; break;
    case u'C': font.lfUnderline = 1; break;
    case u'D': font.lfUnderline = 0; break;
    case u'E': font.lfStrikeOut = 1; break;
    case u'F': font.lfStrikeOut = 0; break;
    case u'G': font.lfWeight = CellFont::kBold; break;
    case u'H': font.lfWeight = CellFont::kRegular; break;
    case u'O': {
        // The value is the code without ESC, letter and FS, hence length - 3: in ESC P 240 FS the
        // length is 6 and three characters are read. An empty face leaves the previous one in
        // force.
        const QString face = Gbk::cutToWidth(text.mid(pos + 2, length - 3), kMaxFaceBytes);
        if (!face.isEmpty())
            font.lfFaceName = face;
        break;
    }
    case u'P':
        if (ReadNumber(QStringView(text).mid(pos + 2, length - 3), number))
            font.lfHeight = qint32(qBound(qint64(-kMaxHeight), number, qint64(kMaxHeight)));
        break;
    case u'Q':
        // Going through qint32 keeps all 32 bits, matching Compose, which writes the colour as a
        // signed number: 0xFFFFFFFF is written as -1 and read back as 0xFFFFFFFF.
        if (ReadNumber(QStringView(text).mid(pos + 2, length - 3), number))
            state.colour = quint32(qint32(number));
        break;
    default: break;
    }
    return length;
}

// A surrogate without its other half counts as one character, so a walk over damaged text still
// advances and never reads past the end.
int CodedText::CharLength(const QString &text, int pos)
{
    return text[pos].isHighSurrogate() && pos + 1 < text.size() && text[pos + 1].isLowSurrogate() ? 2 : 1;
}

int CodedText::CharWidth(const QString &text, int pos)
{
    // A character outside the basic plane is written as one "?".
    return CharLength(text, pos) == 2 ? 1 : Gbk::charWidth(text[pos]);
}

int CodedText::CutToWidth(QString &text, int &width)
{
    return CFilePathTool::CutTextToWidth(text, width);
}

int CodedText::RawOffset(const QString &text, int index)
{
    QString visible = text;
    // `index` is this function's own copy, so the byte count written back into it is lost on
    // purpose; only the raw offset is wanted.
    return CutToWidth(visible, index);
}

QString CodedText::Visible(const QString &text)
{
    QString visible = text;
    // No text reaches this width, so the cut takes every visible character and merely strips the
    // codes.
    int width = INT_MAX;
    CutToWidth(visible, width);
    return visible;
}

int CodedText::VisibleLength(const QString &text)
{
    QString visible = text;
    int width = INT_MAX;
    CutToWidth(visible, width);
    return width;
}

QString CodedText::LeadingCodes(const QString &text)
{
    return text.left(RawOffset(text, 0));
}

QString CodedText::WithoutLeadingCodes(const QString &text)
{
    return text.mid(RawOffset(text, 0));
}

void CodedText::Insert(QString &text, const QString &inserted, int &index)
{
    // The offset must be taken before `index` moves. Only the visible bytes of the inserted text
    // move it, so codes inside that text do not count.
    text.insert(RawOffset(text, index), inserted);
    index += VisibleLength(inserted);
}

// Removes one whole character per round until at least `count` bytes are gone, so it may remove a
// byte more than asked: with index 1 in "A中", a count of 1 removes both bytes of the second
// character. Codes between the removed characters stay until Normalize drops those that no longer
// matter.
void CodedText::DeleteChars(QString &text, int &index, int count)
{
    if (count == 0)
        return;
    const bool forward = count > 0;
    const int wanted = forward ? count : -count;
    int removed = 0;
    while (removed < wanted) {
        if (forward && index >= VisibleLength(text))
            break;
        QString before = text;
        // Cutting one byte further forward moves past the whole next character, and CutToWidth
        // raises `reached` to its end. Backward, the cut ends at the index itself. Either way the
        // character to remove is the one just before `cut`.
        int reached = forward ? index + 1 : index;
        const int cut = CutToWidth(before, reached);
        // Nothing visible lies before the cut, as when deleting backward at index 0; going on
        // would remove codes or loop forever.
        if (before.isEmpty())
            break;
        // A surrogate pair is two characters in the string but one byte in visible indices, so the
        // length removed and the width counted differ.
        const bool pair = cut >= 2 && text[cut - 1].isLowSurrogate() && text[cut - 2].isHighSurrogate();
        const int length = pair ? 2 : 1;
        const int width = CharWidth(text, cut - length);
        text.remove(cut - length, length);
        removed += width;
        // The start of the removed character: unchanged when deleting forward, one character to
        // the left when deleting backward.
        index = reached - width;
    }
    const int visible = VisibleLength(text);
    if (index >= visible)
        text.truncate(RawOffset(text, visible));
    text = Normalize(text);
}

// Runs reduces the codes before each piece of text to the resulting look, and Join writes only the
// differences. Codes that cancel out vanish: "a", ESC A, ESC B, "b" becomes "ab".
QString CodedText::Normalize(const QString &text)
{
    return Join(Runs(text));
}

QString CodedText::TakeSelected(QString &text, int from, int to)
{
    if (from > to)
        std::swap(from, to);
    // Index to + 1 takes in the codes at `to` and the character behind them, giving the look of
    // the first character that stays. It has to be read before the text is cut, since the codes
    // that set it may lie in the removed part.
    const CellFont after = Parse(text, to + 1);
    // RawOffset of 0 lies after the leading codes; starting at raw 0 instead removes them with the
    // range, and Compose below sets the look of the rest anew.
    const int rawFrom = from == 0 ? 0 : RawOffset(text, from);
    const int rawTo = RawOffset(text, to);
    const QString taken = Visible(text.mid(rawFrom, rawTo - rawFrom));
    const QString rest = WithoutLeadingCodes(text.mid(rawTo));
    QString result = text.left(rawFrom);
    if (!rest.isEmpty())
        result += Compose(Parse(result, -1), after) + rest;
    text = result;
    return taken;
}

// Codes standing exactly at `index` are left out unless no visible character came before them. In
// ESC A "x" ESC B "y", index 0 and index 1 both give italic, and index 2 gives upright.
CellFont CodedText::Parse(const QString &text, int index, const CellFont *start)
{
    CellFont state = start ? *start : CellFont::Default();
    const int size = int(text.size());
    int visible = 0;
    int pos = 0;
    while (pos < size) {
        if (text[pos] == kEscChar) {
            if (index >= 0 && visible > 0 && visible >= index)
                break;
            pos += ApplyCode(text, pos, state);
            continue;
        }
        if (index >= 0 && visible >= index)
            break;
        visible += CharWidth(text, pos);
        pos += CharLength(text, pos);
    }
    return state;
}

// Writes only what differs, so equal looks give an empty string. Applying the result to `from` has
// to lead to `to`; an attribute added to ApplyCode needs its counterpart here, or Normalize and
// the range edits lose it.
QString CodedText::Compose(const CellFont &from, const CellFont &to)
{
    const LOGFONT &a = from.font;
    const LOGFONT &b = to.font;
    QString codes;
    if (from.colour != to.colour)
        codes += ValuedCode(u'Q', QString::number(qint32(to.colour)));
    if (a.lfHeight != b.lfHeight)
        codes += ValuedCode(u'P', QString::number(b.lfHeight));
    if (a.lfFaceName != b.lfFaceName)
        codes += ValuedCode(u'O', b.lfFaceName);
    if (a.lfItalic != b.lfItalic)
        codes += Code(b.lfItalic ? u'A' : u'B');
    if (a.lfUnderline != b.lfUnderline)
        codes += Code(b.lfUnderline ? u'C' : u'D');
    if (a.lfStrikeOut != b.lfStrikeOut)
        codes += Code(b.lfStrikeOut ? u'E' : u'F');
    // Weights are compared as bold or not, so two different weights on the same side give no code.
    if (to.IsBold() && !from.IsBold())
        codes += Code(u'G');
    else if (from.IsBold() && !to.IsBold())
        codes += Code(u'H');
    return codes;
}

QList<CodedText::Run> CodedText::Runs(const QString &text)
{
    QList<Run> runs;
    CellFont state = CellFont::Default();
    const int size = int(text.size());
    int pos = 0;
    while (pos < size) {
        if (text[pos] == kEscChar) {
            pos += ApplyCode(text, pos, state);
            continue;
        }
        qsizetype end = text.indexOf(kEscChar, pos + 1);
        if (end < 0)
            end = size;
        runs.append({state, text.mid(pos, end - pos)});
        pos = int(end);
    }
    // Keeps the look of a text that has codes but no characters, so that Join can write it again;
    // codes that end in the default look leave no run.
    if (runs.isEmpty() && !state.LooksLike(CellFont::Default()))
        runs.append({state, QString()});
    return runs;
}

QString CodedText::Join(const QList<Run> &runs)
{
    QString text;
    CellFont state = CellFont::Default();
    for (const Run &run : runs) {
        text += Compose(state, run.font) + run.text;
        state = run.font;
    }
    return text;
}

QString CodedText::SetCodeValue(const CellFont &state, const QString &mask)
{
    QString codes;
    for (qsizetype i = 0; i + 1 < mask.size(); i += 2) {
        const QChar letter = mask[i + 1];
        if (letter == u'O')
            codes += ValuedCode(u'O', state.font.lfFaceName);
        else if (letter == u'P')
            codes += ValuedCode(u'P', QString::number(state.font.lfHeight));
        else if (letter == u'Q')
            codes += ValuedCode(u'Q', QString::number(qint32(state.colour)));
        else
            codes += mask.mid(i, 2);
    }
    return codes;
}

// The partner counts as well because an "italic off" left inside a range would end the "italic on"
// that ApplyFont puts in front of it.
bool CodedText::HasCode(const QString &pair, const QString &mask)
{
    if (pair.size() < 2)
        return false;
    const char16_t partner = Partner(pair[1].unicode());
    return ListHas(mask, pair[1]) || (partner != 0 && ListHas(mask, QChar(partner)));
}

QString CodedText::RemoveCode(const QString &text, const QString &mask)
{
    QString result;
    const int size = int(text.size());
    int pos = 0;
    while (pos < size) {
        if (text[pos] != kEscChar) {
            const qsizetype end = text.indexOf(kEscChar, pos);
            const int stop = end < 0 ? size : int(end);
            result += QStringView(text).mid(pos, stop - pos);
            pos = stop;
            continue;
        }
        const int length = CodeLength(text, pos);
        if (length == 1 && pos + 1 < size && IsValued(text[pos + 1])) {
            // A valued code without its end: the rest is left as it is.
            result += QStringView(text).mid(pos);
            break;
        }
        // The letter alone decides, but the whole code goes: a mask naming P drops all six
        // characters of ESC P 240 FS.
        if (!HasCode(text.mid(pos, 2), mask))
            result += QStringView(text).mid(pos, length);
        pos += length;
    }
    return result;
}

// Compares exact letters, not partners, so a list can hold both A and B. Values are skipped with
// their code and never enter the list.
void CodedText::AddCodeLetters(QString &list, const QString &codes)
{
    const int size = int(codes.size());
    int pos = 0;
    while (pos < size) {
        if (codes[pos] != kEscChar) {
            ++pos;
            continue;
        }
        const int length = CodeLength(codes, pos);
        if (length >= 2 && !ListHas(list, codes[pos + 1]))
            list += codes.mid(pos, 2);
        pos += length;
    }
}

// Puts the masked codes in front of the range, strips the same kinds of code inside it and
// restores the old look behind it. Italic on for 1 to 2 of "abc" gives "a", ESC A, "b", ESC B,
// "c".
QString CodedText::ApplyFont(const QString &text, int from, int to, const CellFont &state, const QString &mask)
{
    if (from > to)
        std::swap(from, to);
    const CellFont after = Parse(text, to + 1);
    const int rawFrom = from == 0 ? 0 : RawOffset(text, from);
    const int rawTo = qMax(rawFrom, RawOffset(text, to));
    const QString rest = WithoutLeadingCodes(text.mid(rawTo));
    QString result = text.left(rawFrom) + SetCodeValue(state, mask) + RemoveCode(text.mid(rawFrom, rawTo - rawFrom), mask);
    if (!rest.isEmpty())
        result += Compose(Parse(result, -1), after) + rest;
    // The codes now in front of the first character may repeat or cancel each other; they are
    // replaced by the shortest set giving the same look.
    const int leading = RawOffset(result, 0);
    return Compose(CellFont::Default(), Parse(result, 0)) + result.mid(leading);
}

void CodedText::CollectMixedCodes(const QString &text, int from, int to, const CellFont &reference, QString &list)
{
    if (from > to)
        std::swap(from, to);
    // Covers the first character of the range, whose look may come from codes far in front of it.
    // The walk below then compares only where codes inside the range change the look.
    AddCodeLetters(list, Compose(Parse(text, from + 1), reference));
    const int rawFrom = RawOffset(text, from);
    const int rawTo = RawOffset(text, to);
    CellFont state = CellFont::Default();
    bool codesRun = false;
    int pos = 0;
    // The walk starts at the beginning of the text, not at the range, because a look is the sum of
    // all codes before it. `codesRun` delays the comparison until a row of codes is over, so looks
    // in the middle of it are not reported.
    while (pos < rawTo) {
        if (text[pos] == kEscChar) {
            pos += ApplyCode(text, pos, state);
            codesRun = codesRun || pos > rawFrom;
            continue;
        }
        if (codesRun)
            AddCodeLetters(list, Compose(state, reference));
        codesRun = false;
        pos += CharLength(text, pos);
    }
    if (codesRun)
        AddCodeLetters(list, Compose(state, reference));
}

int CodedText::SplitSpreadUnits(QString &text)
{
    QString rebuilt;
    const QString spreadBreak = Code(kSpreadBreak);
    const int size = int(text.size());
    // True while the last thing written already separates units, so blanks in a row or next to a
    // wide character add no second break. "ab 中c" becomes "ab", break, "中", break, "c" and returns
    // 2.
    bool boundary = true;
    int breaks = 0;
    int pos = 0;
    while (pos < size) {
        const QChar c = text[pos];
        if (c == kEscChar) {
            const int length = CodeLength(text, pos);
            if (length == 1 && pos + 1 < size && IsValued(text[pos + 1]))
                break;
            rebuilt += QStringView(text).mid(pos, length);
            pos += length;
            continue;
        }
        const int length = CharLength(text, pos);
        const bool more = pos + length < size;
        if (c == u' ') {
            if (!boundary && more) {
                rebuilt += spreadBreak;
                ++breaks;
                boundary = true;
            }
        } else if (CharWidth(text, pos) < 2) {
            rebuilt += QStringView(text).mid(pos, length);
            boundary = false;
        } else {
            if (!boundary) {
                rebuilt += spreadBreak;
                ++breaks;
            }
            rebuilt += QStringView(text).mid(pos, length);
            if (more) {
                rebuilt += spreadBreak;
                ++breaks;
                boundary = true;
            }
        }
        pos += length;
    }
    text = rebuilt;
    return breaks;
}
