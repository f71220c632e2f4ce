// The application of this edition: its identity (product 16, data code
// "wxp", internal name "Wexdol"), its two modules (the electricity module
// first, the report module second) and the commands of the electricity
// settings menu, each allowed by its right while no document window is
// open.
//
// It is the forms' host while it lives: the computed columns of forms run
// in the report evaluator, so that form formulas have the functions of
// report formulas.
#pragma once

#include "forms/document/FormsHost.h"
#include "shell/frame/CTqApp.h"

#include <functional>

class CDlReportApp : public CTqApp, public FormsHost
{
public:
    CDlReportApp();
    ~CDlReportApp() override;

    void SetProductIdentity() override;
    void CreateModules() override;

    std::unique_ptr<CCaculate> CreateColumnEvaluator(const CFormCaculate &columns) override;

private:
    void AddSettingsCommand(int id, const QString &right, std::function<void()> run);
    // A code table's list, kept (not picked from).
    template<class Dialog>
    void AddCodeTableCommand(int id, const QString &right)
    {
        AddSettingsCommand(id, right, [] {
            Dialog dialog(false);
            dialog.DoModal();
        });
    }
};
