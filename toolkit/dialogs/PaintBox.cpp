/*
 * Passes the stored function a new painter and the whole box's rectangle, not just the exposed
 * part.
 */
#include "PaintBox.h"

#include <QPainter>

PaintBox::PaintBox(Painter painter, QWidget *parent) : QWidget(parent), m_painter(std::move(painter)) {}

void PaintBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_painter(painter, rect());
}
