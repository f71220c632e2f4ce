// The cell texts an edit changes, as a changed block of the image (a block
// text with its top-left cell): typing, pasting, clearing, and the
// calculation, audit and summary jobs. The block holds the texts the cells
// get and 0x03 for a cell left as it is.
#pragma once

#include "ReportEditPiece.h"

#include <QString>

#include <memory>

class ReportCellBlock : public ReportEditPiece
{
public:
    // The cells of `after` whose texts differ from `before` over their
    // common grid; null when none differs.
    static std::unique_ptr<ReportCellBlock> Between(const CTqbbData &before, const CTqbbData &after);
    // One cell whose text `before` becomes `after`.
    static std::unique_ptr<ReportCellBlock> ForCell(int column, int row, const QString &before, const QString &after);

    ReportChange Swap(CTqbbData &image) override;
    // Whether the block is one cell at (column, row).
    bool IsCell(int column, int row) const;

private:
    ReportCellBlock(QString block, const ReportChange &change);

    QString m_block;
    // The block's cells and the parts that differ in them, both ways alike.
    ReportChange m_change;
};
