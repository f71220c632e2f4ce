// One action of the operator, one message of its failure. A failure of a
// connection (the database busy with another workstation, the server gone)
// is told once, in words a clerk understands (ShowConnectionFailure); a
// read that failed otherwise is told by its statement's box. The job whose
// work either cut would add a box of its own that the work failed, or a
// refusal that the read it could not make decided, which says nothing
// more, or nothing true, and leaves it out.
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
    // Notes that the box of a read that failed is told in this action (a
    // lock that could not be had counts as one: it was asked of the
    // server before the read of what it guards).
    static void NoteReadFailureTold();
    // The job's own stop box that its work failed or was refused, unless a
    // failure of a connection, or of a read, was told in this action.
    static void ShowWorkFailure(const QString &message);
};
