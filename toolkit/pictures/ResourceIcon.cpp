/*
 * Supplies the toolkit's small icons by drawing them in code instead of loading image files.
 * LoadResourceIcon() sends the program's own icon to the icon theme; for any other id it prepares
 * a transparent pixmap at each of two sizes and lets Draw() pick the drawing function. These
 * functions all work in the same 16 x 16 coordinates, and the painter's scale fits them to the
 * pixmap. Shapes painted later cover earlier ones, and pen and brush stay set between steps, so
 * the order of statements within a function matters.
 */
#include "ResourceIcon.h"

#include "store/ProgramFolder.h"
#include "ui/IconTheme.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace {

// Side of the square the drawing coordinates refer to, and the pixel size of the smaller pixmap.
constexpr int kSize = 16;

void Folder(QPainter &p, bool open)
{
    p.setPen(QColor(0x8a, 0x6d, 0x1f));
    p.setBrush(QColor(0xf0, 0xc8, 0x50));
    // Coordinates ending in .5 put the centre of a one-pixel pen in the middle of a pixel, so
    // upright and level edges stay crisp at scale 1 despite antialiasing.
    p.drawRect(QRectF(1.5, 4.5, 13, 9));
    p.drawRect(QRectF(1.5, 2.5, 5, 2));
    if (open) {
        p.setBrush(QColor(0xf8, 0xe0, 0x90));
        // The flap shares the folder's lower left corner at (1.5, 13.5) and leans to the right,
        // one unit past the body's right edge at 14.5.
        QPainterPath flap;
        flap.moveTo(3.5, 7.5);
        flap.lineTo(15.5, 7.5);
        flap.lineTo(13.5, 13.5);
        flap.lineTo(1.5, 13.5);
        flap.closeSubpath();
        p.drawPath(flap);
    }
}

// The line colour is all that tells the report, entry and table icons apart.
void Sheet(QPainter &p, const QColor &lines)
{
    p.setPen(QColor(0x50, 0x50, 0x50));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 1.5, 11, 13));
    p.setPen(lines);
    // Four lines, at 4.5, 7.5, 10.5 and 13.5; the sheet's lower edge is at 14.5.
    for (double y = 4.5; y < 14; y += 3)
        p.drawLine(QPointF(3.5, y), QPointF(12.5, y));
    p.drawLine(QPointF(6.5, 2.5), QPointF(6.5, 13.5));
}

// A bolt of lightning, the sign of the supply network's pictures.
void Bolt(QPainter &p, const QRectF &box)
{
    // Turns fractions of the box into coordinates, so one outline fits any box. In the
    // substation's box (4, 3, 8, 10) the tip at (0.6, 0) lands on (8.8, 3) and the foot at (0.35,
    // 1) on (6.8, 13).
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
    // The bolt sets its own brush and switches the pen off, so it has to come after the framed
    // square.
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
    // The control point only pulls the curve: at mid-span the wire hangs at y = 6.75, halfway
    // between the ends at 4.5 and the control point at 9.
    wire.quadTo(QPointF(8, 9), QPointF(14.5, 4.5));
    p.drawPath(wire);
}

void Transformer(QPainter &p)
{
    // Without a brush both rings stay visible where they overlap. The centres are 4 apart and the
    // radii 4.2, so the overlap runs from x = 5.8 to 10.2.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x20, 0x50, 0x90), 1.5));
    p.drawEllipse(QPointF(6, 8), 4.2, 4.2);
    p.setPen(QPen(QColor(0x90, 0x30, 0x20), 1.5));
    p.drawEllipse(QPointF(10, 8), 4.2, 4.2);
}

void Network(QPainter &p)
{
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    // The connections are drawn before the nodes, whose discs then cover the line ends.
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
    // Both forms stand on y = 14.5; the one with a chimney has a lower body that starts at 7.5
    // instead of 3.5.
    p.drawRect(QRectF(2.5, chimney ? 7.5 : 3.5, 11, chimney ? 7 : 11));
    // The chimney ends at 2.5 + 5 = 7.5, exactly on the roof line.
    if (chimney)
        p.drawRect(QRectF(10.5, 2.5, 2, 5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf0, 0xf0, 0xa0));
    // Windows stand in three columns, at x = 4, 7.5 and 11. The tall body gets two rows, at 5 and
    // 8.5, as 12 is no longer below the limit; the low one gets a single row at 9.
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
    // The slanted strokes and the upright one meet at (8, 8), and two level bars cross the upright
    // below that point.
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
    // The red head covers the top three units of the sheet and shares its outline.
    p.drawRect(QRectF(1.5, 2.5, 13, 3));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x70, 0x70, 0x70));
    // Three rows, at 7.5, 10 and 12.5, by four columns, at 3.5, 6, 8.5 and 11, make twelve day
    // cells.
    for (double y = 7.5; y < 14; y += 2.5) {
        for (double x = 3.5; x < 13; x += 2.5)
            p.drawRect(QRectF(x, y, 1.5, 1.5));
    }
}

