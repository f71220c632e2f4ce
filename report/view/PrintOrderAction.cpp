/*
 * Flips one of two document flags through references, so the same code serves both commands.
 * Switching an order off leaves the other untouched.
 */
#include "PrintOrderAction.h"

#include "CTqbbView.h"

#include "report/model/CTqbbDoc.h"

void PrintOrderAction::Execute(CTqbbView &view)
{
    CTqbbDoc *doc = view.GetDocument();
    bool &order = m_bByRows ? doc->m_bPrintByRows : doc->m_bPrintByColumns;
    bool &other = m_bByRows ? doc->m_bPrintByColumns : doc->m_bPrintByRows;
    order = !order;
    if (order)
        other = false;
}

std::optional<bool> PrintOrderAction::IsChecked(const CTqbbDoc &doc) const
{
    return m_bByRows ? doc.m_bPrintByRows : doc.m_bPrintByColumns;
}
