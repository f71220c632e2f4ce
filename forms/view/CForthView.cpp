// The fourth form-view layer bound to its document: the layout from the
// document's form, its cells and rows, previews and the re-opening of the
// form.
#include "CForthView.h"

#include "CFormChildFrm.h"
#include "forms/card/CTqCardDoc.h"
#include "forms/document/CFormCaculate.h"
#include "forms/document/CTqDoc.h"
#include "forms/document/CTqDocTemplate.h"
#include "forms/templates/CFormsBeingOpened.h"

#include "res/CommandIds.h"
#include "shell/frame/COutBox.h"
#include "shell/frame/CTqApp.h"
#include "shell/frame/CTqMainFrm.h"
#include "shell/frame/CTqTemplateBox.h"
#include "ui/PrintPainter.h"
#include "util/NumberText.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>

using namespace FormArea;

namespace {

// The one column of a form that shows no column.
constexpr int kEmptyFormWidth = 14;

int notePosition(const CFormHeadNote &note)
{
    return (note.nColPecent % 100) * 10;
}

CTqMainFrm *mainFrame()
{
    return GetTqApp() ? GetTqApp()->MainFrame() : nullptr;
}

} // namespace

CForthView::CForthView(CTqDoc *document, QWidget *parent) : CThirdView(document, parent)
{
    if (document)
        connect(document, &CTqDoc::formChanged, this, &CForthView::ApplyChange);
    RegisterForthCommands();
}

CForthView::~CForthView() = default;

void CForthView::RegisterForthCommands()
{
    onCommand(Cmd::FilePrintPreview, [this] { OnPrintPreview(false); });
    onCommand(Cmd::OverlayPreview, [this] { OnPrintPreview(true); });
    onCommand(Cmd::FileNew, [this] { ReopenForm(false); });
    onCommand(Cmd::FileOpen, [this] { ReopenForm(true); });
    onCommand(
        Cmd::ShowCard, [this] { OpenCurrentRowCard(); },
        [this](CommandState &state) { state.enable(Doc() && Doc()->m_nShownCount > 0 && !Doc()->Rows().isEmpty()); });
}

// A row of the body, or the first one when the current cell lies above or
// below the body.
void CForthView::OpenCurrentRowCard()
{
    const CTqDoc *doc = Doc();
    if (!doc || doc->m_nShownCount == 0 || doc->Rows().isEmpty())
        return;
    const Cell current = CurrentCell();
    const int row = current.area == Text ? qBound(0, current.row, int(doc->Rows().size()) - 1) : 0;
    CTqCardDoc::OpenRowCard(*doc, row);
}

QMenu *CForthView::BuildContextMenu()
{
    QMenu *menu = CThirdView::BuildContextMenu();
    if (!menu)
        return nullptr;
    menu->addSeparator();
    auto *card = new QAction(QStringLiteral("卡片显示(&K)..."), menu);
    card->setData(Cmd::ShowCard);
    CommandState state(Cmd::ShowCard);
    updateCommand(state);
    card->setEnabled(state.enabled);
    menu->addAction(card);
    return menu;
}

CTqDoc *CForthView::Doc() const
{
    return qobject_cast<CTqDoc *>(document());
}

const CFormStruct *CForthView::GetFormStruct() const
{
    const CTqDoc *doc = Doc();
    return doc ? &doc->m_form : nullptr;
}

void CForthView::CopyColumnWidths(const QList<int> &widths)
{
    SetColumnWidths(widths);
}

