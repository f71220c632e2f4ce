// The walk of the report jobs over the regions of a selection: each region
// cell by cell, row by row from its top-left cell, the regions in order.
// Report calculation walks a region once per pass, report audit once.
// A plain value.
#pragma once

#include "report/model/CTqbbData.h"

#include <QList>

class ReportRegionWalk
{
public:
    using Rect = CTqbbData::Rect;

    explicit ReportRegionWalk(const QList<Rect> &regions);

    const QList<Rect> &RegionList() const { return m_regions; }
    int RegionIndex() const { return m_nRegion; }
    bool IsDone() const { return m_nRegion >= m_regions.size(); }
    // At the first region's top-left cell.
    bool IsAtFirstCell() const;
    int Column() const { return m_nCol; }
    int Row() const { return m_nRow; }
    // The number of cells of the current region.
    qsizetype RegionCells() const;
    // The cells from the current one on to the end of the last region.
    qsizetype CellsLeft() const;

    // The next cell of the region; false, with the position unchanged,
    // past its last cell.
    bool StepInRegion();
    // Back to the region's top-left cell (for another pass).
    void RestartRegion();
    // The next region's top-left cell.
    void NextRegion();

private:
    QList<Rect> m_regions;
    int m_nRegion = 0;
    int m_nCol = 0;
    int m_nRow = 0;
};
