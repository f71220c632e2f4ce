// Rows and columns inserted (43302) or deleted (43317) where the dialog
// says: one undo step holding the whole report as it was, and a record
// that the next save carries into the report's other child tables.
#pragma once

#include "ReportAction.h"

class RowColumnOpAction : public ReportAction
{
public:
    // `insert` false: deletion.
    RowColumnOpAction(int command, bool insert)
        : ReportAction(command, insert ? ReportRule::Growable : ReportRule::Editable), m_bInsert(insert)
    {
    }

    void Execute(CTqbbView &view) override;

private:
    bool m_bInsert;
};
