// The form document without a database: choosing columns, head blocks,
// adjacent columns, the shown title, rows, number formatting, and the
// questions and commands of saving.
#include "forms/document/CTqDoc.h"
#include "MessageRecorder.h"
#include "res/CommandIds.h"
#include "util/NumberText.h"

#include <gtest/gtest.h>

namespace {

// Builds a column from its type number and a descriptor whose parts are separated by slashes, such
// as 电量/NUMBER/RIGHT/12/0/. Type and name are the parts that the tests below vary.
CFormColumn column(int type, const QString &name = QStringLiteral("栏"))
{
    CFormColumn c;
    c.Set(type, 1008, 0, 2, name + QStringLiteral("/NUMBER/RIGHT/12/0/"));
    return c;
}

class AnsweringDoc : public CTqDoc
{
public:
    // An index beyond the given answers yields 2, which leaves the column as it was, so a case
    // lists answers only as far as they matter.
    int IsDefaultColumn(const CFormStruct &, int index) override { return answers.value(index, 2); }
    QList<int> answers;
};

// A type number holds the column's id in its last two digits, and 100 is added when the column is
// chosen: 3 is column 3 not chosen, 103 the same column chosen. Answer 1 chooses a column, 0 drops
// it and 2 keeps its state.
TEST(CTqDoc, ChoosesColumnsByTheAnswersAndFallsBackToOne)
{
    struct Case
    {
        const char *what;
        QList<int> types;
        QList<int> answers;
        QList<int> expected;
    };
    // In the first case 1 becomes 101, 102 becomes 2, and 3 and 100 stay. When nothing is left
    // chosen, the first column with id 0 is chosen, so {101, 0, 0} ends as {1, 100, 0}. Failing
    // that, it is the first column whose answer was not 0, so 3 becomes 103 in the fourth case. If
    // the answers are 0 throughout, there is nothing to fall back to.
    const Case cases[] = {
        {"answers decide", {1, 102, 3, 100}, {1, 0, 2}, {101, 2, 3, 100}},
        {"a chosen column without id counts", {101, 100}, {0}, {1, 100}},
        {"none chosen: first without id", {101, 0, 0}, {0}, {1, 100, 0}},
        {"none chosen: first kept", {101, 2, 3}, {0, 0, 2}, {1, 2, 103}},
        {"every answer 0: nothing chosen", {101, 102}, {0, 0}, {1, 2}},
    };
    for (const Case &c : cases) {
        AnsweringDoc doc;
        doc.answers = c.answers;
        CFormStruct form;
        for (const int type : c.types)
            form.m_columns.append(column(type));
        doc.ChooseColumns(form);
        QList<int> types;
        for (const CFormColumn &col : std::as_const(form.m_columns))
            types.append(col.nType);
        EXPECT_EQ(types, c.expected) << c.what;
    }
}

TEST(CTqDoc, FindsChosenColumnsAndTheirAdjacency)
{
    CTqDoc doc;
    CFormStruct &form = doc.m_form;
    form.nTopNum = 3;
    form.m_columns = {column(101, QStringLiteral("户号")), column(102, QStringLiteral("户名")),
                      column(3, QStringLiteral("地址")), column(104, QStringLiteral("电量"))};
    // The ordinal counts chosen columns from 0. Id 204 is reduced to 4, and column 4 comes after
    // the chosen columns 1 and 2, so its ordinal is 2 although its index in the form is 3.
    EXPECT_EQ(doc.GetChosenColumnOrdinal(204), 2) << "ids compare modulo 100";
    EXPECT_EQ(doc.GetChosenColumnOrdinal(3), -1);
    // This search returns the index in the form and also finds columns that are not chosen, unlike
    // the ordinal above.
    EXPECT_EQ(doc.FindColumnById(3), 2);
    EXPECT_EQ(doc.FindColumnById(9), -1);

    // The odd starting values prove that a call without ids leaves both results untouched.
    int first = 7;
    QList<int> found = {9};
    EXPECT_FALSE(AreColumnsAdjacent(doc, nullptr, first, found, {})) << "no ids";
    EXPECT_EQ(first, 7);
    EXPECT_EQ(found, QList<int>({9}));
    // The ids may be asked for in either order; the result lists them in column order, with the
    // ordinal of the leftmost.
    EXPECT_TRUE(AreColumnsAdjacent(doc, nullptr, first, found, {2, 1}));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(found, QList<int>({1, 2}));
    EXPECT_TRUE(AreColumnsAdjacent(doc, nullptr, first, found, {2, 4})) << "a hidden column breaks no run";
    // Columns 1 and 4 have the ordinals 0 and 2. Chosen column 2 stands between them, so they form
    // no run.
    EXPECT_FALSE(AreColumnsAdjacent(doc, nullptr, first, found, {1, 4}));
    // A single id that is not chosen still returns true. The caller has to look at first, where -1
    // says that the column has no position.
    EXPECT_TRUE(AreColumnsAdjacent(doc, &form, first, found, {3}));
    EXPECT_EQ(first, -1);

    doc.AddColumnHeads(form, {4, 3});
    ASSERT_EQ(form.m_topWords.size(), 1) << "a column not chosen gets no block";
    CFormTopWord expected;
    // The block of column 4 starts and ends at position 3, its ordinal 2 counted from 1, and
    // covers head rows 1 to 3 because nTopNum is 3.
    expected.Set(3, 1, 3, 3, QStringLiteral("电量"));
    EXPECT_TRUE(form.m_topWords[0].IsEqual(expected));
}

// Lengths count in GBK bytes, two for a Chinese character. Fifteen characters make 30 bytes and
// stay whole. One byte more cuts the name to 14 characters, 28 bytes, before the dots. With a
// leading x, 13 characters remain, 27 bytes, because a fourteenth would end at byte 29 and a
// character is not split.
TEST(CTqDoc, ShowsTheEntryNameCutToThirtyBytes)
{
    const QString fifteen = QStringLiteral("一二三四五六七八九十一二三四五");
    const struct
    {
        QString name;
        QString shown;
    } cases[] = {
        {fifteen, fifteen},
        {fifteen + QStringLiteral("x"), fifteen.left(14) + QStringLiteral("...")},
        {QStringLiteral("x") + fifteen, QStringLiteral("x") + fifteen.left(13) + QStringLiteral("...")},
    };
    for (const auto &c : cases) {
        CTqDoc doc;
        doc.m_entry.sName = c.name;
        // The text passed in must have no effect: the title comes from the name in m_entry.
        doc.SetTitle(QStringLiteral("ignored"));
        EXPECT_EQ(doc.title(), c.shown) << c.name.toStdString();
    }
}

// A document whose rows the test loads as LoadData would.
class RowsDoc : public CTqDoc
{
public:
    // The same flag string is given to each row. It holds one character per shown column, so its
    // length has to match m_nShownCount.
    void Load(const QList<QStringList> &rows, const QString &flags)
    {
        m_rows = rows;
        m_rowFlags = QStringList(rows.size(), flags);
    }
};

// A document of one shown column whose rows read "r0", "r1", ...
class RowsTest : public testing::Test
{
protected:
    void fill(int rows)
    {
        doc.m_nShownCount = 1;
        QList<QStringList> texts;
        for (int i = 0; i < rows; ++i)
            texts.append(QStringList{QStringLiteral("r%1").arg(i)});
        // Loaded rows carry flag 1 while blank rows are made with 0, which lets the tests tell a
        // moved row from an inserted one.
        doc.Load(texts, QStringLiteral("1"));
    }
    QStringList texts() const
    {
        QStringList out;
        for (const QStringList &row : doc.Rows())
            out.append(row.value(0, QStringLiteral("<none>")));
        return out;
    }
    // Splitting keeps empty parts, so extra spaces stand for blank rows: three spaces between r3
    // and r4 mean two blank rows between them.
    static QStringList expected(const QString &spaced) { return spaced.split(u' '); }

