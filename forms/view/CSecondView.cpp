// The second form-view layer's life, its form and its geometry: the
// drawing pass that keeps what one paint measures, the body columns on
// paper across the printable width, and the commands of the layer.
#include "CSecondView.h"

#include "res/CommandIds.h"
#include "ui/PrintPainter.h"

using namespace FormArea;

namespace {

// The width in characters every body column of a form laid out by this
// layer starts with.
constexpr int kStartColumnWidth = 8;

} // namespace

CSecondView::CSecondView(Document *document, QWidget *parent) : CTqFormView(document, parent)
{
    RegisterFormCommands();
}

void CSecondView::RegisterFormCommands()
{
    const auto editing = [this] { return IsEditMode(); };
    const auto inBody = [this, editing] { return editing() && CurrentCell().area == Text; };
    onCommand(Cmd::OverlayPrint, [this] { OnOverlayPrint(); });
    onCommand(Cmd::PasteIntoCells, [this] { PasteIntoCells(); }, [this, editing](CommandState &s) {
        s.enable(editing() && ClipboardHasText() && Anchor().area == CurrentCell().area);
    });
    onCommand(Cmd::PasteDownColumn, [this] { PasteDownColumn(); },
              [this, inBody](CommandState &s) { s.enable(inBody() && RowCount() > 1); });
    onCommand(Cmd::InsertRowAtCurrent, [this] { InsertBlankRow(true); },
              [inBody](CommandState &s) { s.enable(inBody()); });
    onCommand(Cmd::InsertRowAfterCurrent, [this] { InsertBlankRow(false); },
              [inBody](CommandState &s) { s.enable(inBody()); });
    onCommand(Cmd::EditSelectAll, [this] { SelectByBorder(0, 0, QStringLiteral("FORMHEADL")); });
    onCommand(Cmd::EditFind, [this] { FindCell(true); });
    onCommand(Cmd::EditRepeat, [this] { FindCell(false); },
              [this](CommandState &s) { s.enable(!m_strFind.isEmpty()); });
    onCommand(Cmd::EditReplace, [this] { ReplaceCells(); }, [inBody](CommandState &s) { s.enable(inBody()); });
}

void CSecondView::onInitialUpdate()
{
    CTqFormView::onInitialUpdate();
    InitialUpdateHook1();
    InitialUpdateHook2();
}

void CSecondView::ResetViewState()
{
    m_pass = DrawingPass();
    m_bOverlay = false;
    CTqFormView::ResetViewState();
}

// The form of the view's kind as the year database keeps it, laid out with
// the notes that overlay printing prints.
void CSecondView::BuildForm()
{
    m_bFormBound = true;
    SetLinesThroughHeads(false);
    if (m_form.m_columns.isEmpty() && m_pDatabase) {
        m_form.SetKeys(m_pDatabase, m_nFormKind, 0);
        // A form that could not be read (its box has shown) draws nothing.
        if (!m_form.SelectOpenFormAndLoad())
            return;
    }
    if (m_form.m_columns.isEmpty() || m_form.nTopNum < 1)
        return;
    ClearAreas();
    SetAreaCounts(RowCount(), m_form.nTopNum, FormFootRowCount(), m_form.GetNoteRowCount(false, false),
                  m_form.GetNoteRowCount(true, false));
    SetColumnWidths(QList<int>(m_form.m_columns.size(), kStartColumnWidth));
    m_pageSet.m_strFieldMode = QString::number(m_form.nForm);
    LoadPageSet();
    SyncColumnWidths();
}

COLORREF CSecondView::GetCellTextColor(int nCol, int nRow, const QString &area) const
{
    return GetAreaColor(area);
}

bool CSecondView::OnPreparePrinting(CPrintInfo *pInfo)
{
    if (m_bPrintDirect)
        pInfo->m_bDirect = true;
    return CTqFormView::OnPreparePrinting(pInfo);
}

