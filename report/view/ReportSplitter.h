// The panes of a report window: at most two rows and two columns of views
// of one document, split by handles that the operator drags. Dragging a
// handle to the window's edge joins the panes again; splitting makes new
// views of the document. Panes of one column keep one width.
//
// GUI thread only; the panes belong to the splitter.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class CTqbbView;
class QSplitter;

class ReportSplitter : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxPanes = 2;
    using MakeView = std::function<CTqbbView *()>;

    // `first` is the first pane; `make` makes every further one.
    ReportSplitter(CTqbbView *first, MakeView make, QWidget *parent = nullptr);

    int Rows() const { return int(m_rows.size()); }
    int Columns() const { return m_nColumns; }
    CTqbbView *Pane(int row, int column) const;
    QList<CTqbbView *> Panes() const;
    // The pane that had the focus last.
    CTqbbView *ActivePane() const;

    // Divides into `rows` x `columns` panes (1 or 2 each), halving the
    // panes that are split; new panes scroll like their neighbours.
    void Split(int rows, int columns);

private:
    QSplitter *NewRow();
    void AddColumn(QSplitter *row, CTqbbView *copyOf);
    void OnRowsMoved();
    void OnColumnsMoved(QSplitter *moved);
    void Renumber();
    bool eventFilter(QObject *watched, QEvent *event) override;

    MakeView m_make;
    QSplitter *m_vertical;
    QList<QSplitter *> m_rows;
    int m_nColumns = 1;
    QPointer<CTqbbView> m_active;
};