// A calendar with one day marked.
void BusinessMonth(QPainter &p)
{
    Calendar(p);
    // Only the brush is changed: Calendar() leaves the pen switched off. The square from 7.7 to
    // 10.3 across and 9.7 to 12.3 down hides the whole cell at (8.5, 10), so moving the calendar's
    // cells means moving this mark too.
    p.setBrush(QColor(0x20, 0x60, 0xc0));
    p.drawRect(QRectF(7.7, 9.7, 2.6, 2.6));
}

// Three books standing on a shelf.
void Books(QPainter &p)
{
    const struct
    {
        double x;
        double top;
        double width;
        QColor colour;
    } books[] = {{1.5, 4.5, 3.5, QColor(0xb0, 0x40, 0x30)},
                 {5.5, 2.5, 4, QColor(0x30, 0x80, 0x50)},
                 {10, 5.5, 4, QColor(0x30, 0x60, 0xb0)}};
    for (const auto &book : books) {
        p.setPen(QColor(0x30, 0x30, 0x30));
        p.setBrush(book.colour);
        // The height is taken from the top so that all books end at 13.5, just above the shelf: a
        // top of 2.5 gives a height of 11.
        p.drawRect(QRectF(book.x, book.top, book.width, 13.5 - book.top));
        p.setPen(QColor(0xf0, 0xe0, 0xa0));
        // The band keeps one unit away from both sides of the book, whatever its width.
        p.drawLine(QPointF(book.x + 1, book.top + 2.5), QPointF(book.x + book.width - 1, book.top + 2.5));
    }
    p.setPen(QPen(QColor(0x80, 0x50, 0x20), 1.5));
    p.drawLine(QPointF(0.5, 14.5), QPointF(15.5, 14.5));
}

// A closed ledger: its spine and its label.
void Book(QPainter &p)
{
    p.setPen(QColor(0x20, 0x30, 0x60));
    p.setBrush(QColor(0x40, 0x70, 0xc0));
    p.drawRect(QRectF(3.5, 1.5, 10, 13));
    p.setBrush(QColor(0x20, 0x40, 0x80));
    // The spine is laid over the left part of the cover and reuses the cover's outline pen.
    p.drawRect(QRectF(3.5, 1.5, 2.5, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7.5, 4, 4.5, 3));
}

void Key(QPainter &p)
{
    p.setPen(QColor(0x80, 0x60, 0x10));
    p.setBrush(QColor(0xf0, 0xc8, 0x40));
    p.drawRect(QRectF(7, 7, 8, 2));
    p.drawRect(QRectF(11.5, 9, 1.5, 2.5));
    p.drawRect(QRectF(13.5, 9, 1.5, 2));
    // The round bow comes after the shaft and hides its beginning: it reaches to x = 8.8, while
    // the shaft starts at 7.
    p.drawEllipse(QPointF(5, 8), 3.8, 3.8);
    // The hole is painted white and is not transparent, so it stays white on a coloured
    // background.
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(4, 8), 1.2, 1.2);
}

