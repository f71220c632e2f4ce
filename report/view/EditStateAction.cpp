/*
 * Hands the action's edit state to the view, and compares it with the document's for the check
 * mark.
 */
#include "EditStateAction.h"

#include "CTqbbView.h"

#include "report/model/CTqbbDoc.h"

void EditStateAction::Execute(CTqbbView &view)
{
    view.SelectEditState(m_nEditState);
}

std::optional<bool> EditStateAction::IsChecked(const CTqbbDoc &doc) const
{
    return doc.m_nEditState == m_nEditState;
}
