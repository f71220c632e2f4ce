/*
 * Turns the difference between cell texts into a block that can be exchanged with an image. Both
 * factories pair the block text with its region and the flags of the parts that differ. Swap
 * applies the block at the region's top-left cell and keeps what ApplyBlock hands back for the
 * next Swap, while the reported change stays the same.
 */
#include "ReportCellBlock.h"

#include "CTqbbData.h"

namespace {

// The parts of a cell text that differ between two of its versions.
ReportChange::Flags DifferingParts(const QString &before, const QString &after)
{
    const QList<QStringView> old = QStringView(before).split(CTqbbData::kPartSeparator);
    const QList<QStringView> now = QStringView(after).split(CTqbbData::kPartSeparator);
    ReportChange::Flags parts;
    for (int part = 0; part < 4; ++part) {
        // A missing part reads as empty, so a text that merely gains a trailing separator shows no
        // difference. With | as separator, a|b against a|c|d differs in parts 1 and 2.
        if (old.value(part) != now.value(part))
            parts |= ReportChange::PartFlag(part);
    }
    return parts;
}

} // namespace

ReportCellBlock::ReportCellBlock(QString block, const ReportChange &change) : m_block(std::move(block)), m_change(change)
{
}

std::unique_ptr<ReportCellBlock> ReportCellBlock::Between(const CTqbbData &before, const CTqbbData &after)
{
    ReportChange change;
    const QString block = before.GetChangedBlock(after, change.region);
    if (block.isEmpty())
        return nullptr;
    const CTqbbData::Rect &range = change.region;
    // The flags are the union over the whole region; a cell in it with equal texts adds none.
    for (int r = range.top; r <= range.bottom; ++r) {
        for (int c = range.left; c <= range.right; ++c)
            change.what |= DifferingParts(before.CellText(r, c), after.CellText(r, c));
    }
    return std::unique_ptr<ReportCellBlock>(new ReportCellBlock(block, change));
}

std::unique_ptr<ReportCellBlock> ReportCellBlock::ForCell(int column, int row, const QString &before,
                                                          const QString &after)
{
    const ReportChange change{{column, row, column, row}, DifferingParts(before, after)};
    return std::unique_ptr<ReportCellBlock>(new ReportCellBlock(CTqbbData::CellBlock(after), change));
}

ReportChange ReportCellBlock::Swap(CTqbbData &image)
{
    m_block = image.ApplyBlock(m_block, m_change.region.left, m_change.region.top);
    return m_change;
}

bool ReportCellBlock::IsCell(int column, int row) const
{
    return m_change.region == CTqbbData::Rect{column, row, column, row};
}
