// The application of this edition: its identity (product 16, data code
// "wxp", internal name "Wexdol") and its two modules, the electricity module
// first and the report module second.
//
// It is the forms' host while it lives: the computed columns of forms run
// in the report evaluator, so that form formulas have the functions of
// report formulas.
#pragma once

#include "forms/FormsHost.h"
#include "shell/frame/CTqApp.h"

class CDlReportApp : public CTqApp, public FormsHost
{
public:
    CDlReportApp();
    ~CDlReportApp() override;

    void SetProductIdentity() override;
    void CreateModules() override;

    std::unique_ptr<CCaculate> CreateColumnEvaluator(const CFormCaculate &columns) override;
};