    RowsDoc doc;
};

TEST_F(RowsTest, ShiftingInsertsAndRemovesInsideAPageKeepingTheRowCount)
{
    fill(12);
    // Minus 2 puts two blank rows at index 4, right behind position 3, and takes r6 and r7 out at
    // the end of the page. From r8 on, rows keep their index, so the next page does not move.
    ASSERT_TRUE(doc.ShiftRows(10, 3, -2));
    EXPECT_EQ(texts(), expected(QStringLiteral("r0 r1 r2 r3   r4 r5 r8 r9 r10 r11")));
    // The flags have to move with their rows: index 4 is now a blank row, and index 6 holds r4
    // with the flag it was loaded with.
    EXPECT_EQ(doc.RowFlags()[4], QStringLiteral("0"));
    EXPECT_EQ(doc.RowFlags()[6], QStringLiteral("1"));

    fill(12);
    // Plus 2 works the other way round: r4 and r5 leave from behind position 3, and two blank rows
    // go in at index 10, which restores the count of 12.
    ASSERT_TRUE(doc.ShiftRows(10, 3, 2));
    EXPECT_EQ(texts(), expected(QStringLiteral("r0 r1 r2 r3 r6 r7 r8 r9 r10 r11  ")));
    EXPECT_EQ(doc.RowFlags().size(), 12);
}

TEST_F(RowsTest, ShiftingOutsideTheRowsChangesNothing)
{
    fill(6);
    const QStringList before = texts();
    EXPECT_FALSE(doc.ShiftRows(9, 1, -2)) << "end beyond the rows";
    EXPECT_FALSE(doc.ShiftRows(1, 1, -2)) << "removal before the first row";
    EXPECT_FALSE(doc.ShiftRows(5, 4, 2)) << "removal beyond the last row";
    // Two rows could be taken out here, but only four would then remain, and the blank rows cannot
    // go in at index 6. The call is refused as a whole, so the limits have to be checked before
    // the first row is removed.
    EXPECT_FALSE(doc.ShiftRows(6, 1, 2)) << "insertion beyond the rows";
    EXPECT_FALSE(doc.ShiftRows(5, -3, -1)) << "position before the first row";
    EXPECT_EQ(texts(), before);
    EXPECT_EQ(doc.RowFlags().size(), 6);
}

TEST_F(RowsTest, ResizingAlwaysKeepsOneRow)
{
    fill(3);
    // The calls build on each other: three rows become five, then four. The last call would go
    // below zero and leaves one blank row with flag 0, not the old first row.
    doc.ResizeRows(2);
    EXPECT_EQ(texts(), expected(QStringLiteral("r0 r1 r2  ")));
    doc.ResizeRows(-1);
    EXPECT_EQ(texts(), expected(QStringLiteral("r0 r1 r2 ")));
    doc.ResizeRows(-5);
    EXPECT_EQ(texts(), QStringList({QString()}));
    EXPECT_EQ(doc.RowFlags(), QStringList({QStringLiteral("0")}));
}

TEST(CTqDoc, BlankRowsHoldShownAndHiddenCells)
{
    CTqDoc doc;
    doc.m_nShownCount = 2;
    doc.m_nHiddenCount = 1;
    QStringList row;
    QString flags;
    // Hidden columns get a cell but no flag: two shown and one hidden column make three cells and
    // two flag characters. The returned 2 is the shown count.
    EXPECT_EQ(doc.MakeBlankRow(row, flags), 2);
    EXPECT_EQ(row, QStringList({QString(), QString(), QString()}));
    EXPECT_EQ(flags, QStringLiteral("00"));
}

// The stored number is multiplied by ten to the power of scale, rounded to more decimals and
// stripped of trailing zeros: 123456 with scale -4 and two decimals is 12.3456 and shows as 12.35.
// Grouping commas are read but not written. Zero and text that is no number show as empty, and so
// does -0.004, which rounds to zero and must not leave a lone minus sign.
TEST(CTqDoc, NumberColumnsShowScaledRoundedAndWithoutZeros)
{
    const struct
    {
        int scale, more;
        const char *stored, *shown;
    } cases[] = {
        {-4, 4, "123456", "12.3456"},
        {-4, 2, "123456", "12.35"},
        {0, 2, "0", ""},
        {0, 2, "abc", ""},
        {0, 2, "1,234.50", "1234.5"},
        {0, 2, "-0.004", ""},
        {2, 0, "12", "1200"},
        {0, 3, "-1234567.1", "-1234567.1"},
        {0, 2, " 7 ", "7"},
        {0, 2, "0.5", "0.5"},
        {0, 2, "0.50", "0.5"},
        {0, 2, "007", "7"},
        {0, 2, "5.", "5"},
        {0, 2, "-0", ""},
        {0, 2, "1.235", "1.24"},
        {0, 0, "2.5", "3"},
        {0, 2, "-12.3", "-12.3"},
    };
    for (const auto &c : cases) {
        RowsDoc doc;
        doc.m_nShownCount = 2;
        // The first shown cell belongs to column 1 and the second to column 0. The facts must be
        // looked up through this list; taken by cell position, they would treat the text 0012 as a
        // number.
        doc.m_shownColumns = {1, 0};
        CTqDoc::ColumnFacts number, text;
        number.valueType = QStringLiteral("NUMBER");
        number.scale = c.scale;
        number.maxDecimals = c.more;
        text.valueType = QStringLiteral("STRING");
        doc.m_columnFacts = {text, number};
        doc.Load({{QString::fromUtf8(c.stored), QStringLiteral("0012")}}, QStringLiteral("00"));
        doc.FormatNumberColumns();
        EXPECT_EQ(doc.Rows()[0][0], QString::fromUtf8(c.shown)) << c.stored << " S " << c.scale;
        EXPECT_EQ(doc.Rows()[0][1], QStringLiteral("0012")) << "text columns stay as they are";
    }
}

// Plain numbers are written in their display form without being read, as
// reading them and writing them again would: zeros dropped, a zero empty,
// long ones and those with more decimals than the column still read.
TEST(CTqDoc, PlainNumbersShowAsTheirNumberWouldBeWritten)
{
    const char *const texts[] = {"0",      "-0",       "0.00",          "-0.00",  "007",    "00.50",
                                 "100",    "120.300",  "-12.30",        "5.",     "0.05",   "-0.050",
                                 "1.230",  "0.000001", "-1000.0",       "1.2345", "000",    "12.3456789",
                                 "999999999999999",    "1234567890123.40",      "99999999999999.90",
                                 "1234567890123456.5"};
    // The decimals decide which texts can be taken as they are: 12.3456789 has seven decimals, so
    // it fits a column of nine but has to be rounded for six.
    for (const int decimals : {0, 2, 6, 9}) {
        RowsDoc doc;
        doc.m_nShownCount = 1;
        doc.m_shownColumns = {0};
        CTqDoc::ColumnFacts number;
        number.valueType = QStringLiteral("NUMBER");
        number.maxDecimals = decimals;
        doc.m_columnFacts = {number};
        QList<QStringList> rows;
        for (const char *text : texts)
            rows.append({QString::fromLatin1(text)});
        doc.Load(rows, QStringLiteral("0"));
        doc.FormatNumberColumns();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // The expected text comes from really reading and writing the number, so the two ways
            // are compared directly. FormatNumber groups digits with commas, which the grid does
            // not show, hence their removal. The local rows still hold the unformatted texts, as
            // the document formats its own copy.
            const QString written = FormatNumber(StrToDouble(rows[i][0]), 0, 0, decimals).remove(u',');
            EXPECT_EQ(doc.Rows()[i][0], written) << texts[i] << " at " << decimals;
        }
    }
}

