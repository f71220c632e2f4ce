// A plain report grid for the report tests and those above them: empty
// cells with thin lines, left-aligned, text formats, 30 mm columns and 8 mm
// rows; the tests put in the texts, lines and formats they need.
#pragma once

#include "report/model/CTqbbData.h"

inline CTqbbData GridImage(int rows, int columns)
{
    CTqbbData image;
    image.nRowNum = rows;
    image.nColNum = columns;
    image.m_lineStyles = QList<CTqbbData::Pair>((rows + 1) * (columns + 1), {1, 1});
    image.m_lineColors = QList<CTqbbData::Pair>((rows + 1) * (columns + 1), {0, 0});
    image.m_cellTexts = QStringList(rows * columns);
    for (int i = 0; i < rows * columns; ++i) {
        image.m_backColors.append(0xFFFFFF);
        image.m_aligns.append({0, 0});
        image.m_spanStarts.append({i % columns, i / columns});
        image.m_spanEnds.append({i % columns, i / columns});
        image.m_numFormats.append({-1, 0});
    }
    image.m_colWidths = QList<qint32>(columns, 300);
    image.m_rowHeights = QList<qint32>(rows, 80);
    return image;
}
