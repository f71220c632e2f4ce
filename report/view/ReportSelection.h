// The tests and changes of a report's selection that keys, clicks,
// drawing and the commands over selected cells share (ReportCursor holds
// the selection; a grid of `columns` x `rows` cells bounds it).
//
// Plain functions over values; thread-safe.
#pragma once

#include "report/model/ReportCursor.h"

#include <functional>

namespace ReportSelection {

using Rect = CTqbbData::Rect;

Rect Normalized(const Rect &rect);
// Whether the rectangle holds the cell; a row of -1 names a column heading
// (the rectangle spans all rows and the column), a column of -1 a row
// heading, both -1 the corner (the rectangle is the whole grid).
bool RectContainsCell(const Rect &rect, int column, int row, int columns, int rows);
// Only ranges select cells: an extra region or the anchor holds the cell.
bool IsInSelection(const ReportCursor &cursor, int column, int row, int columns, int rows);
// Each coordinate of the anchor into the grid on its own.
void Clamp(ReportCursor &cursor, int columns, int rows);
// Shift and Ctrl at a press or key on (column, row): neither drops the
// extra regions (true when there were any); Ctrl alone keeps the anchor as
// a region and starts a new one there; Shift changes nothing.
bool Extend(ReportCursor &cursor, int column, int row, bool shift, bool ctrl);
// Back to the current cell alone: both character ends at the caret.
void Collapse(ReportCursor &cursor);
// Every cell of every extra region and then of `base` (normalised), each
// region row by row; a cell in two regions comes twice.
void Walk(const ReportCursor &cursor, const Rect &base, const std::function<void(int column, int row)> &visit);

} // namespace ReportSelection