// A document whose read-only state, modified answer and saving are set by
// the test.
class SavingDoc : public CTqDoc
{
public:
    bool IsReadOnly() const override { return readOnly; }
    // An empty prompt makes the document ask its standard question, while a text given here
    // replaces it.
    bool IsDataModified(QString &text) override
    {
        text = prompt;
        return modified;
    }
    // Records the saveAs argument of each call, so a test can check both how often saving ran and
    // in which way.
    bool SaveDocData(bool saveAs) override
    {
        saves.append(saveAs);
        return saveSucceeds;
    }

    bool readOnly = false;
    bool modified = true;
    QString prompt;
    bool saveSucceeds = true;
    QList<bool> saves;
};

TEST(CTqDoc, AsksBeforeClosingOnlyAWritableModifiedDocument)
{
    const QString standard = QStringLiteral("当前文档已发生了变化，存盘吗？");
    const struct
    {
        const char *what;
        bool readOnly, modified;
        QString prompt;
        int answer;
        bool saveSucceeds;
        bool mayClose;
        QString shown;
        int saves;
    } cases[] = {
        {"read-only", true, true, {}, IDYES, true, true, {}, 0},
        {"unmodified", false, false, {}, IDYES, true, true, {}, 0},
        {"yes saves", false, true, {}, IDYES, true, true, standard, 1},
        {"failed save keeps it open", false, true, {}, IDYES, false, false, standard, 1},
        {"no closes unsaved", false, true, QStringLiteral("线路已改，存盘吗？"), IDNO, true, true,
         QStringLiteral("线路已改，存盘吗？"), 0},
        {"cancel keeps it open", false, true, {}, IDCANCEL, true, false, standard, 0},
    };
    for (const auto &c : cases) {
        MessageRecorder messages;
        // An answer is queued even where no question is expected. Whether one was asked is seen
        // from the recorded texts, which must be empty for the read-only and the unmodified
        // document.
        messages.queueAnswer(c.answer);
        SavingDoc doc;
        doc.readOnly = c.readOnly;
        doc.modified = c.modified;
        doc.prompt = c.prompt;
        doc.saveSucceeds = c.saveSucceeds;
        EXPECT_EQ(doc.saveModified(), c.mayClose) << c.what;
        EXPECT_EQ(messages.texts(), c.shown.isEmpty() ? QStringList() : QStringList{c.shown}) << c.what;
        // The request list is empty when nothing was asked, so its first entry may be read only in
        // the cases with a question.
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(messages.requests()[0].buttons, MsgButtons::YesNoCancel) << c.what;
        }
        EXPECT_EQ(doc.saves.size(), c.saves) << c.what;
        // The document's own field must agree with the answer of the overridden IsReadOnly().
        EXPECT_EQ(doc.m_bReadOnly, c.readOnly) << c.what;
    }
}

