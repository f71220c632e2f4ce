/*
 * Maps part numbers to flags and merges changes: kinds are or-ed, and regions grow to the smallest
 * rectangle around both, which may take in untouched cells.
 */
#include "ReportChange.h"

namespace {

bool HasCells(const CTqbbData::Rect &r)
{
    return r.left <= r.right && r.top <= r.bottom;
}

} // namespace

ReportChange::Flag ReportChange::PartFlag(int part)
{
    static constexpr Flag kParts[] = {ParentText, FetchFormula, AuditFormula, ChildText};
    return part >= 0 && part < 4 ? kParts[part] : Flag(0);
}

CTqbbData::Rect ReportChange::WholeGrid(const CTqbbData &image)
{
    return {0, 0, image.nColNum - 1, image.nRowNum - 1};
}

void ReportChange::Add(const ReportChange &other)
{
    what |= other.what;
    if (!HasCells(other.region))
        return;
    // Merging with the empty default region would pull the corner to 0, 0: a cell at column 5, row
    // 7 would become 0, 0, 5, 7.
    if (!HasCells(region)) {
        region = other.region;
        return;
    }
    region = {qMin(region.left, other.region.left), qMin(region.top, other.region.top),
              qMax(region.right, other.region.right), qMax(region.bottom, other.region.bottom)};
}
