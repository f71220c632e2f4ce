#include "MdiArrangement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include <cmath>

namespace {

// Each window's size is at least this share of the area, so that a long
// cascade starts again at the top left rather than shrinking its windows.
constexpr double kSmallestCascadeShare = 2.0 / 3.0;
// Up to this many windows tile in one row or column.
constexpr int kWindowsInAStrip = 3;

// The windows to arrange in the order given: shown, not minimised, each
// out of its maximised state.
QList<QMdiSubWindow *> ArrangedWindows(QMdiArea *area, QMdiArea::WindowOrder order)
{
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *window : area->subWindowList(order)) {
        if (window->isHidden() || window->isMinimized())
            continue;
        if (window->isMaximized())
            window->showNormal();
        windows.append(window);
    }
    return windows;
}

// How far each window of a cascade lies from the one before: its title bar.
int CascadeStep(QMdiSubWindow *window)
{
    QStyleOptionTitleBar option;
    option.initFrom(window);
    const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, window);
    return qMax(titleBar, window->fontMetrics().height()) + window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
}

// Taking a window out of its maximised state moves the focus to the first
// control of the window (a bar's box): the focus goes back where it was,
// so that typing goes on into the document.
class KeptFocus
{
public:
    explicit KeptFocus(QMdiArea *area) : m_focus(area->window()->focusWidget()) {}
    ~KeptFocus()
    {
        if (m_focus && m_focus->isVisible())
            m_focus->setFocus();
    }
    KeptFocus(const KeptFocus &) = delete;
    KeptFocus &operator=(const KeptFocus &) = delete;

private:
    QPointer<QWidget> m_focus;
};

} // namespace

// The windows keep their stacking: the one in front comes last, below and
// right of the others, whose title bars show above it.
void MdiArrangement::cascade(QMdiArea *area)
{
    const KeptFocus focus(area);
    QMdiSubWindow *active = area->currentSubWindow();
    const QList<QMdiSubWindow *> windows = ArrangedWindows(area, QMdiArea::StackingOrder);
    if (windows.isEmpty())
        return;
    const QRect room = area->viewport()->rect();
    const int step = qMax(1, CascadeStep(windows.first()));
    const QSize smallest(int(room.width() * kSmallestCascadeShare), int(room.height() * kSmallestCascadeShare));
    const int fitting = 1 + qMin((room.width() - smallest.width()) / step, (room.height() - smallest.height()) / step);
    const int steps = qMax(1, qMin(int(windows.size()), fitting));
    const QSize size(room.width() - (steps - 1) * step, room.height() - (steps - 1) * step);
    for (int i = 0; i < windows.size(); ++i) {
        const int offset = (i % steps) * step;
        windows[i]->setGeometry(QRect(room.topLeft() + QPoint(offset, offset), size));
        windows[i]->raise();
    }
    if (active && windows.contains(active)) {
        active->raise();
        area->setActiveSubWindow(active);
    }
}

void MdiArrangement::tile(QMdiArea *area, Qt::Orientation orientation)
{
    const KeptFocus focus(area);
    QMdiSubWindow *active = area->currentSubWindow();
    const QList<QMdiSubWindow *> windows = ArrangedWindows(area, QMdiArea::CreationOrder);
    const int count = int(windows.size());
    if (count == 0)
        return;
    int columns = orientation == Qt::Vertical ? count : 1;
    if (count > kWindowsInAStrip) {
        const int fewer = int(std::sqrt(double(count)));
        const int more = (count + fewer - 1) / fewer;
        columns = orientation == Qt::Vertical ? more : fewer;
    }
    const int rows = (count + columns - 1) / columns;
    const QRect room = area->viewport()->rect();
    const int height = room.height() / rows;
    for (int row = 0; row < rows; ++row) {
        // The last row's windows share its width.
        const int first = row * columns;
        const int inRow = qMin(columns, count - first);
        const int width = room.width() / inRow;
        for (int i = 0; i < inRow; ++i) {
            const int right = i + 1 == inRow ? room.right() : room.left() + (i + 1) * width - 1;
            const int bottom = row + 1 == rows ? room.bottom() : room.top() + (row + 1) * height - 1;
            windows[first + i]->setGeometry(
                QRect(QPoint(room.left() + i * width, room.top() + row * height), QPoint(right, bottom)));
        }
    }
    if (active && windows.contains(active))
        area->setActiveSubWindow(active);
}