// Last year's sheet and an arrow into this year's, which is blank until
// the item was carried over and then holds its lines too.
void CarryOver(QPainter &p, bool carried)
{
    // Draws one sheet from its left edge: solid and white with lines, or only a dotted outline
    // that lets the background through.
    const auto sheet = [&p](double left, bool filled) {
        p.setPen(filled ? QPen(QColor(0x50, 0x50, 0x50)) : QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DotLine));
        p.setBrush(filled ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
        p.drawRect(QRectF(left, 2.5, 6, 11));
        if (!filled)
            return;
        p.setPen(QColor(0x40, 0x60, 0xb0));
        // Three lines, at 5.5, 8 and 10.5.
        for (double y = 5.5; y < 12; y += 2.5)
            p.drawLine(QPointF(left + 1.5, y), QPointF(left + 4.5, y));
    };
    sheet(0.5, true);
    sheet(9.5, carried);
    // The arrow is drawn last because it lies across both sheets: it starts at 4.5 in the left one
    // and its tip at 11.5 is inside the right one, which begins at 9.5.
    p.setPen(QPen(QColor(0x20, 0x90, 0x30), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(4.5, 8), QPointF(11, 8));
    p.drawPolyline(QPolygonF({QPointF(8.5, 5), QPointF(11.5, 8), QPointF(8.5, 11)}));
}

void Person(QPainter &p)
{
    p.setPen(QColor(0x20, 0x40, 0x70));
    p.setBrush(QColor(0x50, 0x80, 0xc0));
    QPainterPath body(QPointF(2.5, 15));
    // The shoulders rise only to about y = 10.1, as the curve does not reach its control points at
    // 8.5. That is a little below the head, which ends at 5.5 + 3.2 = 8.7.
    body.cubicTo(QPointF(2.5, 8.5), QPointF(13.5, 8.5), QPointF(13.5, 15));
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(QColor(0xf0, 0xc8, 0xa0));
    p.drawEllipse(QPointF(8, 5.5), 3.2, 3.2);
}

void Gear(QPainter &p)
{
    // Flat caps end each tooth exactly at radius 7; other caps would lengthen it by half the pen
    // width.
    p.setPen(QPen(QColor(0x60, 0x70, 0x88), 2.6, Qt::SolidLine, Qt::FlatCap));
    for (int tooth = 0; tooth < 8; ++tooth) {
        // Steps of 45 degrees. As y grows downwards, tooth 2 points down, to (8, 15).
        const double angle = tooth * std::numbers::pi / 4;
        p.drawLine(QPointF(8, 8), QPointF(8 + 7 * std::cos(angle), 8 + 7 * std::sin(angle)));
    }
    p.setPen(QColor(0x40, 0x48, 0x58));
    p.setBrush(QColor(0x90, 0xa0, 0xb8));
    // The disc hides the inner part of the spokes, so that only the stretch from about radius 5 to
    // 7 shows as teeth.
    p.drawEllipse(QPointF(8, 8), 5, 5);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 8), 2, 2);
}

// The "#" that every report variable begins with.
void Variable(QPainter &p)
{
    p.setPen(QColor(0x50, 0x50, 0x50));
    p.setBrush(QColor(0xe8, 0xf0, 0xff));
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
    p.setPen(QPen(QColor(0x20, 0x50, 0xa0), 1.4));
    // Both upright strokes lean by one unit over their height, while the level ones are straight.
    p.drawLine(QPointF(6.5, 3.5), QPointF(5.5, 12.5));
    p.drawLine(QPointF(10.5, 3.5), QPointF(9.5, 12.5));
    p.drawLine(QPointF(3.5, 6.5), QPointF(12.5, 6.5));
    p.drawLine(QPointF(3.5, 9.5), QPointF(12.5, 9.5));
}

// A small table with the marked part shaded: a column or the head row.
void Grid(QPainter &p, const QRectF &marked)
{
    const QRectF table(1.5, 2.5, 13, 11);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(table);
    p.setBrush(QColor(0x60, 0x90, 0xd0));
    // The shading lies over the white ground but under the outline and the inner lines, which
    // would otherwise be partly hidden. Callers pass a rectangle that fits these lines: the column
    // runs from 5.5 to 10.5, the head row from 2.5 to 5.5.
    p.drawRect(marked);
    p.setPen(QColor(0x50, 0x50, 0x50));
    p.setBrush(Qt::NoBrush);
    p.drawRect(table);
    for (double x : {5.5, 10.5})
        p.drawLine(QPointF(x, table.top()), QPointF(x, table.bottom()));
    for (double y : {5.5, 9.5})
        p.drawLine(QPointF(table.left(), y), QPointF(table.right(), y));
}

// A page with its head and foot fields marked.
void PageFields(QPainter &p)
{
    p.setPen(QColor(0x50, 0x50, 0x50));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 1.5, 11, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd0, 0x80, 0x30));
    p.drawRect(QRectF(4, 3, 8, 2));
    p.drawRect(QRectF(4, 11, 8, 2));
    p.setPen(QColor(0xb0, 0xb0, 0xb0));
    // The grey text lines keep to the space between the head field, which ends at 5, and the foot
    // field, which begins at 11.
    for (double y : {6.5, 8.0, 9.5})
        p.drawLine(QPointF(4, y), QPointF(12, y));
}

void Electricity(QPainter &p)
{
    p.setPen(QColor(0x20, 0x30, 0x50));
    p.setBrush(QColor(0x30, 0x60, 0xa0));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    Bolt(p, QRectF(4, 2.5, 8, 11));
}

