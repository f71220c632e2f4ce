// The wait cursor for the length of a scope: long jobs (writing or reading
// a whole database, copying files) create one on the stack.
//
// Without a GUI application (tests, tools) it does nothing. Scopes may
// nest; each restores what it set. GUI thread only.
#pragma once

class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_on;
};
