/*
 * Keeps two notes for the operator's current action, and shows a job's own failure box only while
 * neither is taken.
 */
#include "ActionNotice.h"

#include "core/MessageBox.h"
#include "core/OncePerAction.h"

namespace {

OncePerAction &Told()
{
    static OncePerAction told;
    return told;
}

OncePerAction &ReadFailed()
{
    static OncePerAction failed;
    return failed;
}

} // namespace

void ActionNotice::NoteConnectionFailureTold()
{
    Told().take();
}

bool ActionNotice::ConnectionFailureTold()
{
    return Told().taken();
}

void ActionNotice::NoteReadFailureTold()
{
    ReadFailed().take();
}

void ActionNotice::ShowWorkFailure(const QString &message)
{
    // Either note must be made before this call to keep the second box away.
    if (!ConnectionFailureTold() && !ReadFailed().taken())
        ShowMessage(message, MsgButtons::Ok, MsgIcon::Stop);
}
