/*
 * Draws and edits a form held by a CTqDoc. BuildForm turns the document's form into area counts,
 * column widths and note cells; the drawing methods read the document afresh at each paint. An
 * edit goes through SetCell, ResizeRows or ShiftRows to the document, whose formChanged signal
 * leads back to ApplyChange. Cells and notes share DrawNumberText, which places a text either
 * within a cell or at a position across the page. Private helpers that use Doc() unchecked rely on
 * the null test of their callers.
 */
#include "CFormGridView.h"

#include "CTqDoc.h"

#include "db/CAccountDb.h"
#include "res/CommandIds.h"
#include "toolkit/printing/PrintScale.h"
#include "ui/PrintPainter.h"
#include "util/NumberText.h"

#include <QDate>

using namespace FormArea;

namespace {

constexpr int kEmptyFormWidth = 14;
constexpr COLORREF kWhite = 0xFFFFFF;
const QString kPageNote = QStringLiteral("页码");

// nColPecent packs two numbers: the last two digits are the place across the page in percent, the
// rest is the edit length. 2035 gives place 350 in thousandths here and length 20 in
// LayOutNoteCells.
int notePosition(const CFormHeadNote &note)
{
    return (note.nColPecent % 100) * 10;
}

// A backslash starts a new line; two stand for one.
QStringList blockLines(const QString &text)
{
    // The list starts with one empty line, so the result is never empty and DrawBlockText can
    // divide by its size. A\B gives two lines, A\\B gives the one line A\B, and a single backslash
    // at the end adds an empty last line.
    QStringList lines(QString{});
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('\\')) {
            lines.last() += text.at(i);
        } else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\\')) {
            lines.last() += QLatin1Char('\\');
            ++i;
        } else {
            lines.append(QString());
        }
    }
    return lines;
}

} // namespace

CFormGridView::CFormGridView(CTqDoc *document, QWidget *parent) : CTqFormView(document, parent)
{
    if (document)
        connect(document, &CTqDoc::formChanged, this, &CFormGridView::ApplyChange);
    onCommand(Cmd::EditSelectAll, [this] { SelectByBorder(0, 0, QStringLiteral("FORMHEADL")); });
}

CTqDoc *CFormGridView::Doc() const
{
    return qobject_cast<CTqDoc *>(document());
}

void CFormGridView::BuildForm()
{
    CTqDoc *doc = Doc();
    if (!doc) {
        CTqFormView::BuildForm();
        return;
    }
    // Refreshes m_bReadOnly, which the last step hands to SetEditMode.
    doc->UpdateReadOnly();
    SetScreenMargins(QMargins(10, 10, 10, 10));
    SetLinesThroughHeads(false);
    const CFormStruct &form = doc->m_form;
    m_nFormKind = doc->m_nFormKind;
    m_pageSet.m_strFieldMode = QString::number(form.nForm);
    SetAreaCounts(int(doc->Rows().size()), form.nTopNum, 0, int(doc->HeadNotes().size()),
                  int(doc->TailNotes().size()));
    SetColumnWidths(doc->m_shownWidths.isEmpty() ? QList<int>{kEmptyFormWidth} : doc->m_shownWidths);
    LayOutNoteCells(true);
    LayOutNoteCells(false);
    SetEditMode(!doc->m_bReadOnly);
}

// The notes that are cells sit in the page head and foot at their place
// across the page, as wide as their edit length.
void CFormGridView::LayOutNoteCells(bool tail)
{
    const CTqDoc *doc = Doc();
    const QList<CTqDoc::NoteRow> &rows = tail ? doc->TailNotes() : doc->HeadNotes();
    for (int r = 0; r < rows.size(); ++r) {
        QList<QPoint> cells;
        for (int index : rows[r].notes) {
            const CFormHeadNote &note = doc->m_form.m_headNotes[index];
            cells.append(QPoint(notePosition(note), note.nColPecent / 100));
        }
        SetAreaCells(tail ? Foot : Head, r, cells);
    }
}

void CFormGridView::ResizeRows(int nDelta)
{
    if (CTqDoc *doc = Doc())
        doc->ResizeRows(nDelta);
}