// The plain CTqDoc counts as read-only and SavingDoc overrides that. A true result from
// updateCommand means that the document knows the command, not that the command is enabled.
TEST(CTqDoc, SavingIsOfferedOnlyForWritableDocuments)
{
    CTqDoc readOnly;
    SavingDoc writable;
    for (const int id : {Cmd::FileSave, Cmd::FileSaveAs}) {
        // The same state goes to both documents, so the writable one has to switch the command on
        // again after the read-only one has switched it off.
        CommandState state(id);
        ASSERT_TRUE(readOnly.updateCommand(state));
        EXPECT_FALSE(state.enabled) << id;
        ASSERT_TRUE(writable.updateCommand(state));
        EXPECT_TRUE(state.enabled) << id;
    }
    ASSERT_TRUE(writable.executeCommand(Cmd::FileSaveAs));
    writable.saveSucceeds = false;
    EXPECT_FALSE(writable.DoFileSave());
    // Save As reaches SaveDocData with true and plain saving with false, in the order of the two
    // calls above.
    EXPECT_EQ(writable.saves, QList<bool>({true, false}));

    CommandState properties(Cmd::DocProperties);
    ASSERT_TRUE(readOnly.updateCommand(properties));
    EXPECT_FALSE(properties.enabled) << "a form without head rows has no properties";
    readOnly.m_form.nTopNum = 1;
    ASSERT_TRUE(readOnly.updateCommand(properties));
    EXPECT_TRUE(properties.enabled);
    EXPECT_FALSE(readOnly.onOpenDocument(QStringLiteral("/tmp/x.TXT")));
}

} // namespace
