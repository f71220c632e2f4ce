#include "DlStatisticsDocuments.h"

#include "CDlDfSumView.h"
#include "CDlReportDoc.h"

CTqDoc *DlStatisticsDocuments::MakeDocument(int formKind)
{
    if (formKind >= 240 && formKind <= 245)
        return new CDlReportDoc;
    if (formKind >= 184 && formKind <= 189)
        return new CDlDfSumDoc;
    return nullptr;
}

View *DlStatisticsDocuments::MakeView(Document *document)
{
    auto *statistics = qobject_cast<CDlDfSumDoc *>(document);
    return statistics ? new CDlDfSumView(statistics) : nullptr;
}
