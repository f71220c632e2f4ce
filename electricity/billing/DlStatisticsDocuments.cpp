#include "DlStatisticsDocuments.h"

#include "CDlReportDoc.h"

#include "forms/CFormGridView.h"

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
    auto *form = qobject_cast<CTqDoc *>(document);
    return form ? new CFormGridView(form) : nullptr;
}