void CSecondView::OnOverlayPrint()
{
    m_bOverlay = true;
    OnFilePrint(Cmd::FilePrint);
    m_bOverlay = false;
    update();
}

CSecondView::PassScope::PassScope(CSecondView &view, PrintPainter *pDC) : m_view(view)
{
    view.PrepareDrawingPass(pDC);
    ++view.m_pass.depth;
}

CSecondView::PassScope::~PassScope()
{
    if (--m_view.m_pass.depth == 0)
        m_view.m_pass = DrawingPass();
}

void CSecondView::PrepareDrawingPass(PrintPainter *pDC)
{
    const bool printing = pDC->IsPrinting();
    if (m_pass.depth > 0 && m_pass.printing != printing)
        return;
    // Measured anew, with what the pass kept so far put aside.
    const int depth = m_pass.depth;
    m_pass = DrawingPass();
    const int rowsPerPage = GetRowsPerPage(printing);
    const QList<int> columnX = ComputeColumnPositions(printing);
    m_pass.printing = printing;
    m_pass.rowsPerPage = rowsPerPage;
    m_pass.columnX = columnX;
    const int g = GetRowSpacing(printing);
    const int topic = GetAreaFont(Topic, printing).lfHeight;
    const int head = GetAreaFont(Head, printing).lfHeight;
    const int text = GetAreaFont(Text, printing).lfHeight;
    m_pass.first = GetFirstVisibleRow(pDC);
    m_pass.bodyTop = topic + 2 * g + (head + g) * HeadRowCount() + (text + g) * FormHeadRowCount() + m_pass.first
                     + GetMargins(printing).top();
    m_pass.pitch = text + g;
    m_pass.bodyKnown = true;
    m_pass.depth = depth;
}

// The body columns as the grid lays them out, but on paper across the
// printable page (the paper less the printer's margins).
QList<int> CSecondView::ComputeColumnPositions(bool bPrinting) const
{
    const int paper = bPrinting ? GetLayoutSize(true).width() : -1;
    QList<int> positions;
    for (int col = 0; col <= ColumnCount(); ++col)
        positions.append(BodyColumnLeft(col, bPrinting, paper));
    return positions;
}

int CSecondView::GetRowsPerPage(bool bPrinting) const
{
    return InPass(bPrinting) ? m_pass.rowsPerPage : CTqFormView::GetRowsPerPage(bPrinting);
}

int CSecondView::GetColumnLeft(int nCol, bool bPrinting, const QString &area, int nRow, bool bFromCell) const
{
    if (area == Head || IsFoot(area))
        return CTqFormView::GetColumnLeft(nCol, bPrinting, area == Head ? Head : Foot, nRow, bFromCell);
    const int n = ColumnCount();
    if (InPass(bPrinting) && m_pass.columnX.size() == n + 1)
        return m_pass.columnX[qBound(0, nCol, n)];
    return BodyColumnLeft(nCol, bPrinting, bPrinting ? GetLayoutSize(true).width() : -1);
}

int CSecondView::GetRowTop(int nRow, const PrintPainter *pDC, const QString &area) const
{
    if (area == Text && pDC && InPass(pDC->IsPrinting()) && m_pass.bodyKnown
        && GetFirstVisibleRow(pDC) == m_pass.first)
        return m_pass.bodyTop + (nRow - m_pass.first) * m_pass.pitch;
    return CTqFormView::GetRowTop(nRow, pDC, area);
}

int CSecondView::GetAreaInset(const QString &area, bool bPrinting) const
{
    return GetCharWidth(area, bPrinting);
}

QSize CSecondView::GetTextExtentInArea(const QString &text, PrintPainter *pDC, const QString &area) const
{
    pDC->SaveState();
    pDC->SelectFont(GetAreaFont(area, pDC->IsPrinting()));
    const QSize size = pDC->GetTextExtent(text);
    pDC->RestoreState();
    return size;
}
