/*
 * Shows and prints the layout owned by the card document. The first update loads the settings, and
 * UpdateCard then derives the title band, the scales and m_bHasExtent; it runs again after a
 * resize, a document update, a preview or a new page setup. Screen painting goes through OnDraw,
 * but only while the card has an extent. Commands and input that the form view would handle are
 * disabled or passed to the plain widget.
 */
#include "CTqCardView.h"

#include "CTqCardDoc.h"

#include "res/CommandIds.h"
#include "shell/frame/CTqApp.h"
#include "toolkit/dialogs/CWaitBox.h"
#include "toolkit/printing/CPrintPage.h"
#include "ui/PrintPainter.h"

#include <QContextMenuEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

constexpr quint32 kWhite = 0xFFFFFF;

} // namespace

CTqCardView::CTqCardView(CTqCardDoc *document, QWidget *parent) : CForthView(document, parent)
{
    // The view does not scroll; UpdateCard instead keeps it at least as large as the card.
    VerticalBar()->hide();
    HorizontalBar()->hide();
    setCursor(Qt::ArrowCursor);
    RegisterCardCommands();
}

CTqCardDoc *CTqCardView::CardDoc() const
{
    return qobject_cast<CTqCardDoc *>(document());
}

// Layout() goes through this virtual, so an override changes which layout is loaded, drawn and
// printed. Null without a card document, which the callers check for.
CCardLayout *CTqCardView::GetCardLayout(CTqCardDoc *doc) const
{
    return doc ? &doc->m_layout : nullptr;
}

CCardLayout *CTqCardView::Layout() const
{
    return GetCardLayout(CardDoc());
}

// The editing commands of the form views have nothing to edit here.
void CTqCardView::RegisterCardCommands()
{
    const auto disabled = [](CommandState &state) { state.enable(false); };
    for (int id : {Cmd::EditSelectAll, Cmd::EditCopy, Cmd::EditCut, Cmd::EditPaste, Cmd::EditFind, Cmd::EditReplace,
                   Cmd::EditRepeat, Cmd::EditUndo, Cmd::EditRedo, Cmd::PasteIntoCells, Cmd::PasteDownColumn,
                   Cmd::InsertRowAtCurrent, Cmd::InsertRowAfterCurrent, Cmd::Delete, Cmd::ShowCard})
        onCommand(id, [] {}, disabled);
    onCommand(Cmd::FilePageSetup, [this] { OnCardPageSetup(); });
}

void CTqCardView::onInitialUpdate()
{
    SetOverlay(false);
    CTqCardDoc *doc = CardDoc();
    CCardLayout *layout = Layout();
    if (!doc || !layout)
        return;
    // Leaves ten card numbers to each form kind: kind 12 with index 0 uses 120. Stored settings
    // are found by this number, so changing the formula would lose them.
    layout->LoadSettings(doc->m_nFormKind * 10 + kCardIndex, doc->TitleHeight(), doc->CardTitle(), GetLocalDatabase());
    UpdateCard();
}

void CTqCardView::UpdateCard()
{
    CTqCardDoc *doc = CardDoc();
    CCardLayout *layout = Layout();
    if (!doc || !layout)
        return;
    // The band must be rebuilt before the scales, because the height under the title enters into
    // them. The text is kept and the document's current title height applied.
    layout->title = CCardField::TitleBand(layout->title.text, doc->TitleHeight());
    m_bHasExtent = layout->ComputeScreenScale();
    // Raising the minimum may resize the view and call UpdateCard again through resizeEvent; the
    // second call sets the same size, so this ends there.
    setMinimumSize(layout->cardWidth, layout->cardHeight);
    update();
}

void CTqCardView::onUpdate(View *, int)
{
    UpdateCard();
}

void CTqCardView::resizeEvent(QResizeEvent *)
{
    UpdateCard();
}

void CTqCardView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    PrintPainter dc(&painter);
    dc.SetPrinting(false);
    dc.SetBkColor(kWhite);
    // The flag is also false before the first UpdateCard, so an early paint shows the notice and
    // does not draw with scales of 0.
    if (!m_bHasExtent) {
        dc.TextOut(10, 10, QStringLiteral("卡片上没有可显示的内容。"));
        return;
    }
    OnDraw(&dc);
}

void CTqCardView::OnDraw(PrintPainter *pDC)
{
    if (CCardLayout *layout = Layout())
        layout->Draw(pDC, IsOverlay());
}

bool CTqCardView::OnPreparePrinting(CPrintInfo *pInfo)
{
    CCardLayout *layout = Layout();
    CWaitBox wait;
    wait.Hide();
    // PreparePrinter gives its own message when there is no printer or no extent, so nothing is
    // reported here.
    if (!layout || !layout->PreparePrinter(pInfo))
        return false;
    // Without a print job there is nothing more to prepare and the printer set up above suffices.
    return PrintJob() ? PrintJob()->DoPreparePrinting(pInfo) : true;
}

void CTqCardView::OnEndPrintPreview()
{
    CForthView::OnEndPrintPreview();
    UpdateCard();
}

void CTqCardView::OnCardPageSetup()
{
    CCardLayout *layout = Layout();
    // PageSetup is true only when new settings were stored; after a cancel the card needs no new
    // scales.
    if (layout && layout->PageSetup(GetLocalDatabase()))
        UpdateCard();
}

// The card is not edited: the keys and the mouse get the plain window's
// handling.
void CTqCardView::keyPressEvent(QKeyEvent *event)
{
    // Names QWidget and so bypasses CForthView, the direct base; the handlers below do the same.
    // Calling the base here would bring the form view's own handling back to the card.
    QWidget::keyPressEvent(event);
}

void CTqCardView::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
}

void CTqCardView::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
}

void CTqCardView::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
}

void CTqCardView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // QWidget's default passes a double click on to mousePressEvent, which ends in the plain
    // handler above.
    QWidget::mouseDoubleClickEvent(event);
}

void CTqCardView::wheelEvent(QWheelEvent *event)
{
    QWidget::wheelEvent(event);
}

void CTqCardView::inputMethodEvent(QInputMethodEvent *event)
{
    QWidget::inputMethodEvent(event);
}

void CTqCardView::contextMenuEvent(QContextMenuEvent *event)
{
    // The position is passed in screen coordinates.
    if (CTqCardDoc *doc = CardDoc())
        doc->OnContextMenu(this, event->globalPos().x(), event->globalPos().y());
}
