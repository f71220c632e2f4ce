#include "ResourceIcon.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

constexpr int kSize = 16;

void Cross(QPainter &p, const QColor &colour)
{
    p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

void Folder(QPainter &p, bool open)
{
    p.setPen(QColor(0x8a, 0x6d, 0x1f));
    p.setBrush(QColor(0xf0, 0xc8, 0x50));
    p.drawRect(QRectF(1.5, 4.5, 13, 9));
    p.drawRect(QRectF(1.5, 2.5, 5, 2));
    if (open) {
        p.setBrush(QColor(0xf8, 0xe0, 0x90));
        QPainterPath flap;
        flap.moveTo(3.5, 7.5);
        flap.lineTo(15.5, 7.5);
        flap.lineTo(13.5, 13.5);
        flap.lineTo(1.5, 13.5);
        flap.closeSubpath();
        p.drawPath(flap);
    }
}

void Sheet(QPainter &p, const QColor &lines)
{
    p.setPen(QColor(0x50, 0x50, 0x50));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 1.5, 11, 13));
    p.setPen(lines);
    for (double y = 4.5; y < 14; y += 3)
        p.drawLine(QPointF(3.5, y), QPointF(12.5, y));
    p.drawLine(QPointF(6.5, 2.5), QPointF(6.5, 13.5));
}

// Icons the program draws itself while no picture file stands for them:
// the folders and tables of the report trees and group lists, and the
// states of the data-relation checks.
const std::function<void(QPainter &)> *Drawing(int id)
{
    static const std::pair<int, std::function<void(QPainter &)>> drawings[] = {
        {304, [](QPainter &p) { Sheet(p, QColor(0x30, 0x80, 0x30)); }},
        {600, [](QPainter &p) { Folder(p, false); }},
        {601, [](QPainter &p) { Folder(p, true); }},
        {622, [](QPainter &p) { Sheet(p, QColor(0x90, 0x60, 0x20)); }},
        {625, [](QPainter &p) { Sheet(p, QColor(0x40, 0x60, 0xb0)); }},
        {700, [](QPainter &p) { Cross(p, QColor(0xc0, 0x20, 0x20)); }},
        {701,
         [](QPainter &p) {
             p.setPen(QPen(QColor(0x20, 0x90, 0x30), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
         }},
        {702,
         [](QPainter &p) {
             Cross(p, QColor(0x90, 0x40, 0x40));
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0x90, 0x40, 0x40));
             for (const QPointF &dot : {QPointF(8, 2), QPointF(2, 8), QPointF(14, 8), QPointF(8, 14)})
                 p.drawEllipse(dot, 1.2, 1.2);
         }},
        {703,
         [](QPainter &p) {
             p.setPen(QColor(0x40, 0x40, 0x40));
             p.setBrush(Qt::white);
             p.drawEllipse(QRectF(1.5, 4.5, 13, 7));
             p.setBrush(QColor(0x30, 0x60, 0xa0));
             p.drawEllipse(QPointF(8, 8), 2.2, 2.2);
         }},
    };
    for (const auto &[number, drawing] : drawings) {
        if (number == id)
            return &drawing;
    }
    return nullptr;
}

} // namespace

QIcon LoadResourceIcon(int id)
{
    const QString file = QStringLiteral(":/icons/%1.png").arg(id);
    if (QFile::exists(file))
        return QIcon(file);
    const auto *drawing = Drawing(id);
    if (!drawing)
        return QIcon();
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    (*drawing)(painter);
    painter.end();
    return QIcon(pixmap);
}
