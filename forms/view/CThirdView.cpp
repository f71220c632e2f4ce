// The third form-view layer: the layout from the subclass's form, odd and
// even pages, the right-button menu and the editing keys.
#include "CThirdView.h"

#include "core/MessageBox.h"
#include "res/CommandIds.h"
#include "ui/PrintPainter.h"

using namespace FormArea;

namespace {

// The (place, width) of the notes of one side and row that are cells: the
// place in thousandths of the width between the margins, the width in
// characters.
QList<QPoint> noteCells(const CFormStruct &form, bool tail, int row)
{
    QList<QPoint> cells;
    for (const CFormHeadNote &note : form.m_headNotes) {
        if (note.bIsTail == tail && note.nRow == row && note.bIsSystem)
            cells.append(QPoint((note.nColPecent % 100) * 10, note.nColPecent / 100));
    }
    return cells;
}

} // namespace

CThirdView::CThirdView(Document *document, QWidget *parent) : CSecondView(document, parent)
{
    m_bPrintDirect = false;
    m_bEnterMovesDown = false;
    RegisterThirdCommands();
}

void CThirdView::RegisterThirdCommands()
{
    onCommand(Cmd::PrintOddPages, [this] { TogglePageParity(OddPages); },
              [this](CommandState &s) { s.check(m_nPageParity == OddPages); });
    onCommand(Cmd::PrintEvenPages, [this] { TogglePageParity(EvenPages); },
              [this](CommandState &s) { s.check(m_nPageParity == EvenPages); });
}

void CThirdView::TogglePageParity(int mode)
{
    m_nPageParity = m_nPageParity == mode ? AllPages : mode;
}

void CThirdView::onInitialUpdate()
{
    m_nPageParity = AllPages;
    // The second layer's hooks are not called from here.
    CTqFormView::onInitialUpdate();
}

// Every note counts for the rows of the page head and foot; those that are
// cells become the cells of their rows.
void CThirdView::BuildForm()
{
    const CFormStruct *form = GetFormStruct();
    if (!form)
        return;
    m_bFormBound = true;
    SetLinesThroughHeads(false);
    m_form = *form;
    if (m_form.nTopNum < 1)
        return;
    m_nFormKind = m_form.nFlag;
    m_pageSet.m_strFieldMode = QString::number(m_form.nForm);
    SetAreaCounts(RowCount(), m_form.nTopNum, FormFootRowCount(), m_form.GetNoteRowCount(false, true),
                  m_form.GetNoteRowCount(true, true));
    for (const bool tail : {true, false}) {
        for (int row = 0; row < (tail ? FootRowCount() : HeadRowCount()); ++row)
            SetAreaCells(tail ? Tail : Head, row, noteCells(m_form, tail, row));
    }
}

void CThirdView::DrawHeadText(int nRow, PrintPainter *pDC, const QString &text, const QString &align,
                              const QString &area)
{
    DrawCellText(nRow, pDC, text, align, area);
}

void CThirdView::DrawBodyText(int nRow, int nCol, PrintPainter *pDC, const QString &text, const QString &align,
                              const QString &area, int nYOffset)
{
    DrawNumberText(nRow, nCol, pDC, text, align, area, nYOffset);
}

void CThirdView::DrawPageExtras(PrintPainter *pDC)
{
    if (m_bFormBound)
        DrawNotes(pDC);
}

// The notes come with the page extras, which overlay printing draws too.
void CThirdView::DrawTitleAndHeads(PrintPainter *pDC)
{
    if (!m_bFormBound || GetRowsPerPage(pDC->IsPrinting()) < 1)
        return;
    DrawHeadText(0, pDC, m_form.sFna, QStringLiteral("MID"), Topic);
    DrawColumnHeadBlocks(pDC, m_form, QStringLiteral("MID"), FormHead);
}

// Cells draw themselves; overlay printing prints only the notes marked
// for it.
void CThirdView::DrawNotes(PrintPainter *pDC)
{
    const bool printing = pDC->IsPrinting();
    for (CFormHeadNote note : std::as_const(m_form.m_headNotes)) {
        ExpandSystemNote(pDC, note);
        FillNoteText(note);
        if (note.sWords.isEmpty() || note.bIsSystem || (printing && m_bOverlay && !note.bIsUse))
            continue;
        DrawBodyText(note.nRow, (note.nColPecent % 100) * 10, pDC, note.sWords, QStringLiteral("PERCENT"),
                     note.bIsTail ? Foot : Head, 0);
    }
}

bool CThirdView::OnPreparePrinting(CPrintInfo *pInfo)
{
    if (!CSecondView::OnPreparePrinting(pInfo))
        return false;
    if (m_nPageParity == AllPages || ParityPage(m_nPageParity, *pInfo, pInfo->m_nFromPage) != 0)
        return true;
    // A range without a page of the parity wanted prints nothing, and says so.
    ShowMessage(m_nPageParity == EvenPages ? QStringLiteral("所选的打印范围内没有偶数页！")
                                           : QStringLiteral("所选的打印范围内没有奇数页！"),
                MsgButtons::Ok, MsgIcon::Information);
    return false;
}

int CThirdView::ParityPage(int mode, const CPrintInfo &info, int current)
{
    const int from = qBound(info.m_nMinPage, info.m_nFromPage, info.m_nMaxPage);
    int to = qBound(info.m_nMinPage, info.m_nToPage, info.m_nMaxPage);
    const int step = to < from ? -1 : 1;
    if (to != CPrintInfo::kNoPageLimit)
        to += step;
    const bool oddStart = from % 2 != 0;
    const int offset = mode == OddPages ? (oddStart ? 0 : step) : (oddStart ? step : 0);
    const int page = from + offset + 2 * (current - from);
    return (step > 0 ? page >= to : page <= to) ? 0 : page;
}

// Page c of the print loop shows the c-th page of the parity wanted, and
// the loop stops after the last one in the range.
void CThirdView::OnPrepareDC(PrintPainter *pDC, CPrintInfo *pInfo)
{
    if (!pDC->IsPrinting() || m_nPageParity == AllPages) {
        CSecondView::OnPrepareDC(pDC, pInfo);
        return;
    }
    if (!pInfo->m_bContinuePrinting)
        return;
    const int page = ParityPage(m_nPageParity, *pInfo, pInfo->m_nCurPage);
    if (page == 0) {
        pInfo->m_bContinuePrinting = false;
        return;
    }
    pDC->SetViewportOrg(QPoint(0, GetRowsPerPage(true) * (1 - page)));
}
