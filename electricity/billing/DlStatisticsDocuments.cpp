/*
 * Chooses the document class from the form kind, and makes a view only for documents that
 * qobject_cast accepts as CDlDfSumDoc, derived classes included.
 */
#include "DlStatisticsDocuments.h"

#include "CDlDfSumView.h"
#include "CDlReportDoc.h"

CTqDoc *DlStatisticsDocuments::MakeDocument(int formKind)
{
    if (IsReportKind(formKind))
        return new CDlReportDoc;
    if (IsFeeStatisticsKind(formKind))
        return new CDlDfSumDoc;
    return nullptr;
}

View *DlStatisticsDocuments::MakeView(Document *document)
{
    auto *statistics = qobject_cast<CDlDfSumDoc *>(document);
    return statistics ? new CDlDfSumView(statistics) : nullptr;
}
