/*
 * Paints the fee-sum form by letting the base view do the ordinary work and stepping in where this
 * form differs: the note of the reporting month, the choice of rows for the totals, codes with
 * leading blanks, and a hint box laid over the finished form. The document is fetched through
 * SumDoc() at each use, and a null result makes the added behaviour fall away. OnDraw() takes the
 * words from EmptyReportHint() and the place from RowsInUse(), so the box follows the document's
 * state at each paint.
 */
#include "CDlDfSumView.h"

#include "CDlDfSumDoc.h"

#include "forms/document/CFormHeadNote.h"
#include "toolkit/printing/PrintScale.h"
#include "ui/PrintPainter.h"

#include <QPainter>

#include <limits>

namespace {

// COLORREF keeps red in the low byte: red 255, green 255, blue 224. Read as RGB it would be a
// light cyan.
constexpr quint32 kHintBackground = 0xE0FFFF; // light yellow, as COLORREF
// Counted in screen pixels; OnDraw() multiplies it by the print scale for paper.
constexpr int kHintMargin = 6;
// A blank as wide as a digit.
constexpr char16_t kFigureSpace = 0x2007;

} // namespace

CDlDfSumView::CDlDfSumView(CDlDfSumDoc *document, QWidget *parent) : CForthView(document, parent) {}

CDlDfSumDoc *CDlDfSumView::SumDoc() const
{
    return qobject_cast<CDlDfSumDoc *>(Doc());
}

void CDlDfSumView::BuildForm()
{
    SetFormFootRowCount(1);
    CForthView::BuildForm();
}

void CDlDfSumView::FillNoteText(CFormHeadNote &note)
{
    const CDlDfSumDoc *doc = SumDoc();
    if (!doc || note.sNote != QStringLiteral("报表时间"))
        return;
    note.sWords = QStringLiteral("%1年%2月").arg(doc->Year()).arg(doc->m_strMonth);
}

void CDlDfSumView::AddRowToTotals(int nRow, QList<double> &totals)
{
    const CDlDfSumDoc *doc = SumDoc();
    if (!doc || nRow < 0 || nRow >= doc->Rows().size())
        return;
    const QStringList &row = doc->Rows()[nRow];
    // The entry just past the shown columns is compared by length alone: with an outermost length
    // of 2, "01" is added and "0101" is not. value() gives an empty string for a row that is too
    // short, where operator[] would fail.
    if (row.value(doc->m_nShownCount).size() != doc->OutermostLength())
        return;
    CForthView::AddRowToTotals(nRow, totals);
}

bool CDlDfSumView::DrawSpecialCell(PrintPainter *pDC, int nRow, int nCell, const QString &area)
{
    const CDlDfSumDoc *doc = SumDoc();
    QString text;
    if (!doc || area != FormArea::Text || nCell != doc->GetChosenColumnOrdinal(CDlDfSumDoc::kCodeField)
        || !GetCell(nRow, nCell, area, &text, nullptr, nullptr, nullptr))
        return false;
    qsizetype blanks = 0;
    while (blanks < text.size() && text[blanks] == u' ')
        ++blanks;
    // Without leading blanks there is nothing to widen, and a wholly blank text has no digits to
    // align.
    if (blanks == 0 || blanks == text.size())
        return false;
    // Blanks are exchanged one for one, so "  01" becomes two figure spaces and "01". In a
    // proportional font an ordinary space may be narrower than a digit, which would shift the code
    // to the left.
    DrawBodyText(nRow, nCell, pDC, QString(blanks, QChar(kFigureSpace)) + text.mid(blanks),
                 doc->m_columnFacts[doc->m_shownColumns[nCell]].alignment, area, 0);
    return true;
}

