/*
 * Paints the whole button itself: background, icon, then frame, so the frame lies over the icon's
 * edges. The enter and leave events keep m_hovered, which drawFrame reads for flat buttons.
 */
#include "CTqButton.h"

#include <QEnterEvent>
#include <QPainter>
#include <qdrawutil.h>

CTqButton::CTqButton(QWidget *parent) : QPushButton(parent)
{
    setFlat(true);
    setAttribute(Qt::WA_Hover);
}

void CTqButton::SetIcon(const QIcon &icon, int cx, int cy)
{
    setIcon(icon);
    setIconSize(QSize(cx, cy));
    // sizeHint is the icon size, so layouts must be told that it may have changed.
    updateGeometry();
    update();
}

QSize CTqButton::sizeHint() const
{
    return iconSize();
}

void CTqButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    QRect iconRect = rect();
    if (isDown())
        iconRect.translate(1, 1);
    if (!icon().isNull())
        painter.drawPixmap(iconRect, icon().pixmap(iconRect.size(), devicePixelRatio()));
    drawFrame(painter, rect());
}

// The held-down state is tested before hovering, because a pressed flat button usually has the
// mouse over it and must look sunken.
void CTqButton::drawFrame(QPainter &painter, const QRect &rect) const
{
    if (!isFlat())
        qDrawWinButton(&painter, rect, palette(), isDown());
    else if (isDown())
        qDrawShadeRect(&painter, rect, palette(), true, 1);
    else if (m_hovered)
        qDrawShadeRect(&painter, rect, palette(), false, 1);
}

void CTqButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void CTqButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QPushButton::leaveEvent(event);
}
