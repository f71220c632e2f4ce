/*
 * Steps through a list of cell rectangles whose right and bottom bounds belong to them. A step
 * stays inside the current region; once it returns false, the caller goes on with NextRegion or
 * repeats with RestartRegion, until IsDone.
 */
#include "ReportRegionWalk.h"

namespace {

qsizetype Cells(const CTqbbData::Rect &r)
{
    // Widened before the product, so that a large region does not overflow int.
    return qsizetype(r.right - r.left + 1) * (r.bottom - r.top + 1);
}

} // namespace

ReportRegionWalk::ReportRegionWalk(const QList<Rect> &regions) : m_regions(regions)
{
    RestartRegion();
}

bool ReportRegionWalk::IsAtFirstCell() const
{
    return m_nRegion == 0 && !m_regions.isEmpty() && m_nCol == m_regions.first().left
        && m_nRow == m_regions.first().top;
}

qsizetype ReportRegionWalk::RegionCells() const
{
    if (IsDone())
        return 0;
    return Cells(m_regions.at(m_nRegion));
}

qsizetype ReportRegionWalk::CellsLeft() const
{
    if (IsDone())
        return 0;
    const Rect &current = m_regions.at(m_nRegion);
    // Full rows above plus cells to the left: in columns 2 to 4 and rows 1 to 2, cell (3, 2) has 1
    // * 3 + 1 = 4 before it, which leaves 2 of 6.
    const qsizetype passed = qsizetype(m_nRow - current.top) * (current.right - current.left + 1) + m_nCol - current.left;
    qsizetype left = RegionCells() - passed;
    for (qsizetype i = m_nRegion + 1; i < m_regions.size(); ++i)
        left += Cells(m_regions.at(i));
    return left;
}

bool ReportRegionWalk::StepInRegion()
{
    if (IsDone())
        return false;
    const Rect &region = m_regions.at(m_nRegion);
    if (m_nCol < region.right) {
        ++m_nCol;
        return true;
    }
    if (m_nRow < region.bottom) {
        m_nCol = region.left;
        ++m_nRow;
        return true;
    }
    return false;
}

void ReportRegionWalk::RestartRegion()
{
    if (IsDone())
        return;
    m_nCol = m_regions.at(m_nRegion).left;
    m_nRow = m_regions.at(m_nRegion).top;
}

void ReportRegionWalk::NextRegion()
{
    ++m_nRegion;
    // Past the last region this changes nothing, and column and row keep their old values.
    RestartRegion();
}