// In edit mode the information box shows (for the messages of the edits);
// its list starts empty with every form laid out.
void CForthView::BuildForm()
{
    CTqDoc *doc = Doc();
    if (!doc)
        return;
    doc->UpdateReadOnly();
    SetScreenMargins(QMargins(10, 10, 10, 10));
    SetEditMode(!doc->m_bReadOnly);
    SetRowCount(int(doc->Rows().size()));
    CopyColumnWidths(doc->m_shownWidths.isEmpty() ? QList<int>{kEmptyFormWidth} : doc->m_shownWidths);
    if (CTqMainFrm *main = mainFrame(); main && main->OutBox()) {
        if (IsEditMode() && ShowsEditBar())
            main->OutBox()->setVisible(true);
        if (main->OutBox()->List())
            main->OutBox()->List()->clear();
    }
    CThirdView::BuildForm();
    PrepareTotalsFormulas();
}

void CForthView::PrepareTotalsFormulas()
{
    m_totalsEvaluator.reset();
    m_totalsIds.clear();
    m_totalsFormulas.clear();
    CTqDoc *doc = Doc();
    if (!doc || !HasTotalsRow())
        return;
    auto evaluator = std::make_unique<CFormCaculate>();
    if (doc->CompileFormulas(*evaluator, m_totalsIds, m_totalsFormulas))
        m_totalsEvaluator = std::move(evaluator);
}

void CForthView::ResizeRows(int nDelta)
{
    if (CTqDoc *doc = Doc())
        doc->ResizeRows(nDelta);
}

void CForthView::ShiftRows(int nEnd, int nPos, int nCount)
{
    if (CTqDoc *doc = Doc())
        doc->ShiftRows(nEnd, nPos, nCount);
}

