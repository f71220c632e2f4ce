// The layers the program's main() installs above the electricity module
// (customer versions, fee jobs, dl(), the summary upload, the statistics
// documents), for a test that starts the product as a user does; the
// fallbacks come back when the object goes.
#pragma once

#include "electricity/billing/CDlDfJobs.h"
#include "electricity/billing/DlSummaryUploadCommands.h"
#include "electricity/billing/CUserInfoVersions.h"
#include "electricity/billing/DlReportFunction.h"
#include "electricity/billing/DlStatisticsDocuments.h"

class ProductLayers
{
public:
    ProductLayers()
    {
        DlCustomerVersions::install(&m_versions);
        DlFeeJobs::install(&m_feeJobs);
        DlFormulaFunction::install(&m_function);
        DlSummaryUpload::install(&m_upload);
        DlStatisticsForms::install(&m_statistics);
    }
    ~ProductLayers()
    {
        DlStatisticsForms::install(nullptr);
        DlSummaryUpload::install(nullptr);
        DlFormulaFunction::install(nullptr);
        DlFeeJobs::install(nullptr);
        DlCustomerVersions::install(nullptr);
    }
    ProductLayers(const ProductLayers &) = delete;
    ProductLayers &operator=(const ProductLayers &) = delete;

private:
    CUserInfoVersions m_versions;
    CDlDfJobs m_feeJobs;
    DlReportFunction m_function;
    DlSummaryUploadCommands m_upload;
    DlStatisticsDocuments m_statistics;
};
