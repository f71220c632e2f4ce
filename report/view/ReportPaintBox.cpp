/*
 * Runs a stored callback on each paint event, with a painter on the widget and its whole
 * rectangle.
 */
#include "ReportPaintBox.h"

#include "ui/ControlIds.h"

#include <QPainter>

ReportPaintBox::ReportPaintBox(int controlId, QSize size, Painter painter, QWidget *parent)
    : QWidget(parent), m_painter(std::move(painter))
{
    SetControlId(this, controlId);
    setMinimumSize(size);
}

void ReportPaintBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_painter(painter, rect());
}
