// Cell texts with attribute codes: stored bytes read into runs and written
// back byte for byte, damaged codes read as text, and the editing
// operations that insert, delete, cut out and restyle visible characters
// without splitting a Chinese character.
#include "report/view/CodedText.h"
#include "text/Gbk.h"

#include <gtest/gtest.h>

namespace {

// A look built up from the default, for the expected runs.
struct Look
{
    // Each expected look starts as the default, so a case names only the fields its codes change.
    CellFont state = CellFont::Default();
    // Every setter returns the look itself, so calls chain on a temporary. Bold, Italic, Height,
    // Colour and Face write separate fields, so their order in the chain does not matter.
    Look &Bold()
    {
        state.font.lfWeight = 700;
        return *this;
    }
    Look &Italic()
    {
        state.font.lfItalic = 1;
        return *this;
    }
    Look &Height(int height)
    {
        state.font.lfHeight = height;
        return *this;
    }
    // The colour is unsigned, so a stored Q-1 is expected as 0xFFFFFFFF.
    Look &Colour(quint32 colour)
    {
        state.colour = colour;
        return *this;
    }
    Look &Face(const char *face)
    {
        state.font.lfFaceName = QString::fromUtf8(face);
        return *this;
    }
    // This overload takes names cut or built as bytes, such as longFace.left(31). It reads
    // Latin-1, so a Chinese name has to go through the UTF-8 overload above.
    Look &Face(const QByteArray &face)
    {
        state.font.lfFaceName = QString::fromLatin1(face);
        return *this;
    }
    // Ends the chain by copying the look reached so far into a run with its text. The text may be
    // empty, for codes that stand alone.
    CodedText::Run operator()(const char *text) const { return {state, QString::fromUtf8(text)}; }
};

// GBK gives a Chinese character two bytes and leaves ASCII and the control codes at one, which is
// why visible indices in these tests count 2 for each Chinese character.
QByteArray Bytes(const char *utf8)
{
    return Gbk::encode(QString::fromUtf8(utf8));
}

QString Text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

struct CodeCase
{
    const char *name;
    // GBK bytes as a cell stores them, codes included.
    QByteArray stored;
    QList<CodedText::Run> runs;
    // The bytes expected after reading and joining. They differ from the stored ones where codes
    // are redundant, out of order, behind the text or damaged.
    QByteArray composed;
};

TEST(CodedTextCodes, StoredBytesReadIntoRunsAndWrittenBack)
{
    const QByteArray longFace = QByteArray("F") + QByteArray(40, 'x');
    // A hex escape swallows every hex digit after it, so \x1b directly followed by A or B would
    // become one wrong character. Those literals are split in two; G, H, I, O, P and Q are no hex
    // digits and need no split.
    const CodeCase cases[] = {
        {"plain", "abc", {Look()("abc")}, "abc"},
        // 粗 and 体 in GBK.
        {"bold then regular", "\x1bG\xb4\xd6\x1bH\xcc\xe5", {Look().Bold()("粗"), Look()("体")},
         "\x1bG\xb4\xd6\x1bH\xcc\xe5"},
        {"valued codes in order", Bytes("\x1bQ255\x1c\x1bP20\x1c\x1bO黑体\x1c\x1b" "A\x1bG红"),
         {Look().Colour(255).Height(20).Face("黑体").Italic().Bold()("红")},
         Bytes("\x1bQ255\x1c\x1bP20\x1c\x1bO黑体\x1c\x1b" "A\x1bG红")},
        {"codes out of order come back in order", "\x1bG\x1bP20\x1cx", {Look().Bold().Height(20)("x")},
         "\x1bP20\x1c\x1bGx"},
        {"default restated", "\x1bH\x1b" "Ba", {Look()("a")}, "a"},
        {"on and off again", "\x1b" "A\x1b" "Bx", {Look()("x")}, "x"},
        {"codes alone keep the look", "\x1bG", {Look().Bold()("")}, "\x1bG"},
        {"codes behind the text dropped", "ab\x1bG", {Look()("ab")}, "ab"},
        {"spread break never stored", "a\x1bIb", {Look()("a"), Look()("b")}, "ab"},
        {"page placeholders are text", Bytes("第\x14页共\x15页"), {Look()("第\x14页共\x15页")},
         Bytes("第\x14页共\x15页")},
        {"negative colour kept", "\x1bQ-1\x1cx", {Look().Colour(0xFFFFFFFF)("x")}, "\x1bQ-1\x1cx"},
        // Damaged codes.
        {"empty height sets nothing", "\x1bP\x1cx", {Look()("x")}, "x"},
        {"height without end is text", "\x1bP123", {Look()("P123")}, "P123"},
        {"face without end is text", "\x1bOArial", {Look()("OArial")}, "OArial"},
        {"height clamped", "\x1bP99999999999\x1cx", {Look().Height(1000)("x")}, "\x1bP1000\x1cx"},
        {"negative height clamped", "\x1bP-5000\x1cx", {Look().Height(-1000)("x")}, "\x1bP-1000\x1cx"},
        {"face cut to its field", "\x1bO" + longFace + "\x1cx", {Look().Face(longFace.left(31))("x")},
         "\x1bO" + longFace.left(31) + "\x1cx"},
        // 宋 is 2 bytes: 30 x's and 宋 would be 32, so the face stops before it.
        {"face never split", Bytes("\x1bO") + QByteArray(30, 'x') + Bytes("宋\x1cy"),
         {Look().Face(QByteArray(30, 'x'))("y")}, Bytes("\x1bO") + QByteArray(30, 'x') + "\x1cy"},
        {"unknown letter is text", "\x1bZb", {Look()("Zb")}, "Zb"},
        {"escape at the end", "a\x1b", {Look()("a")}, "a"},
    };
    for (const CodeCase &c : cases) {
        // Names the row in a failure, since all rows share the checks below.
        SCOPED_TRACE(c.name);
        const QList<CodedText::Run> runs = CodedText::Runs(Gbk::decode(c.stored));
        EXPECT_EQ(runs, c.runs);
        const QByteArray composed = Gbk::encode(CodedText::Join(runs));
        // Compared as hex so that a failure shows the escape and end bytes, which do not print.
        EXPECT_EQ(composed.toHex(' '), c.composed.toHex(' '));
        // What is written reads back as itself.
        EXPECT_EQ(Gbk::encode(CodedText::Normalize(Gbk::decode(composed))), composed);
    }
}

// Compose takes the look before and the look wanted, and returns the codes that lead from one to
// the other: colour, then height, then boldness.
TEST(CodedTextCodes, ComposeNamesOnlyWhatDiffersInItsOrder)
{
    const CellFont red20Bold = Look().Colour(255).Height(20).Bold().state;
    EXPECT_EQ(CodedText::Compose(CellFont::Default(), red20Bold), Text("\x1bQ255\x1c\x1bP20\x1c\x1bG"));
    // The way back has to spell out the default values: colour 0, height 16 and regular weight.
    EXPECT_EQ(CodedText::Compose(red20Bold, CellFont::Default()), Text("\x1bQ0\x1c\x1bP16\x1c\x1bH"));
    EXPECT_TRUE(CodedText::Compose(red20Bold, red20Bold).isEmpty());
    // A weight that is neither bold nor regular shows as regular.
    CellFont semibold = CellFont::Default();
    // 600 is not the 700 that Bold() sets, so no G is written and the weight is lost in the codes.
    semibold.font.lfWeight = 600;
    EXPECT_TRUE(CodedText::Compose(CellFont::Default(), semibold).isEmpty());
}

TEST(CodedTextCodes, ParseStopsAtTheVisibleIndex)
{
    // By visible index 中 takes 0 and 1, a is 2 and b is 3. The codes themselves take no index.
    const QString text = Text("\x1bG中\x1bHa\x1b" "Ab");
    EXPECT_TRUE(CodedText::Parse(text, 0).IsBold());
    // Index 1 lies inside 中: the walk takes the character whole.
    EXPECT_TRUE(CodedText::Parse(text, 1).IsBold());
    // At 2 the walk has passed 中 and stops before the H code behind it, so the look is still bold.
    EXPECT_TRUE(CodedText::Parse(text, 2).IsBold());
    // At 3 the walk has passed H and a, but not the A code in front of b: regular and not yet
    // italic.
    EXPECT_FALSE(CodedText::Parse(text, 3).IsBold());
    EXPECT_FALSE(CodedText::Parse(text, 3).font.lfItalic);
    // -1 sets no limit, so the italic code before b counts too.
    EXPECT_TRUE(CodedText::Parse(text, -1).font.lfItalic);
}

// The width goes in as the bytes wanted and comes back as the bytes taken: 1 becomes 2 for 中. The
// result, 3, counts characters of the coded string (escape, G, 中), while the text is left as the
// visible part without codes.
TEST(CodedTextEdits, CutToWidthTakesAChineseCharacterWhole)
{
    QString text = Text("\x1bG中文");
    int width = 1;
    EXPECT_EQ(CodedText::CutToWidth(text, width), 3);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(text, Text("中"));
    // Offset 0 lies behind the leading codes: escape, P, 2, 0 and the end mark make 5. Offset 2
    // lies at 5 + 2 = 7, in front of the G code and not behind it.
    EXPECT_EQ(CodedText::RawOffset(Text("\x1bP20\x1cxy\x1bGz"), 0), 5);
    EXPECT_EQ(CodedText::RawOffset(Text("\x1bP20\x1cxy\x1bGz"), 2), 7);
}

struct EditCase
{
    const char *name;
    const char *text;
    // A visible index in GBK bytes, like expectedIndex: two Chinese characters inserted at 1 give
    // 1 + 4 = 5.
    int index;
    int count; // 0: insert `inserted`
    const char *inserted;
    const char *expected;
    int expectedIndex;
};

// A negative count deletes backwards and moves the index, a positive one deletes forwards and
// leaves it. At either end of the text nothing happens.
TEST(CodedTextEdits, InsertAndDeleteKeepCharactersAndLooks)
{
    const EditCase cases[] = {
        {"insert at 0 takes the leading look", "\x1bGab", 0, 0, "12", "\x1bG12ab", 2},
        {"insert before a code", "ab\x1bHc", 2, 0, "x", "abx\x1bHc", 3},
        {"insert Chinese", "ab", 1, 0, "中文", "a中文b", 5},
        {"backspace at 0", "abc", 0, -1, "", "abc", 0},
        {"delete at the end", "abc", 3, 1, "", "abc", 3},
        {"backspace a Chinese character", "a中b", 3, -1, "", "ab", 1},
        {"delete a Chinese character", "a中b", 1, 1, "", "ab", 1},
        {"delete the last character drops its codes", "ab\x1bGc\x1bH", 2, 1, "", "ab", 2},
        {"emptied cell keeps its look", "\x1bGa", 1, -1, "", "\x1bG", 0},
        {"deleting normalises", "\x1bHa\x1bGb", 1, 1, "", "a", 1},
    };
    for (const EditCase &c : cases) {
        SCOPED_TRACE(c.name);
        QString text = Text(c.text);
        // A copy, because both operations move the index through a reference.
        int index = c.index;
        if (c.count == 0)
            CodedText::Insert(text, Text(c.inserted), index);
        else
            CodedText::DeleteChars(text, index, c.count);
        EXPECT_EQ(text, Text(c.expected));
        EXPECT_EQ(index, c.expectedIndex);
    }
}

// The bounds may come in either order. The piece taken out is plain text, without the codes that
// stood in it.
TEST(CodedTextEdits, TakeSelectedKeepsTheLookAfterTheRange)
{
    QString text = Text("ab\x1bGcd\x1bHef");
    EXPECT_EQ(CodedText::TakeSelected(text, 4, 1), Text("bcd"));
    // With c and d gone, the G and H codes have nothing between them and drop out.
    EXPECT_EQ(text, Text("aef"));
    // The text after the range stays bold.
    QString bold = Text("a\x1bGbcd");
    EXPECT_EQ(CodedText::TakeSelected(bold, 1, 2), Text("b"));
    EXPECT_EQ(bold, Text("a\x1bGcd"));
}

// The last argument lists the attributes to change and the state supplies their values. At the end
// of the range the old look is restored, hence the H code before e; reversed bounds give the same
// result.
TEST(CodedTextFonts, ApplyBoldToARangeOnly)
{
    const QString bold = Text("\x1bG");
    const CellFont state = Look().Bold().state;
    EXPECT_EQ(CodedText::ApplyFont(Text("abcdef"), 2, 4, state, bold), Text("ab\x1bGcd\x1bHef"));
    // Leading codes stay the text's own.
    EXPECT_EQ(CodedText::ApplyFont(Text("\x1bP20\x1c" "abcdef"), 4, 2, state, bold),
              Text("\x1bP20\x1c" "ab\x1bGcd\x1bHef"));
    // No range: nothing visible changes in a text, the look of an empty one.
    const QString unchanged = CodedText::ApplyFont(Text("abc"), 1, 1, state, bold);
    EXPECT_EQ(CodedText::Normalize(unchanged), Text("abc"));
    QString typed = unchanged;
    int index = 1;
    CodedText::Insert(typed, Text("x"), index);
    // Index 2 lies just behind the typed x, so this is the look x was given.
    EXPECT_FALSE(CodedText::Parse(typed, 2).IsBold());
    // An empty text has no characters to restyle, so the code is stored alone and the next typed
    // character takes it.
    QString empty = CodedText::ApplyFont(QString(), 0, 0, state, bold);
    EXPECT_EQ(empty, bold);
    index = 0;
    CodedText::Insert(empty, Text("x"), index);
    EXPECT_TRUE(CodedText::Parse(empty, 1).IsBold());
}

TEST(CodedTextFonts, ValuesMasksAndMixedAttributes)
{
    const CellFont state = Look().Height(24).Face("黑体").Colour(255).state;
    // Values are filled in from the state in the order of the given codes, not in the order of
    // Compose. G has no value and is copied, although this state is not bold.
    EXPECT_EQ(CodedText::SetCodeValue(state, Text("\x1bO\x1bP\x1bQ\x1bG")),
              Text("\x1bO黑体\x1c\x1bP24\x1c\x1bQ255\x1c\x1bG"));
    // Asking for G also removes H, since both set boldness, and P goes together with its value and
    // end mark. The italic code was not asked for and stays.
    EXPECT_EQ(CodedText::RemoveCode(Text("\x1bGa\x1bHb\x1b" "Ac\x1bP9\x1c"), Text("\x1bG\x1bP")), Text("ab\x1b" "Ac"));
    // A valued code without its end stops the removal.
    EXPECT_EQ(CodedText::RemoveCode(Text("\x1bGa\x1bP9"), Text("\x1bG\x1bP")), Text("a\x1bP9"));
    // The question is about the attribute, not the letter: H answers for G, but a face code does
    // not answer for a height.
    EXPECT_TRUE(CodedText::HasCode(Text("\x1bH"), Text("\x1bG")));
    EXPECT_FALSE(CodedText::HasCode(Text("\x1bO"), Text("\x1bP")));

    QString list;
    // Only the letters are collected, without values, and a letter already in the list is not
    // added again: P9 and P12 leave one P.
    CodedText::AddCodeLetters(list, Text("\x1bP9\x1c\x1bG"));
    CodedText::AddCodeLetters(list, Text("\x1bP12\x1c"));
    EXPECT_EQ(list, Text("\x1bP\x1bG"));

    // Mixed boldness against a bold reference: some character is not bold.
    QString mixed;
    CodedText::CollectMixedCodes(Text("\x1bGab\x1bHcd"), 0, 4, Look().Bold().state, mixed);
    EXPECT_EQ(mixed, Text("\x1bG"));
    QString uniform;
    // The range ends before the regular characters, so nothing in it differs from the bold
    // reference.
    CodedText::CollectMixedCodes(Text("\x1bGab\x1bHcd"), 0, 2, Look().Bold().state, uniform);
    EXPECT_TRUE(uniform.isEmpty());
}

// Each Chinese character is a unit of its own and a run of Latin letters is one unit. Breaks stand
// between units only, so three units give 2 breaks, and a space is replaced by its break.
TEST(CodedTextFonts, SpreadUnits)
{
    const struct
    {
        const char *text;
        int breaks;
        const char *split;
    } cases[] = {
        {"ab 中文", 2, "ab\x1bI中\x1bI文"},
        {"中", 0, "中"},
        {"中文", 1, "中\x1bI文"},
        {"a b", 1, "a\x1bIb"},
        {"\x1bG中a", 1, "\x1bG中\x1bIa"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        QString text = Text(c.text);
        EXPECT_EQ(CodedText::SplitSpreadUnits(text), c.breaks);
        EXPECT_EQ(text, Text(c.split));
    }
}

} // namespace
