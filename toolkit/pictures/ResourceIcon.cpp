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

// A bolt of lightning, the sign of the supply network's pictures.
void Bolt(QPainter &p, const QRectF &box)
{
    const auto at = [&box](double x, double y) { return QPointF(box.x() + x * box.width(), box.y() + y * box.height()); };
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe0, 0xa0, 0x10));
    p.drawPolygon(QPolygonF({at(0.6, 0), at(0.15, 0.55), at(0.45, 0.55), at(0.35, 1), at(0.85, 0.4), at(0.55, 0.4)}));
}

void Substation(QPainter &p)
{
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(QColor(0xd8, 0xd8, 0xd8));
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    Bolt(p, QRectF(4, 3, 8, 10));
}

void Line(QPainter &p)
{
    p.setPen(QPen(QColor(0x60, 0x40, 0x20), 1.5));
    p.drawLine(QPointF(3.5, 3), QPointF(3.5, 15));
    p.drawLine(QPointF(12.5, 3), QPointF(12.5, 15));
    p.drawLine(QPointF(1, 4.5), QPointF(6, 4.5));
    p.drawLine(QPointF(10, 4.5), QPointF(15, 4.5));
    p.setPen(QColor(0x30, 0x30, 0x90));
    p.setBrush(Qt::NoBrush);
    QPainterPath wire(QPointF(1.5, 4.5));
    wire.quadTo(QPointF(8, 9), QPointF(14.5, 4.5));
    p.drawPath(wire);
}

void Transformer(QPainter &p)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x20, 0x50, 0x90), 1.5));
    p.drawEllipse(QPointF(6, 8), 4.2, 4.2);
    p.setPen(QPen(QColor(0x90, 0x30, 0x20), 1.5));
    p.drawEllipse(QPointF(10, 8), 4.2, 4.2);
}

void Network(QPainter &p)
{
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    p.drawLine(QPointF(8, 3.5), QPointF(3.5, 12.5));
    p.drawLine(QPointF(8, 3.5), QPointF(12.5, 12.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe0, 0xa0, 0x10));
    p.drawEllipse(QPointF(8, 3.5), 2.5, 2.5);
    p.setBrush(QColor(0x30, 0x70, 0xb0));
    p.drawEllipse(QPointF(3.5, 12.5), 2.3, 2.3);
    p.drawEllipse(QPointF(12.5, 12.5), 2.3, 2.3);
}

void Building(QPainter &p, bool chimney)
{
    p.setPen(QColor(0x50, 0x40, 0x30));
    p.setBrush(QColor(0xc8, 0x90, 0x60));
    p.drawRect(QRectF(2.5, chimney ? 7.5 : 3.5, 11, chimney ? 7 : 11));
    if (chimney)
        p.drawRect(QRectF(10.5, 2.5, 2, 5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf0, 0xf0, 0xa0));
    for (double y = chimney ? 9 : 5; y < 12; y += 3.5) {
        for (double x = 4; x < 12; x += 3.5)
            p.drawRect(QRectF(x, y, 2, 2));
    }
}

void Price(QPainter &p)
{
    p.setPen(QColor(0x80, 0x60, 0x10));
    p.setBrush(QColor(0xf0, 0xd0, 0x50));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(QColor(0x70, 0x40, 0x00), 1.3));
    p.drawLine(QPointF(5, 4.5), QPointF(8, 8));
    p.drawLine(QPointF(11, 4.5), QPointF(8, 8));
    p.drawLine(QPointF(8, 8), QPointF(8, 12.5));
    p.drawLine(QPointF(5.5, 8.5), QPointF(10.5, 8.5));
    p.drawLine(QPointF(5.5, 10.5), QPointF(10.5, 10.5));
}

void Calendar(QPainter &p)
{
    p.setPen(QColor(0x50, 0x50, 0x50));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 2.5, 13, 12));
    p.setBrush(QColor(0xc0, 0x30, 0x30));
    p.drawRect(QRectF(1.5, 2.5, 13, 3));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x70, 0x70, 0x70));
    for (double y = 7.5; y < 14; y += 2.5) {
        for (double x = 3.5; x < 13; x += 2.5)
            p.drawRect(QRectF(x, y, 1.5, 1.5));
    }
}

// Icons the program draws itself while no picture file stands for them:
// the folders and tables of the report trees and group lists, the states of
// the data-relation checks, and the electricity module's entries and code
// tables (network, substations, lines, transformers, offices, industries,
// tariffs, table periods).
const std::function<void(QPainter &)> *Drawing(int id)
{
    static const std::pair<int, std::function<void(QPainter &)>> drawings[] = {
        {304, [](QPainter &p) { Sheet(p, QColor(0x30, 0x80, 0x30)); }},
        {600, [](QPainter &p) { Folder(p, false); }},
        {606, Calendar},
        {680, Substation},
        {681, Line},
        {682, Transformer},
        {683, Network},
        {685, [](QPainter &p) { Building(p, false); }},
        {686, [](QPainter &p) { Building(p, true); }},
        {688, Price},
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
    // Drawn for small and large icon views alike: an icon does not grow a
    // picture beyond its size.
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pixmap(kSize * scale, kSize * scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        (*drawing)(painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
