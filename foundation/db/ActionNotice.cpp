#include "ActionNotice.h"

#include "core/MessageBox.h"
#include "core/OncePerAction.h"

namespace {

OncePerAction &Told()
{
    static OncePerAction told;
    return told;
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

void ActionNotice::ShowWorkFailure(const QString &message)
{
    if (!ConnectionFailureTold())
        ShowMessage(message, MsgButtons::Ok, MsgIcon::Stop);
}
