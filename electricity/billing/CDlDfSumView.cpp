#include "CDlDfSumView.h"

#include "CDlDfSumDoc.h"

#include "forms/document/CFormHeadNote.h"
#include "shell/frame/CTqApp.h"

CDlDfSumView::CDlDfSumView(CDlDfSumDoc *document, QWidget *parent) : CForthView(document, parent) {}

CDlDfSumDoc *CDlDfSumView::SumDoc() const
{
    return qobject_cast<CDlDfSumDoc *>(Doc());
}

void CDlDfSumView::BuildForm()
{
    SetFormFootRowCount(1);
    CForthView::BuildForm();
}

void CDlDfSumView::FillNoteText(CFormHeadNote &note)
{
    const CDlDfSumDoc *doc = SumDoc();
    if (!doc || note.sNote != QStringLiteral("报表时间"))
        return;
    const int year = GetTqApp() ? GetTqApp()->m_accountDb.GetYear() : 0;
    note.sWords = QStringLiteral("%1年%2月").arg(year).arg(doc->m_strMonth);
}

void CDlDfSumView::AddRowToTotals(int nRow, QList<double> &totals)
{
    const CDlDfSumDoc *doc = SumDoc();
    if (!doc || nRow < 0 || nRow >= doc->Rows().size())
        return;
    const QStringList &row = doc->Rows()[nRow];
    if (row.value(doc->m_nShownCount).size() != doc->OutermostLength())
        return;
    CForthView::AddRowToTotals(nRow, totals);
}
