/*
 * Installs itself as the message service when made and puts the earlier one back when destroyed,
 * so nested holds must end in reverse order.
 */
#include "MessageHold.h"

MessageHold::MessageHold() : m_previous(MessageBoxService::current())
{
    MessageBoxService::install(this);
}

MessageHold::~MessageHold()
{
    MessageBoxService::install(m_previous);
}

int MessageHold::show(const MessageRequest &request)
{
    // The caller needs a real answer to a question now, so it cannot wait in m_kept.
    if (request.buttons != MsgButtons::Ok)
        return m_previous->present(request);
    m_kept.append(request);
    return IDOK;
}

void MessageHold::showFirst(const QString &after)
{
    if (!m_kept.isEmpty()) {
        MessageRequest first = m_kept.first();
        first.text += after;
        m_previous->present(first);
    }
    m_kept.clear();
}
