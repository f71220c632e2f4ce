// The form view's geometry on screen: the fixed height of a page, the rows
// that fit, the areas that stay while the body scrolls, the columns across
// the client and the free cells of head and foot, the scroll range, and the
// grid lines a page draws.
#include "PrintTestSupport.h"
#include "forms/view/CTqFormView.h"

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include "ui/PrintPainter.h"

#include <gtest/gtest.h>

namespace {

using FormArea::Foot;
using FormArea::FormFoot;
using FormArea::FormHead;
using FormArea::Head;
using FormArea::Text;
using FormArea::Topic;

// The order of the fields matters, since the tests fill them by position: {200, 2, 1, 1, 1} is 200
// body rows, two column-head rows, one totals row, one head row and one foot row.
struct AreaRows
{
    int rows, formHead, formFoot, head, foot;
};

// A bare form view laid out by the test.
class LaidOutView : public CTqFormView
{
public:
    explicit LaidOutView(AreaRows rows, QList<int> widths = {10, 6, 12})
        : CTqFormView(nullptr), m_rows(rows), m_widths(std::move(widths))
    {
    }
    void BuildForm() override
    {
        SetScreenMargins(QMargins(10, 10, 10, 20));
        SetAreaCounts(m_rows.rows, m_rows.formHead, m_rows.formFoot, m_rows.head, m_rows.foot);
        SetColumnWidths(m_widths);
        // The two positions are the ends of the range from 0 to 1000 across the page, so the
        // column test can check both margins with them. The second number is the cell's width in
        // characters.
        for (int r = 0; r < m_rows.head; ++r)
            SetAreaCells(Head, r, {{0, 4}, {1000, 2}});
        for (int r = 0; r < m_rows.foot; ++r)
            SetAreaCells(Foot, r, {{500, 6}});
    }

private:
    AreaRows m_rows;
    QList<int> m_widths;
};

// Sizes the view before onInitialUpdate, so that the first layout already runs on the final
// client. The caller owns the view, and it has no parent.
std::unique_ptr<LaidOutView> layOut(AreaRows rows, QSize size = {800, 600}, QList<int> widths = {10, 6, 12})
{
    auto view = std::make_unique<LaidOutView>(rows, std::move(widths));
    view->resize(size);
    view->onInitialUpdate();
    return view;
}

// The default page fonts: title 29, head, body and tail 14 pixels high;
// the row spacing 25 x 0.2 = 5 pixels; margins 10, 10, 10, 20.
TEST(CTqFormViewLayout, TheFixedHeightHoldsEveryAreaButTheBody)
{
    const struct
    {
        const char *what;
        AreaRows rows;
        // The expected height is written out as a sum: the margins 10 + 20, the title's 29 with
        // two spacings, then 14 and one spacing for every other row. That gives 69 for the title
        // alone and 30 + 29 + 14 + 28 + 42 + 40 = 183 for the second case.
        int fixed;
    } cases[] = {
        {"title only", {10, 0, 0, 0, 0}, 10 + 20 + 29 + 2 * 5},
        {"two column-head rows, a totals row, a head row, two foot rows", {10, 2, 1, 1, 2},
         30 + 29 + 14 + 2 * 14 + 3 * 14 + 5 * (2 + 1 + 2 + 1 + 2)},
    };
    for (const auto &c : cases) {
        auto view = layOut(c.rows);
        EXPECT_EQ(view->GetFixedHeight(false), c.fixed) << c.what;
        const int height = view->GetLayoutSize(false).height();
        // A body row takes 14 + 5 = 19 pixels and a row that fits in part is not counted: with a
        // fixed height of 69, a layout 600 high would hold 531 / 19 = 27 rows.
        EXPECT_EQ(view->GetRowsPerPage(false), (height - c.fixed) / 19) << c.what;
    }
}

TEST(CTqFormViewLayout, WhileTheBodyScrollsTheOtherAreasStayInPlace)
{
    auto view = layOut({200, 2, 1, 1, 1});
    const int rows = view->GetRowsPerPage(false);
    ASSERT_GT(rows, 3);
    // GetRowTop answers in scrolled coordinates, in which the scroll position counts one unit per
    // row. Taking ScrollRow off gives the y on the client, so an area that stays in place has a
    // GetRowTop that grows by 37 when the view scrolls to row 37.
    const auto onClient = [&view](int row, const QString &area) {
        return view->GetRowTop(row, nullptr, area) - view->ScrollRow();
    };
    const int bodyTop = onClient(0, Text);
    const QList<int> fixed = {onClient(0, Topic), onClient(0, Head), onClient(1, FormHead), onClient(0, FormFoot),
                              onClient(0, Foot)};
    view->ScrollToRow(37);
    EXPECT_EQ(view->ScrollRow(), 37);
    EXPECT_EQ(onClient(37, Text), bodyTop) << "row 37 at the top of the body";
    EXPECT_EQ(onClient(38, Text), bodyTop + 19);
    EXPECT_EQ((QList<int>{onClient(0, Topic), onClient(0, Head), onClient(1, FormHead), onClient(0, FormFoot),
                          onClient(0, Foot)}),
              fixed);

    // A target past the end is cut back to the last full page: if 20 rows fitted, the scroll
    // position would stop at 180.
    view->ScrollToRow(100000);
    EXPECT_EQ(view->ScrollRow(), 200 - rows) << "the last page is full";
    EXPECT_TRUE(view->VerticalBar()->isVisibleTo(view.get()));
    auto few = layOut({5, 1, 0, 0, 0});
    EXPECT_FALSE(few->VerticalBar()->isVisibleTo(few.get())) << "all rows fit";
    few->ScrollToRow(3);
    EXPECT_EQ(few->ScrollRow(), 0);
}

TEST(CTqFormViewLayout, ColumnsShareTheSpareWidthAndHeadCellsSpanTheMargins)
{
    auto view = layOut({10, 1, 0, 1, 1});
    // The expected right edge leaves room for the vertical bar, although ten rows of 19 pixels fit
    // the client without scrolling.
    const int bar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view.get());
    const int d = view->GetCharWidth(Text, false);
    ASSERT_GT(d, 0);
    EXPECT_EQ(view->GetColumnLeft(0, false, Text, 0, false), 10 + d);
    EXPECT_EQ(view->GetColumnLeft(3, false, Text, 0, false), 800 - bar - 10) << "the table fills the client";
    // A column takes its characters and one more, so 10, 6 and 12 become 11, 7 and 13. What is
    // left between the margins, after one character before the first column, is split in three.
    // With d = 7 and a bar of 16 the share is (800 - 16 - 10 - 10 - 7 - 217) / 3 = 180, and column
    // 1 starts at 10 + 7 + 77 + 180 = 274.
    const int share = (800 - bar - 10 - 10 - d - d * (11 + 7 + 13)) / 3;
    EXPECT_EQ(view->GetColumnLeft(1, false, Text, 0, false), 10 + d + d * 11 + share);
    EXPECT_FALSE(view->HorizontalBar()->isVisibleTo(view.get()));