void CFormGridView::ShiftRows(int nEnd, int nPos, int nCount)
{
    if (CTqDoc *doc = Doc())
        doc->ShiftRows(nEnd, nPos, nCount);
}

bool CFormGridView::GetCell(int nRow, int nCol, const QString &area, QString *pText, QString *pType, int *pWidth,
                            int *pDecimals) const
{
    const CTqDoc *doc = Doc();
    QString text;
    QString type;
    int width = 0;
    int decimals = 0;
    // On failure the caller's variables stay as they were. Each pointer may be null when its fact
    // is not wanted, as DrawAreaCell does with three of them.
    if (!doc || !doc->GetCell(nRow, nCol, area, text, type, width, decimals))
        return false;
    if (pText)
        *pText = text;
    if (pType)
        *pType = type;
    if (pWidth)
        *pWidth = width;
    if (pDecimals)
        *pDecimals = decimals;
    return true;
}

// The step of the current cell keeps the caret it had before the edit.
void CFormGridView::SetCell(int nRow, int nCol, const QString &area, const QString &text)
{
    CTqDoc *doc = Doc();
    if (!doc)
        return;
    const Cell current = CurrentCell();
    const bool isCurrent = current.row == nRow && current.col == nCol && current.area == area;
    doc->SetCell(nRow, nCol, area, text, isCurrent ? Caret() : 0);
}

void CFormGridView::DrawAreaCell(PrintPainter *pDC, int nRow, int nCol, const QString &area)
{
    const CTqDoc *doc = Doc();
    if (!doc)
        return;
    QString text;
    if (area == Text) {
        if (nCol >= doc->m_nShownCount || !GetCell(nRow, nCol, area, &text, nullptr, nullptr, nullptr))
            return;
        // m_shownColumns maps the shown column to the index that m_columnFacts uses, so a form
        // with hidden columns still formats by the right facts.
        const CTqDoc::ColumnFacts &facts = doc->m_columnFacts[doc->m_shownColumns[nCol]];
        if (facts.valueType.startsWith(QLatin1String("NUMBER")))
            text = FormatNumber(StrToDouble(text), 0, facts.minDecimals, facts.maxDecimals);
        DrawNumberText(nRow, nCol, pDC, text, facts.alignment, area, 0);
        return;
    }
    const QList<CTqDoc::NoteRow> &rows = area == Head ? doc->HeadNotes() : doc->TailNotes();
    if (nRow < 0 || nRow >= rows.size() || nCol < 0 || nCol >= rows[nRow].texts.size())
        return;
    const CFormHeadNote &note = doc->m_form.m_headNotes[rows[nRow].notes[nCol]];
    // For PERCENT the column argument is a place in thousandths, not a column index.
    DrawNumberText(nRow, notePosition(note), pDC, rows[nRow].texts[nCol], QStringLiteral("PERCENT"), area, 0);
}

// "PERCENT" writes the text from a place across the page given in
// thousandths; the other alignments place it within the cell, clipped
// short of the cell's right inset (at the inset itself: our glyphs reach
// the end of their advance).
void CFormGridView::DrawNumberText(int nRow, int nCol, PrintPainter *pDC, const QString &text, const QString &kind,
                                   const QString &area, int nRowOffset)
{
    const bool printing = pDC->IsPrinting();
    pDC->SaveState();
    pDC->SelectFont(GetAreaFont(area, printing));
    pDC->SetTextColor(GetAreaColor(area));
    pDC->SetBkColor(kWhite);
    pDC->SetTextAlign(PrintPainter::TA_LEFT | PrintPainter::TA_TOP);
    const int y = GetRowTop(nRow, pDC, area) + nRowOffset;
    if (kind == QLatin1String("PERCENT")) {
        pDC->TextOut(GetColumnLeft(nCol, printing, area, 0, false), y, text);
        pDC->RestoreState();
        return;
    }
    const QRect cell = GetCellRect(nRow, nCol, area, pDC);
    // Half a character's width is kept free at each side. A cell at 100, 80 wide, with an inset of
    // 10 leaves 105 to 175; a text 30 wide starts at 105, at 125 for MID and at 145 for RIGHT.
    const int inset = GetCharWidth(area, printing);
    const int left = cell.left() + inset / 2;
    // left() + width() is the true edge, since QRect::right() is one less.
    const int right = cell.left() + cell.width() - inset / 2;
    const int width = pDC->GetTextExtent(text).width();
    int x = left;
    if (kind == QLatin1String("MID"))
        x = left + (right - left - width) / 2;
    else if (kind == QLatin1String("RIGHT"))
        x = right - width;
    // The opaque text fills the cell as far as right; the fill below then whitens the strip that
    // remains, so nothing of an earlier, longer text stays behind.
    const QRect clip(cell.left(), cell.top(), right - cell.left(), cell.height());
    pDC->ExtTextOut(x, y, PrintPainter::ETO_CLIPPED | PrintPainter::ETO_OPAQUE, clip, text);
    pDC->FillRect(QRect(right, cell.top(), cell.left() + cell.width() - right, cell.height()), kWhite);
    pDC->RestoreState();
}

