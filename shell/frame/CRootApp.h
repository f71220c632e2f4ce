// The base of the application object: it stands where the program's
// application class stood, handles the application's commands, and keeps
// the printer that print jobs outside the standard print dialog use.
#pragma once

#include "ui/CommandTarget.h"

class CRootApp : public CommandTarget
{
public:
    CRootApp();
    ~CRootApp() override;

    // Start-up; false ends the program.
    virtual bool InitInstance() { return true; }
    // Shut-down; also runs after a start-up that ended early.
    virtual int ExitInstance() { return 0; }
};
