// Draws a report's grid on one device, for a pane of the report view or a
// printed page: the headings, every cell with its background, side lines
// and coded text (aligned, spread, or merged over a range), and the
// current cell with its frame and the scrolled text being edited. The
// cells come from the document as the current edit state shows them.
//
// On the screen selected cells show inverted colours and the first visible
// column and row border the headings with thin lines; on a printer colours
// stay, lines are device units of a quarter millimetre and the page's last
// column and row get the right and bottom lines.
//
// GUI thread only; the painter, the document and the geometry must
// outlive the object.
#pragma once

#include "ReportDevice.h"
#include "ReportGeometry.h"

#include "core/LogFont.h"
#include "report/model/CReportCellFormat.h"
#include "report/model/ReportCursor.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class CTqbbDoc;
class PrintPainter;

class ReportGridPainter
{
public:
    // What one pane or page shows.
    struct Area
    {
        // The first cell shown and the device point of its top-left corner.
        int firstColumn = 0;
        int firstRow = 0;
        QPoint origin;
        // The device area to fill.
        QRect client;
        // The clip of merged texts: the grid without headings, or the
        // printable part of the page.
        QRect drawRect;
        // The row-number column's width and the column-letter row's height;
        // 0 where the pane has none. The corner only in the first pane.
        QSize heading;
        bool corner = false;
        // The last column and row whose right and bottom lines are drawn:
        // the report's own on the screen, the page's on a printer (-1 none).
        int lastColumn = -1;
        int lastRow = -1;
        // The current cell is drawn as such (the screen while not printing).
        bool showCurrent = true;
        // Characters are being chosen with the mouse: no inner frame.
        bool selectingChars = false;
    };

    ReportGridPainter(PrintPainter &dc, const CTqbbDoc &doc, const ReportGeometry &geometry,
                      const ReportDevice &device, const Area &area);

    // Corner, column letters and row numbers of the area.
    void DrawFrame();
    // One heading: column >= 0 and row -1 a column letter, column -1 and
    // row >= 0 a row number, both -1 the corner.
    void DrawHeading(int column, int row, const QRect &rect);
    // Every cell that meets `dirty`, the current cell, and the window colour
    // beyond the grid.
    void DrawGrid(const QRect &dirty);
    // Background and text of one cell.
    void DrawCell(int column, int row, QRect rect, const CReportCellFormat &format, const QString &text);
    // The side lines of one cell that it draws itself.
    void DrawCellBorders(int column, int row, const QRect &rect, const CReportCellFormat &format);
    void DrawCurrentCell();

    // The device rectangle of a cell (right and bottom outside).
    QRect CellRect(int column, int row) const;
    // The left (top) edge one pixel on past a thick left (top) line.
    static void AdjustForThickLines(QRect &rect, int leftStyle, int topStyle);
    // The font of the headings at a zoom.
    static LOGFONT HeadingFont(int zoom);

private:
    bool IsSelected(int column, int row) const;
    void DrawCellText(int column, int row, const QRect &rect, const CReportCellFormat &format, quint32 background);
    void DrawStackedLines(int firstColumn, int firstRow, int lastRow, int horizontal, const QRect &area,
                          const QRect &clip, quint32 background);
    // The text placed by its codes inside `area`: horizontally only when it
    // is narrower unless `evenWhenWider`.
    void DrawAligned(const QString &text, int horizontal, int vertical, const QRect &area, const QRect &clip,
                     bool selected, bool evenWhenWider = false);
    void DrawBorderLine(int column, int row, QPoint from, QPoint to, int style, quint32 colour, int side);

    PrintPainter &m_dc;
    const CTqbbDoc &m_doc;
    const ReportGeometry &m_geometry;
    ReportDevice m_device;
    Area m_area;
    ReportCursor m_cursor;
};