void CFormGridView::DrawPageExtras(PrintPainter *pDC)
{
    const CTqDoc *doc = Doc();
    if (!doc || doc->m_form.nTopNum < 1 || GetRowsPerPage(pDC->IsPrinting()) < 1)
        return;
    DrawCellText(0, pDC, doc->m_form.sFna, QStringLiteral("MID"), Topic);
    DrawNotes(pDC);
    DrawColumnHeadBlocks(pDC);
}

void CFormGridView::DrawNotes(PrintPainter *pDC)
{
    const CTqDoc *doc = Doc();
    for (const CFormHeadNote &note : doc->m_form.m_headNotes) {
        if (note.bIsSystem)
            continue;
        const QString text = NoteText(note, pDC);
        if (!text.isEmpty())
            DrawNumberText(note.nRow, notePosition(note), pDC, text, QStringLiteral("PERCENT"),
                           note.bIsTail ? Foot : Head, 0);
    }
}

QString CFormGridView::NoteText(const CFormHeadNote &note, const PrintPainter *pDC) const
{
    // Page numbers come before the account test because they need no account. Without an account
    // every other note shows its words as stored, placeholders included.
    if (note.sNote == kPageNote || note.sNote == QStringLiteral("套打页码"))
        return PageNumberText(note, pDC);
    if (!m_pAccount)
        return note.sWords;
    if (note.sNote == QStringLiteral("主体名"))
        return m_pAccount->GetUnitName();
    if (note.sNote == QStringLiteral("主管名"))
        return m_pAccount->GetSupervisor();
    if (note.sNote == QStringLiteral("操作员"))
        return m_pAccount->GetOperatorName() + u'(' + m_pAccount->GetOperatorCode() + u')';
    if (note.sNote == QStringLiteral("当前时间")) {
        // Read at each call, so a form left open past midnight shows the new day when repainted.
        // Month and day have no leading zero: 5 March 2031 turns #yy-#mm-#dd into 2031-3-5, while
        // #fy is the account's year, which may differ from the calendar's.
        const QDate today = QDate::currentDate();
        return QString(note.sWords)
            .replace(QLatin1String("#yy"), QString::number(today.year()))
            .replace(QLatin1String("#mm"), QString::number(today.month()))
            .replace(QLatin1String("#dd"), QString::number(today.day()))
            .replace(QLatin1String("#fy"), QString::number(m_pAccount->GetYear()));
    }
    return note.sWords;
}

// Page numbers print on paper only, in notes named "页码"; the numbers of
// overlay printing come with the later view layers.
QString CFormGridView::PageNumberText(const CFormHeadNote &note, const PrintPainter *pDC) const
{
    const int rows = GetRowsPerPage(true);
    if (!pDC || !pDC->IsPrinting() || note.sNote != kPageNote || rows < 1)
        return QString();
    // Whole pages before the first visible row, plus one: with 20 rows a page, first row 40 is on
    // page 3. The total uses RowCount() - 1 so that a full last page adds none: 40 rows make 2
    // pages, 41 make 3.
    const int page = GetFirstVisibleRow(pDC) / rows + 1;
    const int total = (RowCount() - 1) / rows + 1;
    const QString pattern = note.sWords.isEmpty() ? QStringLiteral("第 #pp 页") : note.sWords;
    return QString(pattern)
        .replace(QLatin1String("#pp"), QString::number(page))
        .replace(QLatin1String("#pt"), QString::number(total));
}

