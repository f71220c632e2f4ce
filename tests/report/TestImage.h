// Report images for the tests: a grid of the given size with every array
// sized and filled with values that differ from cell to cell, so that a
// value read back into the wrong place shows.
#pragma once

#include "report/model/CTqbbData.h"

// The byte that joins the parts of a cell text.
inline const QString kSep = QString(QChar(1));

inline CTqbbData MakeImage(int rows, int columns)
{
    CTqbbData image;
    image.nRowNum = rows;
    image.nColNum = columns;
    image.m_lineStyles.clear();
    image.m_lineColors.clear();
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            image.m_lineStyles.append({(r + c) % 4, (r * c) % 4});
            image.m_lineColors.append({0x010000 * r + c, 0xC0C0C0});
        }
    }
    QStringList texts;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            texts.append(QStringLiteral("r%1c%2").arg(r).arg(c));
            image.m_backColors.append(0xFFFFFF - r * 16 - c);
            image.m_aligns.append({c % 8, r % 3});
            image.m_spanStarts.append({0, r});
            image.m_spanEnds.append({columns - 1, r});
            image.m_numFormats.append({c % 2 ? 2 : -1, c % 2 ? 4 : 0});
        }
        image.m_rowHeights.append(50 + r);
    }
    for (int c = 0; c < columns; ++c)
        image.m_colWidths.append(200 + c);
    image.m_cellTexts = texts;
    return image;
}
