/*
 * Shows the progress of work that does not return to the event loop. Create() sets the range and
 * the place, Show() brings the window up, and each StepIt() fixes the position to draw and
 * repaints at once, which leads through paintEvent() to DrawBar().
 */
#include "CProgressDlg.h"

#include "CWinPosStore.h"
#include "WindowFit.h"
#include "res/DialogIds.h"
#include "ui/ControlIds.h"
#include "ui/PrintPainter.h"

#include <QFrame>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr QSize kBarSize(280, 24);

} // namespace

CProgressDlg::CProgressDlg(QWidget *parent) : QDialog(parent), m_bar(new QFrame(this))
{
    SetControlId(m_bar, IdBar);
    m_bar->setFixedSize(kBarSize);
    m_bar->setFrameShape(QFrame::Box);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    setModal(false);
    WindowFit::KeepFitted(this);
}

bool CProgressDlg::Create(int range, QWidget *parent)
{
    m_nRange = qMax(range, 1);
    // setParent() without flags would turn the window into a plain child widget, so its own flags
    // are handed back.
    if (parent != parentWidget())
        setParent(parent, windowFlags());
    // The size must be final here, because the place below is worked out from width() and
    // height().
    adjustSize();
    if (const QWidget *main = CWinPosStore::MainWindow()) {
        const QRect frame = main->frameGeometry();
        move(frame.left() + (frame.width() - width()) / 2, frame.bottom() - 2 * height());
    }
    return true;
}

QString CProgressDlg::PercentText(int position, int range)
{
    return QStringLiteral("%1％").arg(position * 100 / qMax(range, 1));
}

void CProgressDlg::Show()
{
    m_nPos = 1;
    show();
    repaint();
}

void CProgressDlg::Hide()
{
    hide();
}

void CProgressDlg::StepIt()
{
    // The position is drawn before it moves on: with a range of 3 the steps draw 1, 2 and 3, shown
    // as 33, 66 and 100 percent.
    m_nDrawnPos = m_nPos;
    repaint();
    m_nPos = qMin(m_nPos + 1, m_nRange);
}

void CProgressDlg::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    if (m_nDrawnPos <= 0)
        return;
    QPainter painter(this);
    DrawBar(painter);
}

void CProgressDlg::DrawBar(QPainter &painter)
{
    const QRect area = m_bar->geometry().adjusted(2, 2, -2, -2);
    // Multiplied in 64 bits so that long ranges do not overflow; 50 of 200 over 276 pixels fills
    // 69.
    const int filled = int(qint64(area.width()) * m_nDrawnPos / m_nRange);
    const QString text = PercentText(m_nDrawnPos, m_nRange);
    const COLORREF window = FromQColor(palette().color(QPalette::Base));
    const COLORREF windowText = FromQColor(palette().color(QPalette::Text));

    PrintPainter dc(&painter);
    const int textHeight = dc.GetTextExtent(text).height();
    const int x = area.left() + area.width() / 2 - 16;
    const int y = qMax(area.top(), area.top() + (area.height() - textHeight) / 2);
    const int options = PrintPainter::ETO_CLIPPED | PrintPainter::ETO_OPAQUE;
    dc.SetBkColor(m_barColor);
    dc.SetTextColor(window);
    // The same text is drawn twice at one place, each time clipped to its part, so its colours
    // swap at the bar's edge.
    dc.ExtTextOut(x, y, options, QRect(area.left(), area.top(), filled, area.height()), text);
    dc.SetBkColor(window);
    dc.SetTextColor(windowText);
    dc.ExtTextOut(x, y, options, QRect(area.left() + filled, area.top(), area.width() - filled, area.height()), text);
}