// Each block of head words has its left and top lines; its right and
// bottom come from its neighbours and the grid.
void CFormGridView::DrawColumnHeadBlocks(PrintPainter *pDC)
{
    const CTqDoc *doc = Doc();
    const bool printing = pDC->IsPrinting();
    const int lineHeight = GetAreaFont(FormHead, printing).lfHeight;
    pDC->SaveState();
    pDC->SetPen(GetPrintScale(pDC->Device()), m_pageSet.FormLine);
    pDC->SelectFont(GetAreaFont(FormHead, printing));
    pDC->SetTextColor(GetAreaColor(FormHead));
    for (const CFormTopWord &block : doc->m_form.m_topWords) {
        const int left = GetColumnLineX(block.nCol1 - 1, printing, FormHead, 0);
        const int right = GetColumnLineX(block.nCol2, printing, FormHead, 0);
        const int top = GetRowLineY(block.nRow1 - 1, pDC, FormHead);
        const int bottom = GetRowLineY(block.nRow2, pDC, FormHead);
        if (left > 0) {
            pDC->MoveTo(left, top);
            pDC->LineTo(left, bottom);
        }
        if (top > 0) {
            pDC->MoveTo(left, top);
            pDC->LineTo(right, top);
        }
        DrawBlockText(pDC, QRect(left, top, right - left, bottom - top), block.sWords, lineHeight);
    }
    pDC->RestoreState();
}

void CFormGridView::DrawBlockText(PrintPainter *pDC, const QRect &block, const QString &text, int lineHeight)
{
    const QStringList lines = blockLines(text);
    const int n = int(lines.size());
    // Free height is shared out above and below each line. A block 100 high with two lines of 20
    // leaves 60, so space is 15 and each band 50, with text at 15 and 65. When the lines do not
    // fit, space is 0 and they are packed from the top.
    const int free = block.height() - n * lineHeight;
    const int space = free > 0 ? free / (2 * n) : 0;
    const int band = lineHeight + 2 * space;
    pDC->SetTextAlign(PrintPainter::TA_LEFT | PrintPainter::TA_TOP);
    for (int i = 0; i < n; ++i) {
        const int top = block.top() + i * band;
        const int width = pDC->GetTextExtent(lines[i]).width();
        // A line with fewer than 5 units to spare starts at the left edge, so a line too long
        // loses its end to the clip, not its beginning.
        const int spare = block.width() - width;
        const int x = spare < 5 ? block.left() : block.left() + spare / 2;
        pDC->ExtTextOut(x, top + space, PrintPainter::ETO_CLIPPED, QRect(block.left(), top, block.width(), band),
                        lines[i]);
    }
}

void CFormGridView::SyncRows()
{
    if (const CTqDoc *doc = Doc())
        SetRowCount(int(doc->Rows().size()));
}

void CFormGridView::ApplyChange(const FormChange &change)
{
    // The row count has to match the document before the base class handles the change, which can
    // concern rows just added.
    if (change.what == FormChange::Rows)
        SyncRows();
    CTqFormView::ApplyChange(change);
}

// A form changed by its properties is laid out again; the current cell
// stays within the document's rows and columns.
void CFormGridView::onUpdate(View *sender, int hint)
{
    if (hint == CTqDoc::HintDataSaved) {
        SetModified(false);
        return;
    }
    if (hint == CTqDoc::HintFormChanged) {
        // The cell is read before the reset and bounded by the counts after it: row 12 of a form
        // that now has 8 rows becomes row 7.
        const Cell current = CurrentCell();
        ResetViewState();
        const int row = qBound(0, current.row, RowCount() - 1);
        const int col = qBound(0, current.col, ColumnCount() - 1);
        SetCurrentCell(row, col, 0, Text, 0, 0, true);
        EnsureCellVisible();
        UpdateScrollSizes(true);
        return;
    }
    CTqFormView::onUpdate(sender, hint);
}