    const int width = view->GetLayoutSize(false).width();
    EXPECT_EQ(view->GetColumnLeft(0, false, Head, 0, true), 10) << "position 0: the left margin";
    EXPECT_EQ(view->GetColumnLeft(1, false, Head, 0, true), width - 10) << "position 1000: the right end";
    // A head cell is as wide as its characters, without the extra one that a body column gets.
    EXPECT_EQ(view->GetCellWidth(0, false, Head, 0), 4 * view->GetCharWidth(Head, false));

    // The widths 20, 30 and 40 need 93 characters with their extra ones, more than 300 pixels
    // hold, so nothing is shared out and the view must scroll sideways.
    auto narrow = layOut({10, 1, 0, 0, 0}, {300, 400}, {20, 30, 40});
    const int dn = narrow->GetCharWidth(Text, false);
    EXPECT_EQ(narrow->GetColumnLeft(2, false, Text, 0, false) - narrow->GetColumnLeft(1, false, Text, 0, false),
              dn * 31)
        << "no spare width: a column is its characters and one";
    EXPECT_TRUE(narrow->HorizontalBar()->isVisibleTo(narrow.get()));
    EXPECT_GT(narrow->HorizontalBar()->maximum(), 0);
}

TEST(CTqFormViewLayout, AFormWithFewRowsStillDrawsAFullPageOfLines)
{
    auto view = layOut({3, 1, 0, 0, 0});
    const int rows = view->GetRowsPerPage(false);
    // The device has the size of the view, and printing is switched off below, so the lines
    // recorded are those of the screen layout.
    RecordingDevice page(96, QSize(800, 600));
    QPainter painter(&page);
    PrintPainter dc(&painter);
    dc.SetPrinting(false);
    view->DrawGridLines(&dc);
    painter.end();
    const int left = view->GetColumnLineX(0, false, Text, 0);
    const int right = view->GetColumnLineX(3, false, Text, 0);
    int across = 0;
    for (const QLineF &line : page.lines()) {
        // Counts the horizontal lines that run exactly from the first column border to the last.
        // Vertical lines and shorter ones do not count, so the total depends on the page's rows
        // and not on the form's three.
        if (line.y1() == line.y2() && int(line.x1()) == left && int(line.x2()) == right)
            ++across;
    }
    EXPECT_EQ(across, rows + 1 + 1) << "R + 1 body lines and the line above the foot";
}

TEST(CTqFormViewLayout, AClientTooSmallForScrollBarsShowsNothingAndTakesNoKeys)
{
    auto view = layOut({10, 1, 0, 0, 0}, {10, 10});
    EXPECT_EQ(view->GetRowsPerPage(false), 0);
    EXPECT_EQ(view->GetColumnLeft(2, false, Text, 0, false), 0);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the current row can be checked at once. The
    // form has ten rows, yet the key must not move to row 1 while no row is shown.
    QApplication::sendEvent(view.get(), &down);
    EXPECT_EQ(view->CurrentCell().row, 0);
}

TEST(CTqFormViewLayout, ABaseViewShowsItsSampleLayout)
{
    CTqFormView view(nullptr);
    view.resize(900, 500);
    view.onInitialUpdate();
    EXPECT_EQ(view.ColumnWidths(), (QList<int>{20, 10, 6, 12, 18}));
    EXPECT_EQ(view.RowCount(), 10);
    EXPECT_EQ(view.GetCellCount(0, Head), 5);
    EXPECT_EQ(view.GetCellCount(0, Foot), 2);
    QString text;
    // A caller may pass null for the results it does not want; here it asks for the text alone.
    view.GetCell(0, 0, Text, &text, nullptr, nullptr, nullptr);
    EXPECT_EQ(text, QStringLiteral("派生类无值提供"));
    view.SetColumnWidths({});
    EXPECT_EQ(view.ColumnCount(), 5) << "no widths change nothing";
    view.SetAreaCells(Head, 3, {{1, 1}});
    EXPECT_EQ(view.GetCellCount(3, Head), 0) << "a row outside the head";
}

} // namespace