bool CForthView::GetCell(int nRow, int nCol, const QString &area, QString *pText, QString *pType, int *pWidth,
                         int *pDecimals) const
{
    const CTqDoc *doc = Doc();
    QString text;
    QString type;
    int width = 0;
    int decimals = 0;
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
void CForthView::SetCell(int nRow, int nCol, const QString &area, const QString &text)
{
    CTqDoc *doc = Doc();
    if (!doc)
        return;
    const Cell current = CurrentCell();
    const bool isCurrent = current.row == nRow && current.col == nCol && current.area == area;
    doc->SetCell(nRow, nCol, area, text, isCurrent ? Caret() : 0);
}

// Overlay printing leaves out the note cells not marked for it.
void CForthView::DrawAreaCell(PrintPainter *pDC, int nRow, int nCol, const QString &area)
{
    const CTqDoc *doc = Doc();
    if (!doc)
        return;
    if (area == Text) {
        if (DrawSpecialCell(pDC, nRow, nCol, area))
            return;
        QString text;
        if (nCol >= doc->m_nShownCount || !GetCell(nRow, nCol, area, &text, nullptr, nullptr, nullptr))
            return;
        const CTqDoc::ColumnFacts &facts = doc->m_columnFacts[doc->m_shownColumns[nCol]];
        if (IsNumberColumn(nCol, area))
            text = FormatNumber(StrToDouble(text), 0, facts.minDecimals, facts.maxDecimals);
        DrawBodyText(nRow, nCol, pDC, text, facts.alignment, area, 0);
        return;
    }
    const QList<CTqDoc::NoteRow> &rows = area == Head ? doc->HeadNotes() : doc->TailNotes();
    if (nRow < 0 || nRow >= rows.size() || nCol < 0 || nCol >= rows[nRow].texts.size())
        return;
    const CFormHeadNote *note = nullptr;
    const int index = rows[nRow].notes.value(nCol, -1);
    if (index >= 0 && index < m_form.m_headNotes.size())
        note = &m_form.m_headNotes[index];
    if (pDC->IsPrinting() && m_bOverlay && note && !note->bIsUse)
        return;
    if (DrawSpecialCell(pDC, nRow, nCol, area))
        return;
    const int position = note ? notePosition(*note) : 0;
    DrawBodyText(nRow, position, pDC, rows[nRow].texts[nCol], QStringLiteral("PERCENT"), area, 0);
}

bool CForthView::IsNumberColumn(int nCol, const QString &area) const
{
    if (area == FormFoot)
        return IsSummingColumn(nCol);
    const CTqDoc *doc = Doc();
    return area == Text && doc && nCol >= 0 && nCol < doc->m_nShownCount
           && doc->m_columnFacts[doc->m_shownColumns[nCol]].valueType.startsWith(QLatin1String("NUMBER"));
}

// The totals are written over their cells, whose edges the lines of the
// totals row (wider than a dot on paper) share: the lines come after.
void CForthView::DrawPageExtras(PrintPainter *pDC)
{
    if (HasTotalsRow())
        CalcPageTotals(pDC);
    CThirdView::DrawPageExtras(pDC);
    if (HasTotalsRow())
        DrawFootLines(pDC);
}

void CForthView::DrawTitleAndHeads(PrintPainter *pDC)
{
    if (HasTotalsRow())
        DrawFootArea(pDC);
    CThirdView::DrawTitleAndHeads(pDC);
}

void CForthView::SyncRows()
{
    if (const CTqDoc *doc = Doc())
        SetRowCount(int(doc->Rows().size()));
}

void CForthView::ApplyChange(const FormChange &change)
{
    if (change.what == FormChange::Rows)
        SyncRows();
    CThirdView::ApplyChange(change);
}

// A form changed by its properties is laid out again; the current cell
// stays within the document's rows and columns.
void CForthView::onUpdate(View *sender, int hint)
{
    if (hint == CTqDoc::HintDataSaved) {
        SetModified(false);
        return;
    }
    if (hint == CTqDoc::HintFormChanged) {
        const Cell current = CurrentCell();
        ResetViewState();
        const int row = qBound(0, current.row, RowCount() - 1);
        const int col = qBound(0, current.col, ColumnCount() - 1);
        SetCurrentCell(row, col, 0, Text, 0, 0, true);
        EnsureCellVisible();
        UpdateScrollSizes(true);
        return;
    }
    CThirdView::onUpdate(sender, hint);
}

QList<QWidget *> CForthView::PreviewBars() const
{
    CTqMainFrm *main = mainFrame();
    const CFormChildFrm *frame = nullptr;
    for (QWidget *up = parentWidget(); up && !frame; up = up->parentWidget())
        frame = qobject_cast<CFormChildFrm *>(up);
    return {main ? main->TemplateBox() : nullptr, main ? main->OutBox() : nullptr,
            frame ? frame->ToolBar() : nullptr, frame ? frame->StatusBar() : nullptr};
}

// The preview runs modally; its end gives the bars back.
void CForthView::OnPrintPreview(bool overlay)
{
    if (overlay)
        m_bOverlay = true;
    const QList<QWidget *> bars = PreviewBars();
    m_barStates.clear();
    for (QWidget *bar : bars) {
        m_barStates.append(bar && !bar->isHidden());
        if (bar)
            bar->hide();
    }
    OnFilePrintPreview();
    OnEndPrintPreview();
}

void CForthView::OnEndPrintPreview()
{
    const QList<QWidget *> bars = PreviewBars();
    for (int i = 0; i < bars.size() && i < m_barStates.size(); ++i) {
        if (bars[i])
            bars[i]->setVisible(m_barStates[i]);
    }
    m_barStates.clear();
    m_bOverlay = false;
    UpdateScrollSizes(true);
}

// The entry is taken before the document goes; a close refused at the
// save prompt leaves it open, and the entry opens all the same.
void CForthView::ReopenForm(bool bWithData)
{
    CTqDoc *doc = Doc();
    if (!doc)
        return;
    const FormTemplEntry entry = doc->m_entry;
    CTqDocTemplate *docTemplate = doc->m_pTemplate;
    doc->executeCommand(Cmd::FileClose);
    if (!docTemplate || !entry.bValid || (!bWithData && entry.bNeedsData))
        return;
    if (docTemplate->OpenForm(entry, bWithData, true, false)) {
        ShowTemplateBox(false);
        CFormsBeingOpened::Clear();
    }
}
