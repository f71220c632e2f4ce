#include "ReportRegionWalk.h"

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
    const Rect &r = m_regions.at(m_nRegion);
    return qsizetype(r.right - r.left + 1) * (r.bottom - r.top + 1);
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
    RestartRegion();
}
