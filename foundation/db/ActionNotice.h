// One action of the operator, one message of its failure. A failure of a
// connection (the database busy with another workstation, the server gone)
// is told once, in words a clerk understands (ShowConnectionFailure); the
// job whose work it cut would add a box of its own that the work failed,
// which says nothing more, and leaves it out.
//
// The action is that of OncePerAction. GUI thread only.
#pragma once

#include <QString>

class ActionNotice
{
public:
    // Notes that a failure of a connection is told in this action (the
    // connection refuses its statements from then on without a word), and
    // tells whether one was.
    static void NoteConnectionFailureTold();
    static bool ConnectionFailureTold();
    // The job's own stop box that its work failed or was refused, unless a
    // failure of a connection was told in this action.
    static void ShowWorkFailure(const QString &message);
};
