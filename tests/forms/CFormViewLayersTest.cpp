// The second and third form-view layers: one value pasted into a block or
// down a column, blank rows, Enter as the down arrow, the lines of a
// column-head block, overlay printing, odd and even pages, page-number
// notes, the notes drawn, and the editing keys.
#include "FormGridFixture.h"
#include "PrintTestSupport.h"

#include "MessageRecorder.h"
#include "res/CommandIds.h"
#include "ui/PrintPainter.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>

namespace {

// The area name of the body cells. Cell positions are counted within an area, so the same row and
// column under "HEAD" is another cell.
const QString kLayerBody = QStringLiteral("TEXT");

class FormViewLayers : public FormGridFixture
{
protected:
    void SetRow(int row, const QStringList &texts) { doc->SetRowTexts(row, texts); }
    bool Run(int command) { return view->executeCommand(command); }
    // Reads the document's rows, not what the view has drawn, so it shows what an edit or an undo
    // really stored.
    QStringList Column(int col) const
    {
        QStringList texts;
        for (int row = 0; row < doc->Rows().size(); ++row)
            texts << Text(row, col);
        return texts;
    }
    // A failing ASSERT returns from this helper alone; the test is marked as failed but runs on.
    void PutOnClipboard(const QString &text) { ASSERT_TRUE(CopyTextToClipboard(text, CF_TEXT, nullptr)); }
    // Adds a note to the document's form and lays the view out again.
    void AddNote(bool tail, int row, int percent, bool use, const char *name, const char *words)
    {
        CFormHeadNote note;
        note.Set(tail, row, percent, use, false, u8(name), u8(words));
        doc->m_form.m_headNotes.append(note);
        view->onUpdate(nullptr, CTqDoc::HintFormChanged);
    }
};

TEST_F(FormViewLayers, OneValueGoesIntoEveryCellOfTheBlockThatTakesIt)
{
    // Four rows in edit mode, with names in column 0 and blanks in column 1. The block covers rows
    // 1 and 2 of columns 1 and 2, so rows 0 and 3 must stay blank.
    Open(4, true);
    PutOnClipboard(QStringLiteral("7"));
    Select(1, 1, 2, 2);
    ASSERT_TRUE(Run(Cmd::PasteIntoCells));
    EXPECT_EQ(Column(1), (QStringList{"", "7", "7", ""}));
    EXPECT_EQ(Column(2), (QStringList{"", "7", "7", ""}));
    EXPECT_EQ(Column(0).value(1), u8("名称1")) << "outside the block";
    // Four cells were written, and a single undo has to blank them again.
    doc->undoStack()->undo();
    EXPECT_EQ(Column(1), (QStringList{"", "", "", ""})) << "one undo step";

    // A clip must be one cell and fit the columns. For a refused one the test ignores what the
    // command returns and checks that column 1 is still blank.
    const struct
    {
        const char *what;
        QString clip;
    } refused[] = {{"a text the number columns refuse", QStringLiteral("abc")},
                   {"more than one cell", QStringLiteral("1\t2")},
                   {"two rows", QStringLiteral("1\n2\n")}};
    for (const auto &c : refused) {
        PutOnClipboard(c.clip);
        Select(1, 1, 2, 2);
        Run(Cmd::PasteIntoCells);
        EXPECT_EQ(Column(1), (QStringList{"", "", "", ""})) << c.what;
    }

    PutOnClipboard(QStringLiteral("7"));
    Go(0, 0, QStringLiteral("HEAD"));
    // The final false moves the current cell to the body and leaves the anchor where Go put it, in
    // the page head. A block cannot span two areas, so there is nothing to paste into.
    ASSERT_EQ(view->SetCurrentCell(1, 1, 0, kLayerBody, 0, 0, false), 1);
    CommandState state(Cmd::PasteIntoCells);
    view->updateCommand(state);
    EXPECT_FALSE(state.enabled) << "anchor in the page head, current cell in the body";
    // Called directly, past the disabled command, the method has to refuse by itself.
    view->PasteIntoCells();
    EXPECT_EQ(Column(1), (QStringList{"", "", "", ""}));
}

TEST_F(FormViewLayers, AValuePastedDownAColumnLeavesBlankRowsAlone)
{
    Open(5, true);
    // Row 1 supplies the value and row 3 is blank in all four columns. Rows 0, 2 and 4 have a
    // name, so they count as filled although their column 1 is blank.
    SetRow(1, {u8("名称1"), "5", "", ""});
    SetRow(3, {"", "", "", ""});
    // Nothing is put on the clipboard here: the 5 comes from the current cell. It also goes into
    // row 0 above it, so the column is filled from its top and not from the current row down.
    Go(1, 1);
    ASSERT_TRUE(Run(Cmd::PasteDownColumn));
    EXPECT_EQ(Column(1), (QStringList{"5", "5", "5", "", "5"}));
}

TEST_F(FormViewLayers, BlankRowsGoInAtOrAfterTheCurrentRow)
{
    Open(3, true);
    // Inserting at row 1 pushes the old row 1 down and leaves the current cell on the new blank
    // row. Inserting after it puts the next blank in row 2 and moves the current cell there. The
    // column stays 2 both times.
    Go(1, 2);
    ASSERT_TRUE(Run(Cmd::InsertRowAtCurrent));
    EXPECT_EQ(Column(0), (QStringList{u8("名称0"), "", u8("名称1"), u8("名称2")}));
    EXPECT_EQ(Current(), (Cell{1, 2, kLayerBody}));
    ASSERT_TRUE(Run(Cmd::InsertRowAfterCurrent));
    EXPECT_EQ(Column(0), (QStringList{u8("名称0"), "", "", u8("名称1"), u8("名称2")}));
    EXPECT_EQ(Current(), (Cell{2, 2, kLayerBody})) << "the current row goes down with it";
    // Row 4 is the last of five, so there is no row to insert before; the new one becomes row 5.
    Go(4, 0);
    ASSERT_TRUE(Run(Cmd::InsertRowAfterCurrent));
    EXPECT_EQ(Column(0).size(), 6);
    EXPECT_EQ(Column(0).last(), "") << "after the last row: at the end";
    EXPECT_EQ(Current(), (Cell{5, 0, kLayerBody}));
    EXPECT_EQ(view->RowCount(), 6);
    doc->undoStack()->undo();
    EXPECT_EQ(doc->Rows().size(), 5) << "one undo step a row";
}

TEST_F(FormViewLayers, EnterMovesDownOnlyWhenTheViewSaysSo)
{
    Open(3, true);
    Go(0, 1);
    Key(Qt::Key_Return);
    EXPECT_EQ(Current(), (Cell{0, 2, kLayerBody})) << "Enter goes on to the next cell";
    // With the flag set, the same key goes from row 0 to row 1 and keeps column 2, where before it
    // went from column 1 to column 2 in the same row.
    view->m_bEnterMovesDown = true;
    Key(Qt::Key_Return);
    EXPECT_EQ(Current(), (Cell{1, 2, kLayerBody}));
}

TEST_F(FormViewLayers, ABackslashStartsALineOfABlockAndTwoStandForOne)
{
    Open(1, false);
    RecordingDevice page;
    QPainter painter(&page);
    PrintPainter dc(&painter);
    // In the source a backslash is written twice, so this text holds one and breaks into two
    // lines. The next text holds two in a row, which stand for one drawn backslash and no break.
    // Its rectangle starts at 300, below the first one, so the two blocks do not mix.
    view->DrawBlockText(&dc, QRect(0, 0, 400, 200), u8("用电\\情况"), QStringLiteral("MID"), 20);
    view->DrawBlockText(&dc, QRect(0, 300, 400, 100), QStringLiteral("a\\\\b"), QStringLiteral("LEFT"), 20);
    painter.end();
    const RecordingDevice::Text *upper = page.find(u8("用电"));
    const RecordingDevice::Text *lower = page.find(u8("情况"));
    ASSERT_TRUE(upper && lower);
    EXPECT_GT(lower->baseline.y(), upper->baseline.y() + 20);
    EXPECT_TRUE(page.find(QStringLiteral("a\\b"))) << "one line with one backslash";
}

// A number wider than its cell shows as asterisks inside the cell's text
// area, never cut to another figure; a text too wide is clipped as ever.
// The wide first column leaves the others no spare width on screen.
TEST_F(FormViewLayers, ANumberTooWideForItsCellShowsAsAsterisks)
{
    Open(2, false,
         {{"名称", "MDBSTRING", "LEFT", 100, 0}, {"数量", "NUMBER", "RIGHT", 3, 0}, {"代码", "MDBSTRING", "RIGHT", 3, 0},
          {"金额", "NUMBER", "RIGHT", 8, 2}});
    // 123456 does not fit the number column of width 3, while 0101001 in a text column of the same
    // width is drawn in full. 100.1 is drawn as stored, not filled up to the two decimals of its
    // column.
    SetRow(0, {u8("名称"), QStringLiteral("123456"), QStringLiteral("0101001"), QStringLiteral("100.1")});
    SetRow(1, {u8("名称"), QStringLiteral("7"), QStringLiteral("01"), QStringLiteral("-2")});
    const struct
    {
        int row, col;
        const char *shown;
    } cases[] = {{0, 1, "***"}, {0, 2, "0101001"}, {0, 3, "100.1"}, {1, 1, "7"}, {1, 2, "01"}, {1, 3, "-2"}};
    for (const auto &c : cases) {
        // A new device for each cell, so texts() holds that one cell's text and nothing of the
        // cell before.
        RecordingDevice page;
        QPainter painter(&page);
        PrintPainter dc(&painter);
        dc.SetPrinting(false);
        view->DrawAreaCell(&dc, c.row, c.col, kLayerBody);
        painter.end();
        ASSERT_EQ(page.texts().size(), 1) << c.row << "," << c.col;
        const RecordingDevice::Text &drawn = page.texts().first();
        // "***" in the table means asterisks of some number. How many fit depends on the font, so
        // the check compares the text with a run of asterisks of its own length.
        if (QByteArray(c.shown).startsWith('*')) {
            EXPECT_FALSE(drawn.text.isEmpty());
            EXPECT_EQ(drawn.text, QString(drawn.text.size(), u'*')) << drawn.text.toStdString();
        } else {
            EXPECT_EQ(drawn.text, QLatin1String(c.shown)) << c.row << "," << c.col;
        }
        // Column 2 holds text, which may run past its cell and be clipped, so the bounds below do
        // not apply to it.
        if (c.col == 2)
            continue;
        // A number drawn stays within the text area: nothing of it is cut
        // (the painter measures in whole pixels).
        const QRect cell = view->GetCellRect(c.row, c.col, kLayerBody, &dc);
        const int inset = view->GetAreaInset(kLayerBody, false);
        // Measured with the font that was drawn and on the same device, since metrics of another
        // resolution would not match the recorded baseline. Half the inset is kept free on either
        // side; the extra 1 on the right allows for rounding to whole pixels.
        const qreal width = QFontMetricsF(drawn.font, &page).horizontalAdvance(drawn.text);
        EXPECT_GE(drawn.baseline.x(), cell.left() + inset / 2) << drawn.text.toStdString();
        EXPECT_LE(drawn.baseline.x() + width, cell.left() + cell.width() - inset / 2 + 1) << drawn.text.toStdString();
    }
}

// An overlay print carries the cells, the notes marked for it and the
// overlay page number; no grid, title, column heads or plain page number.
TEST_F(FormViewLayers, AnOverlayPrintLeavesToThePaperWhatItHas)
{
    MessageRecorder messages;
    Open(30, false);
    AddNote(false, 1, 70, false, "附注", "不套打");
    AddNote(true, 0, 90, true, "套打页码", "#pp/#pt");
    // The block begins at row 2, yet row 0's name is expected on the page: a selected block does
    // not narrow an overlay print.
    Select(2, 0, 5, 3);
    ScopedPdfOutput pdf;
    view->OnOverlayPrint();
    ASSERT_TRUE(pdf.exists()) << messages.texts().join(u'\n').toStdString();
    // The overlay state lasts for the one print. Left on, it would strip the title and heads from
    // the plain print further down.
    EXPECT_FALSE(view->IsOverlay());
    if (!HasPopplerTools())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString overlay = PdfText(pdf.file(), 1, 1);
    SavePagePng(pdf.file(), QStringLiteral("FormOverlayPrint"));
    EXPECT_TRUE(overlay.contains(u8("名称0")));
    EXPECT_TRUE(overlay.contains(u8("单位：元"))) << "a note marked for overlay printing";
    for (const char *absent : {"测试报表", "项目", "数量", "不套打", "第"})
        EXPECT_FALSE(overlay.contains(u8(absent))) << absent;
    // #pp is replaced by the page and #pt by the number of pages. The total depends on how many
    // rows fit the paper, so only "1/" is looked for.
    EXPECT_TRUE(overlay.contains(QStringLiteral("1/"))) << "the overlay page number";

    view->OnFilePrint(Cmd::FilePrint);
    const QString plain = PdfText(pdf.file(), 1, 1);
    for (const char *present : {"测试报表", "项目", "数量", "不套打"})
        EXPECT_TRUE(plain.contains(u8(present))) << present;
    EXPECT_FALSE(plain.contains(QStringLiteral("1/")));
}

// Cells are written opaque and a printed line is several dots wide: plain
// paper is ruled over every body row and column of a page full of data;
// overlay paper has its own ruling.
TEST_F(FormViewLayers, PlainPaperIsRuledOverTheDataAndOverlayPaperNot)
{
    MessageRecorder messages;
    // Enough rows for page 2 to be full of data: with 40 rows to a page, for example, rows 40 to
    // 79 are on it and 80 is below 300. The ASSERT further down checks this for the real page
    // size.
    const int rows = 300;
    Open(rows, false);
    // Each of the four columns gets a text, so that there is an opaque cell beside every line to
    // be found. With blank cells, lines painted over by the data could go unnoticed.
    for (int r = 0; r < rows; ++r)
        SetRow(r, {u8("名称%1").arg(r), QString::number(r), QStringLiteral("12.5"), u8("备注")});
    ScopedPdfOutput pdf;
    view->OnFilePrint(Cmd::FilePrintDirect);
    ASSERT_TRUE(pdf.exists()) << messages.texts().join(u'\n').toStdString();
    if (!HasPopplerTools())
        GTEST_SKIP() << "pdftoppm is not installed";
    const int pageRows = view->GetRowsPerPage(true);
    ASSERT_LT(2 * pageRows, rows) << "page 2 holds data rows only";
    const PageRules plain = CountRules(PdfPageImage(pdf.file(), 2));
    // n rows are bounded by n + 1 lines, and columns likewise. More lines are allowed, as the page
    // may carry rules outside the body.
    EXPECT_GE(plain.across, pageRows + 1) << "a line above every body row and one below the last";
    EXPECT_GE(plain.down, view->ColumnCount() + 1) << "a line left of every column and one right of the last";

    // The second print goes to the same file, so the plain page has to be counted before this
    // call.
    view->OnOverlayPrint();
    const PageRules overlay = CountRules(PdfPageImage(pdf.file(), 2));
    EXPECT_EQ(overlay.across, 0);
    EXPECT_EQ(overlay.down, 0);
}

TEST_F(FormViewLayers, OddOrEvenPagesOfTheRangeChosen)
{
    // ParityPage maps the running count to the page to print, and 0 ends the job. For odd pages of
    // 2 to 7 the counts 2, 3, 4 give pages 3, 5, 7 and count 5 gives 0. A range given backwards
    // runs down: for 7 to 2 the counts 7, 6, 5 give 7, 5, 3.
    const struct
    {
        int mode, from, to;
        QList<int> pages;
    } cases[] = {
        {CThirdView::OddPages, 2, 7, {3, 5, 7}}, {CThirdView::EvenPages, 2, 7, {2, 4, 6}},
        {CThirdView::OddPages, 2, 2, {}},        {CThirdView::OddPages, 1, 5, {1, 3, 5}},
        {CThirdView::EvenPages, 1, 1, {}},       {CThirdView::OddPages, 7, 2, {7, 5, 3}},
        {CThirdView::EvenPages, 1, 4, {2, 4}},
    };
    for (const auto &c : cases) {
        CPrintInfo info;
        info.m_nMaxPage = 9;
        info.m_nFromPage = c.from;
        info.m_nToPage = c.to;
        const int step = c.to < c.from ? -1 : 1;
        QList<int> pages;
        // The loop stands in for the print loop. It has no condition in its head because the last
        // count must still be asked for its page; in a range of one page that is the first count
        // as well.
        for (int current = c.from;; current += step) {
            const int page = CThirdView::ParityPage(c.mode, info, current);
            if (page == 0)
                break;
            pages << page;
            if (current == c.to)
                break;
        }
        EXPECT_EQ(pages, c.pages) << c.mode << ": " << c.from << " to " << c.to;
    }

    Open(3, false);
    // The menu is built anew at each call, so its check marks come from the view's present mode.
    // The first two items are the odd and the even entry, and the result has one character for
    // each: "10" for odd, "02" for even.
    const auto marks = [this] {
        std::unique_ptr<QMenu> menu(view->BuildContextMenu());
        const QList<QAction *> items = menu->actions();
        return QString(items[0]->isChecked() ? u'1' : u'0') + (items[1]->isChecked() ? u'2' : u'0');
    };
    Run(Cmd::PrintOddPages);
    EXPECT_EQ(view->PageParityMode(), CThirdView::OddPages);
    EXPECT_EQ(marks(), QStringLiteral("10"));
    Run(Cmd::PrintOddPages);
    EXPECT_EQ(view->PageParityMode(), CThirdView::AllPages) << "chosen again: every page";
    EXPECT_EQ(marks(), QStringLiteral("00"));
    // Odd is switched on again so that the even command meets an active mode: it replaces odd
    // rather than returning to all pages.
    Run(Cmd::PrintOddPages);
    Run(Cmd::PrintEvenPages);
    EXPECT_EQ(view->PageParityMode(), CThirdView::EvenPages);
    EXPECT_EQ(marks(), QStringLiteral("02"));
}

TEST_F(FormViewLayers, PageNumbersArePrintedIntoTheirOwnNotesOnly)
{
    Open(1, false);
    const int rows = view->GetRowsPerPage(true);
    ASSERT_GT(rows, 0);
    // Two full pages and one row more make three pages. Just the view's row count is raised; the
    // document keeps its single row, as no cell is drawn here.
    view->SetRowCount(2 * rows + 1);
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    PrintPainter paper(&painter);
    paper.SetPrinting(true);
    // The page number is worked out from the viewport origin: moved up by one page of rows, the
    // painter stands on page 2 of 3.
    paper.SetViewportOrg(QPoint(0, -rows));
    PrintPainter screen(&painter);
    screen.SetPrinting(false);
    // The note's name decides. The plain number stays empty on overlay paper and on screen, and
    // the overlay number stays empty on plain paper. Without a pattern the first gives "第 2 页" and
    // the second a bare "2". A note with another name keeps its words.
    const struct
    {
        const char *name;
        const char *pattern;
        bool overlay;
        PrintPainter *dc;
        const char *shown;
    } cases[] = {
        {"页码", "", false, &paper, "第 2 页"},       {"页码", "", true, &paper, ""},
        {"页码", "", false, &screen, ""},             {"页码", "第#pp页共#pt页", false, &paper, "第2页共3页"},
        {"套打页码", "#pp/#pt", true, &paper, "2/3"}, {"套打页码", "#pp/#pt", false, &paper, ""},
        {"套打页码", "", true, &paper, "2"},          {"附注", "不是页码", false, &paper, "不是页码"},
    };
    for (const auto &c : cases) {
        CFormHeadNote note;
        // ExpandSystemNote overwrites sWords of the note it is given, so a used note has lost its
        // pattern and each case needs a new one.
        note.Set(false, 0, 10, true, false, u8(c.name), u8(c.pattern));
        view->SetOverlay(c.overlay);
        view->ExpandSystemNote(c.dc, note);
        EXPECT_EQ(note.sWords, u8(c.shown)) << c.name << " " << c.pattern << (c.overlay ? " overlay" : "");
    }
}

// Notes that are cells are drawn as cells; overlay printing leaves out the
// notes not marked for it.
TEST_F(FormViewLayers, TheNotesDrawnAreNeitherCellsNorUnmarkedOnOverlayPaper)
{
    Open(3, false);
    AddNote(false, 1, 40, false, "附注", "不套打");
    AddNote(false, 1, 60, true, "单位", "单位名");
    doc->m_form.m_headNotes.last().bIsSystem = true;
    // AddNote updated the view before bIsSystem was set, so the view has to be told once more for
    // the note to count as a cell.
    view->onUpdate(nullptr, CTqDoc::HintFormChanged);
    // Draws the notes as on paper and returns their texts. The overlay state is set for the
    // drawing and switched off after it, so the calls can come in any order.
    const auto drawn = [this](bool overlay) {
        RecordingDevice page;
        QPainter painter(&page);
        PrintPainter dc(&painter);
        dc.SetPrinting(true);
        view->SetOverlay(overlay);
        view->DrawNotes(&dc);
        view->SetOverlay(false);
        QStringList texts;
        for (const RecordingDevice::Text &text : page.texts())
            texts << text.text;
        return texts;
    };
    EXPECT_TRUE(drawn(false).contains(u8("不套打")));
    EXPECT_FALSE(drawn(true).contains(u8("不套打")));
    EXPECT_TRUE(drawn(true).contains(u8("单位：元")));
    // This note is marked for overlay printing, so its mark is not what keeps it out: being a cell
    // does, on plain paper too.
    EXPECT_FALSE(drawn(false).contains(u8("单位名"))) << "a note that is a cell";
}

TEST_F(FormViewLayers, EditingKeysRunTheViewsCommandsInEditModeOnly)
{
    Open(3, false);
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(view->HasBlock()) << "a read-only form takes no editing keys";
    // Called by hand to let go of the read-only form before another is opened. The framework calls
    // TearDown again at the end, for the second form.
    TearDown();

    Open(3, true);
    Key(Qt::Key_A, Qt::ControlModifier);
    // The rectangle counts columns across and rows down: 4 columns wide, 3 rows high.
    EXPECT_EQ(view->SelectionBlock(), QRect(0, 0, 4, 3)) << "Ctrl+A selects the body";
    Key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(Column(0), QStringList{""}) << "Shift+Delete cuts the whole rows, one blank row stays";
    // Cells of a cut row are separated by tabs, so the first name is followed by one.
    EXPECT_TRUE(Clipboard().startsWith(u8("名称0\t")));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Column(0), (QStringList{u8("名称0"), u8("名称1"), u8("名称2")})) << "Ctrl+Z";
    // The caret stands before the first character of the cell, so Delete turns 名称1 into 称1.
    Go(1, 0);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Text(1, 0), u8("称1")) << "Delete takes the character after the caret";
}

} // namespace
