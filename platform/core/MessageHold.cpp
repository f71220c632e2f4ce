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
    if (request.buttons != MsgButtons::Ok)
        return m_previous->show(request);
    m_kept.append(request);
    return IDOK;
}

void MessageHold::showFirst()
{
    if (!m_kept.isEmpty())
        m_previous->show(m_kept.first());
    m_kept.clear();
}
