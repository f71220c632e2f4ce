/*
 * Exchanges a kept report image with the document's, so a second swap reverses the first.
 */
#include "ReportImageSnapshot.h"

#include <utility>

ReportImageSnapshot::ReportImageSnapshot(const CTqbbData &image) : m_image(image) {}

ReportChange ReportImageSnapshot::Swap(CTqbbData &image)
{
    std::swap(image, m_image);
    return {ReportChange::WholeGrid(image), ReportChange::Whole};
}
