/*
 * Clears the selection only after a successful copy, and never in a read-only document.
 */
#include "CutAction.h"

#include "CTqbbView.h"
#include "CopyAction.h"

#include "report/model/CTqbbDoc.h"

void CutAction::Execute(CTqbbView &view)
{
    if (CopyAction::Copy(view) && !view.GetDocument()->m_bReadOnly)
        view.ClearSelection();
}
