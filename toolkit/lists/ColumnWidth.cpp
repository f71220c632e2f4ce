/*
 * Widens one tree column to its longest item and raises the minimum width of the view or its
 * holder to match.
 */
#include "ColumnWidth.h"

#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>

void ColumnWidth::WidenToContents(QTreeView *view, int column, QWidget *holder)
{
    if (!view)
        return;
    // The tree's own measure, public only as an item view's.
    const int needed = static_cast<const QAbstractItemView *>(view)->sizeHintForColumn(column);
    if (needed <= view->columnWidth(column))
        return;
    // Set before header()->length() is read, so the total below includes the new width.
    view->setColumnWidth(column, needed);
    const int frame = 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width();
    // Nine tenths of the screen is the cap, 1728 of 1920 pixels; 0 means no screen and no cap.
    const int screen = view->screen() ? view->screen()->availableGeometry().width() * 9 / 10 : 0;
    const int wanted = view->header()->length() + frame;
    QWidget *widget = holder ? holder : view;
    if (wanted > widget->minimumWidth())
        widget->setMinimumWidth(screen > 0 ? qMin(wanted, screen) : wanted);
}
