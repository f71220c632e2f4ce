// The application of this edition: its identity (product 16, data code
// "wxp", internal name "Wexdol") and its two modules, the electricity module
// first and the report module second.
#pragma once

#include "shell/frame/CTqApp.h"

class CDlReportApp : public CTqApp
{
public:
    void SetProductIdentity() override;
    void CreateModules() override;
};