void Cross(QPainter &p, const QColor &colour)
{
    // Round caps reach half the pen width, 1.25, beyond the end points, so the strokes need this
    // distance from the edge.
    p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

void Tick(QPainter &p)
{
    p.setPen(QPen(QColor(0x20, 0x90, 0x30), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
}

void FailedCheck(QPainter &p)
{
    Cross(p, QColor(0x90, 0x40, 0x40));
    // Cross() leaves its 2.5 wide pen set; without this the small dots would be drawn with a thick
    // rim.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x90, 0x40, 0x40));
    for (const QPointF &dot : {QPointF(8, 2), QPointF(2, 8), QPointF(14, 8), QPointF(8, 14)})
        p.drawEllipse(dot, 1.2, 1.2);
}

// An eye: a check still to be looked at.
void Unchecked(QPainter &p)
{
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(1.5, 4.5, 13, 7));
    p.setBrush(QColor(0x30, 0x60, 0xa0));
    p.drawEllipse(QPointF(8, 8), 2.2, 2.2);
}

// The picture of every icon but the program's, on a 16 x 16 square.
void Draw(IconId id, QPainter &p)
{
    // Several ids share a function and differ only in its arguments. An id without a case draws
    // nothing and leaves its pixmap transparent, so a new id needs a case here.
    switch (id) {
    case IconId::Program: // from the icon theme
        break;
    case IconId::AccountSets:
        Books(p);
        break;
    case IconId::Report:
        Sheet(p, QColor(0x30, 0x80, 0x30));
        break;
    case IconId::Electricity:
        Electricity(p);
        break;
    case IconId::Folder:
        Folder(p, false);
        break;
    case IconId::OpenFolder:
        Folder(p, true);
        break;
    case IconId::Calendar:
        Calendar(p);
        break;
    case IconId::Book:
        Book(p);
        break;
    case IconId::BusinessMonth:
        BusinessMonth(p);
        break;
    case IconId::Password:
        Key(p);
        break;
    case IconId::ToCarry:
        CarryOver(p, false);
        break;
    case IconId::Carried:
        CarryOver(p, true);
        break;
    case IconId::Operator:
        Person(p);
        break;
    case IconId::Setting:
        Gear(p);
        break;
    case IconId::Variable:
        Variable(p);
        break;
    case IconId::Entry:
        Sheet(p, QColor(0x90, 0x60, 0x20));
        break;
    case IconId::Table:
        Sheet(p, QColor(0x40, 0x60, 0xb0));
        break;
    case IconId::Column:
        Grid(p, QRectF(5.5, 2.5, 5, 11));
        break;
    case IconId::ColumnHead:
        Grid(p, QRectF(1.5, 2.5, 13, 3));
        break;
    case IconId::PageField:
        PageFields(p);
        break;
    case IconId::Substation:
        Substation(p);
        break;
    case IconId::Line:
        Line(p);
        break;
    case IconId::Transformer:
        Transformer(p);
        break;
    case IconId::Network:
        Network(p);
        break;
    case IconId::Office:
        Building(p, false);
        break;
    case IconId::Industry:
        Building(p, true);
        break;
    case IconId::Tariff:
        Price(p);
        break;
    case IconId::Cross:
        Cross(p, QColor(0xc0, 0x20, 0x20));
        break;
    case IconId::Tick:
        Tick(p);
        break;
    case IconId::FailedCheck:
        FailedCheck(p);
        break;
    case IconId::Unchecked:
        Unchecked(p);
        break;
    }
}

} // namespace

// Needs a running GUI application, as pixmaps do, and draws the pictures anew on every call.
QIcon LoadResourceIcon(IconId id)
{
    if (id == IconId::Program)
        return IconTheme::windowIcon(ProgramFolder::internalName().toLower(), QStringLiteral("x-office-spreadsheet"));
    // Drawn for small and large icon views alike: an icon does not grow a
    // picture beyond its size.
    QIcon icon;
    // One pixmap of 16 and one of 32 pixels. The larger is drawn from the same coordinates, not
    // enlarged from the smaller, so its edges stay sharp.
    for (int scale : {1, 2}) {
        QPixmap pixmap(kSize * scale, kSize * scale);
        // A new pixmap has undefined content, so it is cleared before anything is drawn on it.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // From here on one unit is `scale` pixels: a corner at 13.5 falls on pixel position 27 in
        // the larger pixmap, and pen widths double as well.
        painter.scale(scale, scale);
        Draw(id, painter);
        // Drawing is finished before the icon takes the pixmap.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
