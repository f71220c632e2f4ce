// A box of a report dialog that the dialog paints itself: a preview, a
// colour sample. It asks its painter on every paint event and keeps its
// control id.
//
// GUI thread only.
#pragma once

#include <QWidget>

#include <functional>

class ReportPaintBox : public QWidget
{
    Q_OBJECT

public:
    using Painter = std::function<void(QPainter &painter, const QRect &rect)>;

    ReportPaintBox(int controlId, QSize size, Painter painter, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Painter m_painter;
};
