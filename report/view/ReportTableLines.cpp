/*
 * Reads and sets the border lines and background of a block of cells. Block turns the cursor into
 * a rectangle, and WalkLines visits each line of that rectangle once with the side it belongs to,
 * so that reading and applying agree on which line is frame and which is inner grid.
 * GetSelectionLines takes one sample for each side and lowers its flags where another line
 * differs. ApplyTableLines writes just the values whose flags are set, and Preset builds such a
 * setting from a small table.
 */
#include "ReportTableLines.h"

#include "ReportColors.h"
#include "ReportSelection.h"

#include <functional>

namespace {

using Pair = CTqbbData::Pair;
using Rect = CTqbbData::Rect;
using Setting = ReportTableLines::Setting;

// One line of the grid: the vertical (first) or horizontal (second) line
// of a vertex.
struct LineRef
{
    int row;
    int column;
    bool vertical;
};

// Every line of the block with the side it belongs to, the vertex after
// the block's last corner left out.
void WalkLines(const Rect &b, const std::function<void(const LineRef &, int side)> &visit)
{
    // The right and bottom edges belong to the vertices one past the block. A block of 2 rows and
    // 3 columns has 2 x 4 vertical and 3 x 3 horizontal lines, 17 in all: 10 of the frame and 7
    // inside.
    for (int r = b.top; r <= b.bottom; ++r) {
        visit({r, b.left, true}, Setting::Left);
        visit({r, b.right + 1, true}, Setting::Right);
        for (int c = b.left + 1; c <= b.right; ++c)
            visit({r, c, true}, Setting::Inner);
    }
    for (int c = b.left; c <= b.right; ++c) {
        visit({b.top, c, false}, Setting::Top);
        visit({b.bottom + 1, c, false}, Setting::Bottom);
        for (int r = b.top + 1; r <= b.bottom; ++r)
            visit({r, c, false}, Setting::Inner);
    }
}

// The writable form lets one line of a vertex be set while the vertex's other line keeps its
// value.
qint32 &Half(Pair &pair, bool vertical)
{
    return vertical ? pair.first : pair.second;
}

qint32 Half(const Pair &pair, bool vertical)
{
    return vertical ? pair.first : pair.second;
}

// The arrays reach every vertex and cell of the grid.
void Grow(CTqbbData &image)
{
    // A grid of 3 rows and 4 columns has 4 x 5 = 20 vertices but 12 cells; the extra row and
    // column of vertices carry the bottom and right edges. The conversion to qsizetype comes
    // before the product, so that it is not computed in int. Entries already present are kept.
    const qsizetype vertices = qsizetype(image.nRowNum + 1) * (image.nColNum + 1);
    while (image.m_lineStyles.size() < vertices)
        image.m_lineStyles.append({0, 0});
    while (image.m_lineColors.size() < vertices)
        image.m_lineColors.append({0, 0});
    const qsizetype cells = qsizetype(image.nRowNum) * image.nColNum;
    while (image.m_backColors.size() < cells)
        image.m_backColors.append(qint32(ReportColors::kWindow));
}

ReportTableLines::Line LineAt(const CTqbbData &image, const LineRef &at)
{
    // value() gives a default pair for a vertex beyond the end of a short array, so reading does
    // not need Grow. Both flags start true, and the caller lowers them.
    const int vertex = image.VertexIndex(at.row, at.column);
    return {Half(image.m_lineStyles.value(vertex), at.vertical), true,
            quint32(Half(image.m_lineColors.value(vertex), at.vertical)), true};
}

} // namespace

bool ReportTableLines::Block(const CTqbbData &image, const ReportCursor &given, Rect &block)
{
    if (image.nRowNum <= 0 || image.nColNum <= 0)
        return false;
    ReportCursor cursor = given;
    if (cursor.mode != ReportCursor::Ranges) {
        // A Rect is filled in the order left, top, right, bottom, hence the column before the row.
        block = {cursor.column, cursor.row, cursor.column, cursor.row};
        return true;
    }
    if (!cursor.extraRegions.isEmpty())
        return false;
    // Clamp alters the cursor it is given, so it works on the local copy and the caller's
    // selection stays as it is.
    ReportSelection::Clamp(cursor, image.nColNum, image.nRowNum);
    block = ReportSelection::Normalized(cursor.anchor);
    return true;
}

