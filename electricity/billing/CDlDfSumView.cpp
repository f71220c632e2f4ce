#include "CDlDfSumView.h"

#include "CDlDfSumDoc.h"

#include "forms/document/CFormHeadNote.h"
#include "ui/PrintPainter.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr quint32 kHintBackground = 0xE0FFFF; // light yellow, as COLORREF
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
    if (blanks == 0 || blanks == text.size())
        return false;
    DrawBodyText(nRow, nCell, pDC, QString(blanks, QChar(kFigureSpace)) + text.mid(blanks),
                 doc->m_columnFacts[doc->m_shownColumns[nCell]].alignment, area, 0);
    return true;
}

QString CDlDfSumView::EmptyReportHint() const
{
    const CDlDfSumDoc *doc = SumDoc();
    if (!doc || !doc->IsReport() || !std::all_of(doc->Rows().begin(), doc->Rows().end(), &CTqDoc::IsBlankRow))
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

// The hint stands in a box over the empty rows below the first, across
// the part of the table in sight (a wide table is not read by scrolling),
// as many rows high as its lines need.
void CDlDfSumView::OnDraw(PrintPainter *pDC)
{
    CForthView::OnDraw(pDC);
    const QString hint = pDC->IsPrinting() ? QString() : EmptyReportHint();
    const int first = GetFirstVisibleRow(pDC);
    const int free = GetRowsPerPage(false) - 1;
    if (hint.isEmpty() || free < 1 || ColumnCount() < 1)
        return;
    const int top = GetRowTop(first + 1, pDC, FormArea::Text);
    const int pitch = GetRowTop(first + 2, pDC, FormArea::Text) - top;
    const int left = qMax(GetColumnLineX(0, false, FormArea::Text, 0), ScrollX());
    const int right = qMin(GetColumnLineX(ColumnCount(), false, FormArea::Text, 0), ScrollX() + width() - 1);
    QPainter *painter = pDC->Painter();
    painter->save();
    painter->setFont(font());
    painter->setPen(Qt::black);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
    const QRect text(left + kHintMargin, 0, right - left - 2 * kHintMargin, height());
    const int needed = painter->boundingRect(text, flags, hint).height() + 2 * kHintMargin;
    const int rows = pitch > 0 ? qBound(1, (needed + pitch - 1) / pitch, free) : free;
    const QRect box(QPoint(left, top), QPoint(right, top + rows * pitch));
    pDC->FillRect(box, kHintBackground);
    pDC->FrameRectangle(box);
    painter->drawText(box.adjusted(kHintMargin, kHintMargin, -kHintMargin, -kHintMargin), flags, hint);
    painter->restore();
}
