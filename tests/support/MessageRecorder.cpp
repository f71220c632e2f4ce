/*
 * Takes the place of the message box service, storing each request and returning an answer at
 * once; the previous service comes back on destruction, so nested recorders must go in reverse
 * order.
 */
#include "MessageRecorder.h"

MessageRecorder::MessageRecorder() : m_previous(MessageBoxService::current())
{
    MessageBoxService::install(this);
}

MessageRecorder::~MessageRecorder()
{
    MessageBoxService::install(m_previous == this ? nullptr : m_previous);
}

int MessageRecorder::show(const MessageRequest &request)
{
    m_requests.append(request);
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    // A default answer of 0 counts as none named.
    if (request.defaultAnswer)
        return request.defaultAnswer;
    return FirstAnswer(request.buttons);
}

QStringList MessageRecorder::texts() const
{
    QStringList texts;
    for (const MessageRequest &r : m_requests)
        texts.append(r.text);
    return texts;
}
