// The totals row of the fourth form-view layer: the summing columns added
// up over the rows of the screen or up to the end of the printed page,
// the computed columns computed on the totals, the caption and the lines.
#include "CForthView.h"

#include "forms/document/CFormCaculate.h"
#include "forms/document/CTqDoc.h"

#include "toolkit/printing/PrintScale.h"
#include "ui/PrintPainter.h"
#include "util/NumberText.h"

using namespace FormArea;

namespace {

// Decimals of a total before the column's own are applied.
constexpr int kTotalDecimals = 6;
// A caption column wider than this spreads its two characters.
constexpr int kNarrowCaption = 6;

QString plainTotal(double value)
{
    return FormatNumber(value, 0, 0, kTotalDecimals).remove(QLatin1Char(','));
}

} // namespace

int CForthView::TotalMode(int nShownCol) const
{
    const CTqDoc *doc = Doc();
    if (!doc || nShownCol < 0 || nShownCol >= doc->m_nShownCount)
        return CFormColumn::NoTotal;
    return doc->m_columnFacts[doc->m_shownColumns[nShownCol]].total;
}

bool CForthView::IsSummingColumn(int nShownCol) const
{
    const CTqDoc *doc = Doc();
    if (!doc || nShownCol < 0 || nShownCol >= doc->m_nShownCount)
        return false;
    const CTqDoc::ColumnFacts &facts = doc->m_columnFacts[doc->m_shownColumns[nShownCol]];
    return facts.valueType.startsWith(QLatin1String("NUMBER")) || facts.kind != CFormColumn::FixedColumn;
}

// On screen every row; on paper the rows of the page, or (a running total)
// every row up to the page's end.
void CForthView::TotalsRange(const PrintPainter *pDC, int &first, int &end) const
{
    const CTqDoc *doc = Doc();
    const int rows = doc ? int(doc->Rows().size()) : 0;
    first = 0;
    end = rows;
    if (!pDC || !pDC->IsPrinting())
        return;
    const int pageFirst = GetFirstVisibleRow(pDC);
    end = qMin(rows, pageFirst + GetRowsPerPage(true));
    if (doc->m_entry.bPageSum)
        first = pageFirst;
}

void CForthView::AddRowToTotals(int nRow, QList<double> &totals)
{
    const CTqDoc *doc = Doc();
    if (!doc || nRow < 0 || nRow >= doc->Rows().size())
        return;
    const QStringList &row = doc->Rows()[nRow];
    for (int col = 0; col < totals.size(); ++col) {
        if (IsSummingColumn(col) && TotalMode(col) == CFormColumn::SumDown)
            totals[col] += StrToDouble(row.value(col));
    }
}

// A formula never replaces a sum.
void CForthView::CalcPageTotals(PrintPainter *pDC)
{
    CTqDoc *doc = Doc();
    if (!doc)
        return;
    const int n = doc->m_nShownCount;
    QList<double> totals(n, 0.0);
    int first = 0;
    int end = 0;
    TotalsRange(pDC, first, end);
    for (int row = first; row < end; ++row)
        AddRowToTotals(row, totals);
    QStringList texts;
    for (double total : std::as_const(totals))
        texts.append(plainTotal(total));
    if (m_totalsEvaluator)
        doc->CalcRow(*m_totalsEvaluator, m_totalsIds, m_totalsFormulas, texts);
    for (int col = 0; col < n && col < texts.size(); ++col) {
        if (TotalMode(col) == CFormColumn::SumDown)
            texts[col] = plainTotal(totals[col]);
    }
    FormatTotalsRow(texts, pDC);
}

void CForthView::FormatTotalsRow(const QStringList &totals, PrintPainter *pDC)
{
    const CTqDoc *doc = Doc();
    for (int col = 0; col < totals.size() && doc && col < doc->m_nShownCount; ++col) {
        if (!IsSummingColumn(col) || TotalMode(col) == CFormColumn::NoTotal)
            continue;
        const CTqDoc::ColumnFacts &facts = doc->m_columnFacts[doc->m_shownColumns[col]];
        const QString text = FormatNumber(StrToDouble(totals[col]), 0, facts.minDecimals, facts.maxDecimals);
        DrawBodyText(0, col, pDC, text, QStringLiteral("RIGHT"), FormFoot, 0);
    }
}

void CForthView::DrawFootArea(PrintPainter *pDC)
{
    DrawPageTotals(pDC);
    DrawFootLines(pDC);
}

// The caption goes into the widest text column left of the first summing
// column that follows one.
void CForthView::DrawPageTotals(PrintPainter *pDC)
{
    const CTqDoc *doc = Doc();
    if (!doc)
        return;
    int caption = -1;
    int widest = -1;
    for (int col = 0; col < doc->m_nShownCount; ++col) {
        if (IsSummingColumn(col)) {
            if (caption >= 0)
                break;
            continue;
        }
        const int width = doc->m_shownWidths.value(col);
        if (width > widest) {
            caption = col;
            widest = width;
        }
    }
    if (caption < 0)
        return;
    // A running total that reaches the last row is the total the screen
    // shows; only the pages before read "累计".
    int first = 0;
    int end = 0;
    TotalsRange(pDC, first, end);
    const bool whole = doc->m_entry.bPageSum || end >= doc->Rows().size();
    const QString head = whole ? QStringLiteral("合") : QStringLiteral("累");
    const QString gap = widest > kNarrowCaption ? QString((widest - 4) / 3, QLatin1Char(' ')) : QString();
    DrawBodyText(0, caption, pDC, head + gap + QStringLiteral("计"), QStringLiteral("MID"), FormFoot, 0);
}

void CForthView::DrawFootLines(PrintPainter *pDC)
{
    const CTqDoc *doc = Doc();
    if (!doc)
        return;
    pDC->SaveState();
    pDC->SetPen(GetPrintScale(pDC->Device()), m_pageSet.FormLine);
    for (int col = 0; col < doc->m_nShownCount; ++col) {
        if (IsSummingColumn(col))
            DrawFootColumnLines(col, pDC);
    }
    pDC->RestoreState();
}

void CForthView::DrawFootColumnLines(int nShownCol, PrintPainter *pDC)
{
    if (m_bOverlay || nShownCol < 0)
        return;
    const bool printing = pDC->IsPrinting();
    const int top = GetRowLineY(0, pDC, FormFoot);
    const int bottom = GetRowLineY(1, pDC, FormFoot);
    for (int col : {nShownCol, nShownCol + 1}) {
        const int x = GetColumnLineX(col, printing, Text, 0);
        pDC->MoveTo(x, top);
        pDC->LineTo(x, bottom);
    }
}
