// The report view and its window's format bar: the font, size and zoom
// boxes filled and answered, and the bar (with the style and alignment
// indicators the bar's buttons show) kept in step with the caret.
#include "CTqbbView.h"

#include "CTqbbChildFrm.h"
#include "CTqbbFormatBar.h"
#include "CodedText.h"
#include "ReportAlignment.h"
#include "ReportSelectionEdits.h"

#include "report/model/CTqbbDoc.h"
#include "toolkit/dialogs/CFontSetDlg.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>

namespace {

// The zoom list: index i is i x 25 + 25 percent.
constexpr int kZoomStep = 25;
constexpr int kZoomCount = 8;
const QString kDefaultFace = QStringLiteral("宋体");
const QString kDefaultSize = QStringLiteral("12");

// Whether the attribute of the code pair (on, off) is mixed in the list.
bool IsMixed(const QString &mixed, char16_t on, char16_t off)
{
    return mixed.contains(CodedText::Code(on)) || mixed.contains(CodedText::Code(off));
}

// Selects the item with the text, or none; a box that takes typing shows
// a text that is not in its list (a face this machine lacks) as it is. A
// name longer than the box shows its start.
void ShowText(QComboBox *box, const QString &text, bool unlisted = false)
{
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly));
    if (!box->isEditable())
        return;
    if (box->currentIndex() < 0)
        box->setEditText(unlisted ? text : QString());
    box->lineEdit()->home(false);
}

} // namespace

CTqbbFormatBar *CTqbbView::FormatBar() const
{
    CTqbbChildFrm *frame = Frame();
    return frame ? frame->FormatBar() : nullptr;
}

void CTqbbView::FillFontCombos()
{
    CTqbbFormatBar *bar = FormatBar();
    if (!bar)
        return;
    QComboBox *zoom = bar->ZoomBox();
    // Another pane of the window filled the lists already.
    if (bar->FontNameBox()->count() == 0) {
        QComboBox *faces = bar->FontNameBox();
        faces->addItems(CFontSetDlg::Faces());
        ShowText(faces, kDefaultFace);
        // The box is narrow; its list is as wide as the longest name.
        QAbstractItemView *list = faces->view();
        list->setMinimumWidth(list->sizeHintForColumn(0) + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                              + 2 * list->frameWidth());
        bar->FontSizeBox()->addItems(CFontSetDlg::Sizes());
        ShowText(bar->FontSizeBox(), kDefaultSize);
        for (int i = 0; i < kZoomCount; ++i)
            zoom->addItem(QStringLiteral("%1%").arg((i + 1) * kZoomStep, 3));
    }
    zoom->setCurrentIndex((GetDocument()->Image().nScrFact - kZoomStep) / kZoomStep);
}

void CTqbbView::OnFontNameChosen(const QString &face)
{
    if (!face.isEmpty())
        ApplyCaretFontChange(u'O', [&face](LOGFONT &font) { font.lfFaceName = face; });
    else if (HasGrid())
        setFocus();
}

void CTqbbView::OnFontSizeChosen(const QString &size)
{
    bool ok = false;
    const int height = size.trimmed().toInt(&ok);
    if (ok && height > 0)
        ApplyCaretFontChange(u'P', [height](LOGFONT &font) { font.lfHeight = height; });
    else if (HasGrid())
        setFocus();
}

// The look at the caret changed as `change` says, applied to the
// selection as the attribute of the code letter.
void CTqbbView::ApplyCaretFontChange(char16_t code, const std::function<void(LOGFONT &)> &change)
{
    if (!HasGrid())
        return;
    setFocus();
    CellFont state;
    QString mixed;
    ReportSelectionEdits::GetCaretFont(*GetDocument(), state, mixed);
    change(state.font);
    ApplyFontCode(state, CodedText::Code(code));
}

void CTqbbView::OnZoomChosen(int index)
{
    if (!HasGrid() || index < 0)
        return;
    setFocus();
    if (!GetDocument()->SetZoom(index * kZoomStep + kZoomStep))
        return;
    RedrawAllPanes(true);
    EnsureCellVisible(true);
}

void CTqbbView::OnFormatListClosed()
{
    if (HasGrid())
        setFocus();
}

void CTqbbView::UpdateFormatBar()
{
    CTqbbDoc *doc = GetDocument();
    if (!HasGrid())
        return;
    CellFont state;
    QString mixed;
    ReportSelectionEdits::GetCaretFont(*doc, state, mixed);
    doc->m_bBold = !IsMixed(mixed, u'G', u'H') && state.IsBold();
    doc->m_bItalic = !IsMixed(mixed, u'A', u'B') && state.font.lfItalic;
    doc->m_bUnderline = !IsMixed(mixed, u'C', u'D') && state.font.lfUnderline;
    const ReportAlignment::Format format = ReportAlignment::GetCurrentCellFormat(doc->Image(), doc->Cursor());
    doc->m_nHorzAlign = format.uniformHorizontal ? format.align.first : -1;
    doc->m_nVertAlign = format.uniformVertical ? format.align.second : -1;
    if (CTqbbFormatBar *bar = FormatBar()) {
        ShowText(bar->FontNameBox(), mixed.contains(CodedText::Code(u'O')) ? QString() : state.font.lfFaceName, true);
        ShowText(bar->FontSizeBox(),
                 mixed.contains(CodedText::Code(u'P')) ? QString() : QString::number(qAbs(state.font.lfHeight)));
        bar->ZoomBox()->setCurrentIndex((doc->Image().nScrFact - kZoomStep) / kZoomStep);
    }
    ShowCellStatus();
}
