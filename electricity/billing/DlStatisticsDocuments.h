// The statistics documents of the customers and fees layer as the
// electricity module's templates make them: CDlReportDoc for the management
// reports, CDlDfSumDoc for the fee statistics, both shown in their view.
#pragma once

#include "electricity/master/module/DlStatisticsForms.h"

class DlStatisticsDocuments final : public DlStatisticsForms
{
public:
    CTqDoc *MakeDocument(int formKind) override;
    View *MakeView(Document *document) override;
};
