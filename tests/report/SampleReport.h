// A report that shows what report windows draw: a bold title merged across
// every column, a coloured header row, names, numbers in two decimals and
// text cells, a spread-aligned total, thin grid lines in a thick frame.
#pragma once

#include "report/model/CTqbbData.h"

#include <QStringList>

// Builds a report image in memory by filling its parallel arrays in step. One pass covers the
// (rows + 1) x (columns + 1) grid points for lines, a second covers the cells row by row, so cell
// (c, r) sits at index r * columns + c in each cell array. A row's height follows its cells, and
// the column widths come last.
inline const QString kSampleEsc = QString(QChar(0x1B));
inline const QString kSampleFs = QString(QChar(0x1C));

inline CTqbbData SampleReport(int rows = 12, int columns = 6)
{
    CTqbbData image;
    image.nRowNum = rows;
    image.nColNum = columns;
    image.m_lineStyles.clear();
    image.m_lineColors.clear();
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            const bool frameLeft = c == 0 || c == columns;
            // The frame starts at r = 1, so the title row stays outside it.
            const bool frameTop = r == 1 || r == rows;
            // The last grid column has no cell to its right, hence its 0.
            image.m_lineStyles.append({r == 0 ? 0 : (frameLeft ? 2 : 1), c == columns ? 0 : (frameTop ? 2 : 1)});
            image.m_lineColors.append({0, 0});
        }
    }
    const QStringList heads = {QStringLiteral("项目"), QStringLiteral("户数"), QStringLiteral("电量"),
                               QStringLiteral("电费"), QStringLiteral("备注"), QStringLiteral("合计")};
    QStringList texts;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            QString text;
            CTqbbData::Pair align{0, 0};
            CTqbbData::Pair decimals{-1, 0};
            qint32 background = 0xFFFFFF;
            // The order decides small sizes: with rows = 2, row 1 is the header and there is no
            // total row.
            if (r == 0) {
                text = c == 0 ? kSampleEsc + QStringLiteral("P24") + kSampleFs + kSampleEsc + QStringLiteral("G用电营业月报表")
                              : QString();
                align = {6, 0};
            } else if (r == 1) {
                // Columns past the six headings get a numbered one: c = 6 gives 栏7.
                text = heads.value(c, QStringLiteral("栏%1").arg(c + 1));
                align = {2, 0};
                background = 0x00FFFF;
            } else if (r == rows - 1) {
                text = c == 0 ? QStringLiteral("合 计") : QString();
                align = {c == 0 ? 3 : 1, 0};
            } else if (c == 0) {
                text = QStringLiteral("%1号线").arg(r - 1);
            } else if (c == 4) {
                text = r % 2 ? QStringLiteral("正常") : QString();
            } else {
                // Row 2 gives 2 * 37 + 11 = 85 in column 1 and 107 * 10.25 = 1096.75 in column 3.
                text = QString::number((r * 37 + c * 11) * (c == 3 ? 10.25 : 1.0), 'f', c == 3 ? 2 : 0);
                align = {1, 0};
                decimals = c == 3 ? CTqbbData::Pair{2, 2} : CTqbbData::Pair{0, 0};
            }
            texts.append(text);
            image.m_aligns.append(align);
            // Pairs hold column, then row. Each title cell names the whole row as its span; other
            // cells span themselves.
            image.m_spanStarts.append(r == 0 ? CTqbbData::Pair{0, 0} : CTqbbData::Pair{c, r});
            image.m_spanEnds.append(r == 0 ? CTqbbData::Pair{columns - 1, 0} : CTqbbData::Pair{c, r});
            image.m_numFormats.append(decimals);
            image.m_backColors.append(background);
        }
        image.m_rowHeights.append(r == 0 ? 120 : 80);
    }
    for (int c = 0; c < columns; ++c)
        image.m_colWidths.append(c == 0 ? 360 : 300);
    image.m_cellTexts = texts;
    return image;
}
