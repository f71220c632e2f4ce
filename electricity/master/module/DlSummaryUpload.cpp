/*
 * Keeps the object behind the two upload commands, with a do-nothing fallback.
 */
#include "DlSummaryUpload.h"

#include "core/Installed.h"

namespace {

class NoSummaryUpload final : public DlSummaryUpload
{
public:
    void GenerateUploadFile(CTqApp &) override {}
    void AcceptUploadFiles(CTqApp &) override {}
};

// Defined before the holder that takes it, since a file's globals are constructed in order.
NoSummaryUpload noUpload;
Installed<DlSummaryUpload> summaryUpload(noUpload);

} // namespace

DlSummaryUpload *DlSummaryUpload::current()
{
    return summaryUpload.current();
}

DlSummaryUpload *DlSummaryUpload::install(DlSummaryUpload *object)
{
    return summaryUpload.install(object);
}
