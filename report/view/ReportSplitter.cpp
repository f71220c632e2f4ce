/*
 * Keeps a grid of report panes as one vertical splitter whose children are horizontal splitters,
 * one for each row. Split adds or removes panes to reach the wanted grid, while the two handle
 * slots remove a row or column once its size has dropped to 0. Each of these ends in Renumber, so
 * every pane knows its place and the size of the grid. The order of m_rows has to match the order
 * of the widgets in m_vertical, because sizes and panes are looked up by the same index. An event
 * filter on the panes records which one had the focus last.
 */
#include "ReportSplitter.h"

#include "CTqbbView.h"

#include "ui/Document.h"

#include <QEvent>
#include <QSplitter>
#include <QVBoxLayout>

ReportSplitter::ReportSplitter(CTqbbView *first, MakeView make, QWidget *parent)
    : QWidget(parent), m_make(std::move(make)), m_vertical(new QSplitter(Qt::Vertical, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_vertical);
    connect(m_vertical, &QSplitter::splitterMoved, this, &ReportSplitter::OnRowsMoved);
    QSplitter *row = NewRow();
    // A minimum of one pixel lets a handle be dragged almost to the edge before the pane collapses
    // to size 0, which the handle slots take as a join.
    first->setMinimumSize(1, 1);
    first->installEventFilter(this);
    row->addWidget(first);
    m_active = first;
    Renumber();
}

QSplitter *ReportSplitter::NewRow()
{
    auto *row = new QSplitter(Qt::Horizontal);
    m_vertical->addWidget(row);
    // The row is both the sender and the captured pointer, so the connection ends when the row is
    // deleted.
    connect(row, &QSplitter::splitterMoved, this, [this, row] { OnColumnsMoved(row); });
    m_rows.append(row);
    return row;
}

CTqbbView *ReportSplitter::Pane(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_rows.at(row)->count())
        return nullptr;
    return qobject_cast<CTqbbView *>(m_rows.at(row)->widget(column));
}

QList<CTqbbView *> ReportSplitter::Panes() const
{
    QList<CTqbbView *> panes;
    for (int r = 0; r < Rows(); ++r) {
        for (int c = 0; c < m_nColumns; ++c) {
            if (CTqbbView *pane = Pane(r, c))
                panes.append(pane);
        }
    }
    return panes;
}

CTqbbView *ReportSplitter::ActivePane() const
{
    // The QPointer turns null when its pane is deleted by a join, and the top left pane then
    // stands in.
    if (m_active && Panes().contains(m_active))
        return m_active;
    return Pane(0, 0);
}

void ReportSplitter::AddColumn(QSplitter *row, CTqbbView *copyOf)
{
    CTqbbView *pane = m_make ? m_make() : nullptr;
    if (!pane)
        return;
    pane->setMinimumSize(1, 1);
    pane->installEventFilter(this);
    row->addWidget(pane);
    // The scroll position is copied after the initial update, so it is the last one set on the new
    // pane.
    pane->onInitialUpdate();
    if (copyOf)
        pane->SetFirstVisible(copyOf->FirstVisibleColumn(), copyOf->FirstVisibleRow());
}

namespace {

// The space of one direction shared alike.
QList<int> Halves(int total, int count)
{
    QList<int> sizes;
    for (int i = 0; i < count; ++i)
        sizes.append(total / count);
    return sizes;
}

} // namespace

void ReportSplitter::Split(int rows, int columns)
{
    // Columns are settled before rows, so that a new row is filled at once with the final number
    // of columns, each pane copying the scroll position of the one above it.
    rows = qBound(1, rows, kMaxPanes);
    columns = qBound(1, columns, kMaxPanes);
    while (m_nColumns < columns) {
        for (QSplitter *row : std::as_const(m_rows))
            AddColumn(row, qobject_cast<CTqbbView *>(row->widget(row->count() - 1)));
        ++m_nColumns;
    }
    while (m_nColumns > columns) {
        for (QSplitter *row : std::as_const(m_rows))
            delete row->widget(row->count() - 1);
        --m_nColumns;
    }
    while (Rows() < rows) {
        const int above = Rows() - 1;
        QSplitter *row = NewRow();
        for (int c = 0; c < m_nColumns; ++c)
            AddColumn(row, Pane(above, c));
        row->setSizes(m_rows.first()->sizes());
    }
    // Deleting a row's splitter deletes its panes too, as they are its children.
    while (Rows() > rows)
        delete m_rows.takeLast();
    // The floor of 2 gives each of two panes at least one pixel; a width of 0 would give sizes of
    // 0, which a splitter shows as collapsed panes.
    const int width = qMax(2, m_vertical->width());
    for (QSplitter *row : std::as_const(m_rows))
        row->setSizes(Halves(width, m_nColumns));
    m_vertical->setSizes(Halves(qMax(2, m_vertical->height()), Rows()));
    Renumber();
}

void ReportSplitter::OnRowsMoved()
{
    const QList<int> sizes = m_vertical->sizes();
    // The last row is never removed. The slot returns after one removal, since the sizes read
    // before it no longer match the rows.
    for (int r = 0; r < sizes.size() && Rows() > 1; ++r) {
        if (sizes.at(r) == 0) {
            delete m_rows.takeAt(r);
            Renumber();
            return;
        }
    }
}

void ReportSplitter::OnColumnsMoved(QSplitter *moved)
{
    const QList<int> sizes = moved->sizes();
    for (int c = 0; c < sizes.size() && m_nColumns > 1; ++c) {
        if (sizes.at(c) == 0) {
            // The column goes from every row, not just the dragged one, to keep the grid
            // rectangular: sizes {0, 800} remove column 0, and the former column 1 becomes column
            // 0.
            for (QSplitter *row : std::as_const(m_rows))
                delete row->widget(c);
            --m_nColumns;
            Renumber();
            return;
        }
    }
    // setSizes does not emit splitterMoved, so passing the widths on to the other rows does not
    // call this slot again.
    for (QSplitter *row : std::as_const(m_rows)) {
        if (row != moved)
            row->setSizes(sizes);
    }
}

void ReportSplitter::Renumber()
{
    for (int r = 0; r < Rows(); ++r) {
        for (int c = 0; c < m_nColumns; ++c) {
            if (CTqbbView *pane = Pane(r, c))
                pane->SetPane(this, r, c, Rows(), m_nColumns);
        }
    }
}

bool ReportSplitter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *pane = qobject_cast<CTqbbView *>(watched))
            m_active = pane;
    }
    // The focus is only noted here; the event still goes on to the pane.
    return QWidget::eventFilter(watched, event);
}