QString CDlDfSumView::EmptyReportHint() const
{
    const CDlDfSumDoc *doc = SumDoc();
    if (!doc || !doc->MonthWithoutSummary())
        return QString();
    const QString office =
        doc->m_strCardBook.isEmpty() ? QString() : QStringLiteral("营业机构“%1”").arg(doc->m_strCardBook);
    return QStringLiteral("汇总表中没有%1%2年%3月的数据。\n"
                          "用电营业管理报表取自汇总表。汇总表的数据来自上报汇总数据文件：在菜单“设置”中，"
                          "“生成上报汇总数据”把本单位的电量电费写成文件，"
                          "“接受上报汇总数据”把各单位（包括本单位）的文件载入汇总表。\n"
                          "本单位的电量电费也可在“电量电费统计报表”中直接查看。")
        .arg(office)
        .arg(doc->Year())
        .arg(doc->m_strMonth);
}

// Counts back from the end, so blank rows between filled ones still count: filled, blank, filled,
// blank gives 3.
int CDlDfSumView::RowsInUse() const
{
    const CDlDfSumDoc *doc = SumDoc();
    if (!doc)
        return 0;
    int used = int(doc->Rows().size());
    while (used > 0 && CTqDoc::IsBlankRow(doc->Rows()[used - 1]))
        --used;
    return used;
}

// The hint stands in a box below the rows in use (at least below the
// first row shown), across the part of the table in sight (a wide table is
// not read by scrolling), as many rows high as its lines need; where the
// page has no room left for it, over its last rows. Paper shows it on the
// page of the last row in use, across the table.
void CDlDfSumView::OnDraw(PrintPainter *pDC)
{
    CForthView::OnDraw(pDC);
    const QString hint = EmptyReportHint();
    const bool printing = pDC->IsPrinting();
    const int first = GetFirstVisibleRow(pDC);
    const int shown = GetRowsPerPage(printing);
    const int used = RowsInUse();
    // With two rows or more, one can stay uncovered above the box and `free` is at least 1, which
    // the qBound() below needs as its upper limit.
    if (hint.isEmpty() || shown < 2 || ColumnCount() < 1)
        return;
    // For a page with first 20 and shown 20, the hint prints only when used is 21 to 40. The first
    // page also takes it when no row is in use.
    if (printing && (used > first + shown || (used <= first && first > 0)))
        return;
    const int scale = printing ? GetPrintScale(pDC->Device()) : 1;
    const int margin = kHintMargin * scale;
    const int pitch = GetRowTop(first + 2, pDC, FormArea::Text) - GetRowTop(first + 1, pDC, FormArea::Text);
    int left = GetColumnLineX(0, printing, FormArea::Text, 0);
    int right = GetColumnLineX(ColumnCount(), printing, FormArea::Text, 0);
    if (!printing) {
        left = qMax(left, ScrollX());
        right = qMin(right, ScrollX() + width() - 1);
    }
    QPainter *painter = pDC->Painter();
    pDC->SaveState();
    // The font has to be set before boundingRect(), since the measured height depends on it.
    if (printing)
        pDC->SelectFont(GetAreaFont(FormArea::Text, true));
    else
        painter->setFont(font());
    painter->setPen(Qt::black);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
    // The height is practically unlimited, so only the width decides the wrapping; half the
    // maximum leaves room for adding to the coordinates without overflow.
    const QRect text(left + margin, 0, right - left - 2 * margin, std::numeric_limits<int>::max() / 2);
    const int needed = painter->boundingRect(text, flags, hint).height() + 2 * margin;
    const int free = shown - 1;
    // Rounds up to whole rows: 70 needed at a pitch of 20 gives 4. A pitch of 0 must not reach the
    // division.
    const int rows = pitch > 0 ? qBound(1, (needed + pitch - 1) / pitch, free) : free;
    // With first 0, shown 20 and 4 rows, used 5 starts the box at row 5, used 19 pulls it up to
    // 16, and used 0 puts it at 1.
    const int start = qMax(first + 1, qMin(used, first + shown - rows));
    const int top = GetRowTop(start, pDC, FormArea::Text);
    const QRect box(QPoint(left, top), QPoint(right, top + rows * pitch));
    pDC->FillRect(box, kHintBackground);
    pDC->FrameRectangle(box);
    painter->setPen(Qt::black);
    painter->drawText(box.adjusted(margin, margin, -margin, -margin), flags, hint);
    pDC->RestoreState();
}
