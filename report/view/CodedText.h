// Cell texts with attribute codes: every part of a report cell is text in
// which codes switch the look of the text after them (report files keep
// them byte for byte; GBK there, QString here).
//
//   ESC A / B   italic on / off        ESC E / F   strike-out on / off
//   ESC C / D   underline on / off     ESC G / H   weight 700 / 400
//   ESC I       a break between spread units, made for drawing only
//   ESC O face FS    the face (at most 31 GBK bytes are read)
//   ESC P height FS  the height, decimal (read within +-kMaxHeight)
//   ESC Q colour FS  the colour, a decimal 0x00BBGGRR
//
// A code is read as CFilePathTool::CutTextToWidth reads it: ESC with O, P
// or Q runs to the next FS and is the ESC alone without one (its letter
// and value then show as text); ESC with a letter up to I is two
// characters; ESC with any other letter is the ESC alone; an ESC that ends
// the text ends every walk. An O, P or Q code with no value sets nothing.
//
// Positions in a text are visible indices: GBK byte offsets in the text
// without its codes (a Chinese character counts two). The raw offset of
// visible index 0 lies after the leading codes, that of index k > 0 right
// after the k-th visible byte; an index inside a character moves past it,
// so a character is never split. The bytes 0x14 and 0x15 are ordinary
// visible bytes here (the drawer fills in the page number and count).
//
// Stateless; thread-safe.
#pragma once

#include "CellFont.h"

#include <QList>
#include <QString>

class CodedText
{
public:
    static constexpr char16_t kEsc = 0x1B;
    static constexpr char16_t kFs = 0x1C;
    static constexpr char16_t kPageNumber = 0x14;
    static constexpr char16_t kPageCount = 0x15;
    static constexpr char16_t kSpreadBreak = u'I';
    // The largest height a P code can set, either sign.
    static constexpr int kMaxHeight = 1000;
    // The longest face an O code can set, in GBK bytes.
    static constexpr int kMaxFaceBytes = 31;

    // Visible text in one look: the text between two code runs.
    struct Run
    {
        CellFont font;
        QString text;
        bool operator==(const Run &other) const { return font.LooksLike(other.font) && text == other.text; }
    };

    // The code of one letter: ESC and the letter.
    static QString Code(char16_t letter);
    // The characters of the code at `pos` (an ESC).
    static int CodeLength(const QString &text, int pos);
    // Applies the code at `pos` to `state`; returns its length.
    static int ApplyCode(const QString &text, int pos, CellFont &state);
    // Characters (1, or 2 for a surrogate pair) and GBK bytes of the
    // visible character at `pos`.
    static int CharLength(const QString &text, int pos);
    static int CharWidth(const QString &text, int pos);

    // CFilePathTool::CutTextToWidth: the raw characters that visible index
    // `width` corresponds to; `text` becomes the visible characters taken,
    // `width` their bytes.
    static int CutToWidth(QString &text, int &width);
    static int RawOffset(const QString &text, int index);
    static QString Visible(const QString &text);
    static int VisibleLength(const QString &text);
    // The codes before the first visible character.
    static QString LeadingCodes(const QString &text);

    // Inserts at visible index `index`, which moves past the inserted text;
    // the inserted text takes the look in force before that point.
    static void Insert(QString &text, const QString &inserted, int &index);
    // Deletes `count` bytes of whole characters after (count > 0) or before
    // (count < 0) `index`; codes behind the last character go with it, and
    // the text is normalised.
    static void DeleteChars(QString &text, int &index, int count);
    // The same visible text with the fewest codes: no code that changes
    // nothing, none behind the last visible character (a text of codes
    // alone keeps those that set its look).
    static QString Normalize(const QString &text);
    // Removes the visible characters between two indices (either order),
    // keeping the look of the text after them; returns them without codes.
    static QString TakeSelected(QString &text, int from, int to);

    // The look after the codes up to visible index `index` (-1: the whole
    // text), from `start` or the default.
    static CellFont Parse(const QString &text, int index, const CellFont *start = nullptr);
    // The codes that turn look `from` into look `to`, in the order colour,
    // height, face, italic, underline, strike-out, weight.
    static QString Compose(const CellFont &from, const CellFont &to);
    // The runs of a text; a text without visible characters whose codes
    // change the look is one empty run in that look.
    static QList<Run> Runs(const QString &text);
    // The text of runs, each after the codes from the look before it.
    static QString Join(const QList<Run> &runs);

    // Masks: ESC-letter pairs naming what a font command changes (O, P and
    // Q without values).
    // The mask with the values of O, P and Q taken from `state`.
    static QString SetCodeValue(const CellFont &state, const QString &mask);
    // The text without the codes whose letter, or its partner's (A-B, C-D,
    // E-F, G-H), the mask names.
    static QString RemoveCode(const QString &text, const QString &mask);
    static bool HasCode(const QString &pair, const QString &mask);
    // Appends the ESC-letter pair of every code in `codes` that `list`
    // lacks.
    static void AddCodeLetters(QString &list, const QString &codes);
    // Applies `state` as far as `mask` names it to the visible range (either
    // order), keeping the look of the text after it; an empty range in a
    // text without visible characters changes its leading codes.
    static QString ApplyFont(const QString &text, int from, int to, const CellFont &state, const QString &mask);
    // Adds to `list` the letters that would turn the look of some character
    // of the range back into `reference`.
    static void CollectMixedCodes(const QString &text, int from, int to, const CellFont &reference, QString &list);
    // Puts ESC I between spread units (each Chinese character, each group
    // of other characters between blanks), drops blanks; the number of
    // breaks.
    static int SplitSpreadUnits(QString &text);

private:
    // The text after its leading codes.
    static QString WithoutLeadingCodes(const QString &text);
};
