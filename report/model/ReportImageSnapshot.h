// The whole image, for edits that insert or delete rows or columns and so
// change every array of the grid: the image as it was before (or after)
// the edit, exchanged with the document's. The image's copies share their
// arrays until one is written, so a snapshot costs only what differs. The
// variables stay with the document's image.
#pragma once

#include "ReportEditPiece.h"

class ReportImageSnapshot : public ReportEditPiece
{
public:
    explicit ReportImageSnapshot(const CTqbbData &image);
    ReportChange Swap(CTqbbData &image) override;

private:
    CTqbbData m_image;
};