bool ReportTableLines::GetSelectionLines(const CTqbbData &image, const ReportCursor &cursor, Setting &setting)
{
    Rect b;
    if (!Block(image, cursor, b))
        return false;
    setting = Setting();
    // Any line of a side would do as its sample, because the walk below compares every line of
    // that side with it.
    setting.lines[Setting::Left] = LineAt(image, {b.top, b.left, true});
    setting.lines[Setting::Top] = LineAt(image, {b.top, b.left, false});
    setting.lines[Setting::Right] = LineAt(image, {b.bottom, b.right + 1, true});
    setting.lines[Setting::Bottom] = LineAt(image, {b.bottom + 1, b.right, false});
    Line &inner = setting.lines[Setting::Inner];
    // Rows 2 to 4 differ by 2, which makes three rows, and the line above row 3 is the sample. In
    // a smaller block the inner flags start false and the walk cannot raise them again.
    if (b.bottom - b.top >= 2)
        inner = LineAt(image, {b.top + 1, b.left, false});
    else if (b.right - b.left >= 2)
        inner = LineAt(image, {b.top, b.left + 1, true});
    else
        inner = {Thin, false, ReportColors::kButtonFace, false};
    WalkLines(b, [&](const LineRef &at, int side) {
        Line &line = setting.lines[side];
        const Line here = LineAt(image, at);
        // Once a flag is false it stays false, while the style and colour keep the sample's
        // values.
        line.styleSet = line.styleSet && here.style == line.style;
        line.colourSet = line.colourSet && here.colour == line.colour;
    });
    setting.background = quint32(image.m_backColors.value(image.CellIndex(b.top, b.left)));
    for (int r = b.top; r <= b.bottom; ++r) {
        for (int c = b.left; c <= b.right; ++c)
            setting.backgroundSet = setting.backgroundSet
                                 && quint32(image.m_backColors.value(image.CellIndex(r, c))) == setting.background;
    }
    return true;
}

bool ReportTableLines::ApplyTableLines(CTqbbData &image, const ReportCursor &cursor, const Setting &setting)
{
    Rect b;
    if (!Block(image, cursor, b))
        return false;
    // The arrays must reach every vertex and cell before the writes below, as indexing a QList
    // does not extend it.
    Grow(image);
    WalkLines(b, [&](const LineRef &at, int side) {
        const Line &line = setting.lines[side];
        const int vertex = image.VertexIndex(at.row, at.column);
        // A frame line is shared with the cell outside the block: the right line of the block is
        // also the left line of the next column, so that neighbour changes too.
        if (line.styleSet)
            Half(image.m_lineStyles[vertex], at.vertical) = line.style;
        if (line.colourSet)
            Half(image.m_lineColors[vertex], at.vertical) = qint32(line.colour);
    });
    if (setting.backgroundSet) {
        for (int r = b.top; r <= b.bottom; ++r) {
            for (int c = b.left; c <= b.right; ++c)
                image.m_backColors[image.CellIndex(r, c)] = qint32(setting.background);
        }
    }
    return true;
}

ReportTableLines::Setting ReportTableLines::Preset(int preset)
{
    struct Row
    {
        int frame; // -1: the frame's styles are left
        int inner; // -1: the grid's style is left
        bool frameColour;
        bool innerColour;
    };
    static constexpr Row kPresets[kPresetCount] = {
        {Thick, Thin, true, true},  {Thick, None, true, true}, {Thin, Thin, true, true},
        {Thick, -1, true, false},   {Thin, -1, true, false},   {-1, Thick, false, true},
        {-1, Thin, false, true},    {-1, None, false, true},   {None, None, false, true},
    };
    // The preset number is the index into the table, and a number outside it is moved to the
    // nearest end: 12 gives preset 8.
    const Row &row = kPresets[qBound(0, preset, kPresetCount - 1)];
    Setting setting;
    setting.backgroundSet = false;
    for (int side = 0; side < Setting::SideCount; ++side) {
        const bool inner = side == Setting::Inner;
        // Preset 3 is {Thick, -1, true, false}: the four sides become thick and black, while the
        // inner grid gets style 0 with its flag off and so stays as it is.
        const int style = inner ? row.inner : row.frame;
        setting.lines[side] = {qMax(style, 0), style >= 0, 0, inner ? row.innerColour : row.frameColour};
    }
    return setting;
}
