// The report engine behind the data-relation checks of the shell: their
// formulas run in the report evaluator with the system's variables
// (module 0, report 0) of the year database, and the operator edits those
// in the variable table. The report module installs one while it lives.
// GUI thread only.
#pragma once

#include "shell/admin/DataCheckHost.h"

class ReportDataCheckHost final : public DataCheckHost
{
public:
    void EnsureSystemVariables(CDatabase *db) override;
    // A CCaculateChild dated the 1st of that month, with the variables.
    std::unique_ptr<CCaculate> CreateEvaluator(CDatabase *db, int year, int month) override;
    bool CanEditVariables() const override { return true; }
    void EditSystemVariables(CDatabase *db, QWidget *parent) override;
};
