// A box of a dialog that the dialog paints itself: a preview, a colour
// sample. It asks its painter on every paint event.
//
// GUI thread only.
#pragma once

#include <QWidget>

#include <functional>

class PaintBox : public QWidget
{
    Q_OBJECT

public:
    using Painter = std::function<void(QPainter &painter, const QRect &rect)>;

    PaintBox(Painter painter, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Painter m_painter;
};
