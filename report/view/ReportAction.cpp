/*
 * Sets a command's state from its rule and optional check mark. Without a document the state is
 * left as it came.
 */
#include "ReportAction.h"

#include "CTqbbView.h"

#include "report/model/CTqbbDoc.h"
#include "ui/CommandState.h"

void ReportAction::Update(const CTqbbView &view, CommandState &state) const
{
    const CTqbbDoc *doc = view.GetDocument();
    if (!doc)
        return;
    state.enable(ReportRules::Allows(m_rule, *doc));
    if (const std::optional<bool> checked = IsChecked(*doc))
        state.check(*checked);
}
