// The totals row of the fourth form-view layer: which columns are summed
// and shown, the computed columns computed on the totals, the caption and
// its spacing, and on paper the running total or the page's own sum.
#include "FormGridFixture.h"
#include "PrintTestSupport.h"

#include "MessageRecorder.h"
#include "ui/PrintPainter.h"

#include <QPainter>
#include <QRegularExpression>

namespace {

// A view with one totals row, and on paper the rows per page a test sets.
class TotalsView : public CForthView
{
public:
    using CForthView::CForthView;
    void BuildForm() override
    {
        SetFormFootRowCount(1);
        CForthView::BuildForm();
    }
    int GetRowsPerPage(bool bPrinting) const override
    {
        return bPrinting && pageRows > 0 ? pageRows : CForthView::GetRowsPerPage(bPrinting);
    }
    int pageRows = 0;
};

// An item, two summed numbers, a text marked for summing, and a price
// computed from the two numbers.
QList<GridColumnSpec> TotalsColumns(int itemWidth = 10, const char *priceFormula = "#c3/#c2")
{
    return {{"项目", "MDBSTRING", "LEFT", itemWidth, 0, 0, 0, ""},
            {"数量", "NUMBER", "RIGHT", 8, 0, 1, 0, ""},
            {"金额", "NUMBER", "RIGHT", 12, 0, 1, 0, ""},
            {"备注", "MDBSTRING", "LEFT", 6, 0, 1, 0, ""},
            {"单价", "NUMBER", "RIGHT", 10, 2, 2, 2, priceFormula}};
}

class ForthViewTotals : public FormGridFixture
{
protected:
    CForthView *MakeView(GridTestDoc *document) override { return new TotalsView(document); }
    TotalsView *Totals() const { return static_cast<TotalsView *>(view.get()); }

    void Fill(const QList<QStringList> &rows)
    {
        for (int row = 0; row < rows.size(); ++row)
            doc->SetRowTexts(row, rows[row]);
    }
    // The texts of the totals row (figures and caption) on screen, or on
    // the printed page that starts with body row `first`.
    QStringList TotalsRow(bool printing, int first = 0)
    {
        RecordingDevice page;
        QPainter painter(&page);
        PrintPainter dc(&painter);
        dc.SetPrinting(printing);
        dc.SetViewportOrg(QPoint(0, -first));
        view->CalcPageTotals(&dc);
        view->DrawPageTotals(&dc);
        QStringList texts;
        for (const RecordingDevice::Text &text : page.texts())
            texts << text.text;
        return texts;
    }

    MessageRecorder messages;
};

TEST_F(ForthViewTotals, TheScreenShowsTheSumsAndTheFormulasOfTheTotals)
{
    Open(3, false, TotalsColumns());
    Fill({{u8("一"), "10", "1000000", "5", ""}, {u8("二"), "20", "234567", "5", ""}, {u8("三"), "30", "0", "5", ""}});
    EXPECT_EQ(view->FormFootRowCount(), 1);
    const QStringList row = TotalsRow(false);
    EXPECT_TRUE(row.contains(QStringLiteral("60")));
    EXPECT_TRUE(row.contains(QStringLiteral("1,234,567")));
    EXPECT_TRUE(row.contains(QStringLiteral("20,576.12"))) << "the quotient of the totals, not a sum of quotients";
    EXPECT_FALSE(row.contains(QStringLiteral("15"))) << "a text column takes no part";
    EXPECT_TRUE(row.contains(u8("合  计"))) << row.join(u'|').toStdString();
    view->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/FormTotalsRow.png"));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ForthViewTotals, TheCaptionSpreadsOverAWideColumn)
{
    const struct
    {
        int width;
        const char *caption;
    } cases[] = {{6, "合计"}, {7, "合 计"}, {10, "合  计"}, {13, "合   计"}};
    for (const auto &c : cases) {
        Open(1, false, TotalsColumns(c.width));
        EXPECT_TRUE(TotalsRow(false).contains(u8(c.caption))) << c.width;
        TearDown();
    }
}

// 25 rows at 10 a page: a running total up to each page's end, or each
// page's own rows.
TEST_F(ForthViewTotals, APrintedPageTotalsUpToItsEndOrItsOwnRows)
{
    Open(25, false, TotalsColumns());
    for (int row = 0; row < 25; ++row)
        doc->SetRowTexts(row, {QString(), QString::number(row + 1), QStringLiteral("0"), QString(), QString()});
    Totals()->pageRows = 10;
    const struct
    {
        bool pageSum;
        int first;
        const char *sum;
        const char *caption;
    } cases[] = {{false, 10, "210", "累  计"}, {true, 10, "155", "合  计"},
                 // The last page's running total is every row's, as on screen.
                 {false, 20, "325", "合  计"}, {true, 20, "115", "合  计"}};
    for (const auto &c : cases) {
        doc->m_entry.bPageSum = c.pageSum;
        const QStringList row = TotalsRow(true, c.first);
        EXPECT_TRUE(row.contains(QString::fromLatin1(c.sum))) << c.first << ": " << row.join(u'|').toStdString();
        EXPECT_TRUE(row.contains(u8(c.caption))) << c.first;
    }
}

// A total too wide for its column shows as asterisks, never cut; the
// wide item column leaves the others no spare width on screen.
TEST_F(ForthViewTotals, ATotalTooWideForItsColumnShowsAsAsterisks)
{
    Open(3, false, TotalsColumns(100));
    Fill({{u8("一"), "99999999", "1", "", ""}, {u8("二"), "99999999", "2", "", ""}, {u8("三"), "99999999", "3", "", ""}});
    const QStringList row = TotalsRow(false);
    EXPECT_TRUE(row.contains(QStringLiteral("6"))) << row.join(u'|').toStdString();
    const QStringList marks = row.filter(QRegularExpression(QStringLiteral("^\\*+$")));
    EXPECT_EQ(marks.size(), 1) << row.join(u'|').toStdString();
    EXPECT_TRUE(row.filter(QStringLiteral("99")).isEmpty()) << "no part of 299,999,997";
}

// A formula in error is told once, when the form is laid out, and the
// totals row shows the sums alone.
TEST_F(ForthViewTotals, AFormulaInErrorIsToldOnceNeverWhilePainting)
{
    Open(2, false, TotalsColumns(10, "\"a//b"));
    Fill({{u8("一"), "1", "2", "", ""}, {u8("二"), "3", "4", "", ""}});
    EXPECT_EQ(messages.count(), 1) << messages.texts().join(u'\n').toStdString();
    view->grab();
    const QStringList row = TotalsRow(false);
    EXPECT_TRUE(row.contains(QStringLiteral("4")) && row.contains(QStringLiteral("6")));
    EXPECT_EQ(messages.count(), 1) << "no message from a paint";
}

} // namespace
