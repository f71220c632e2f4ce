// Answers message boxes in tests and keeps what they showed.
//
// While an object lives it is the message box service. Answers queued with
// queueAnswer() are given in order; with none queued a box gets its default
// button's answer: the one it names, else its first (IDOK or IDYES).
#pragma once

#include "core/MessageBox.h"

#include <QList>
#include <QStringList>

class MessageRecorder final : public MessageBoxService
{
public:
    MessageRecorder();
    ~MessageRecorder() override;

    int show(const MessageRequest &request) override;

    void queueAnswer(int answer) { m_answers.append(answer); }
    const QList<MessageRequest> &requests() const { return m_requests; }
    QStringList texts() const;
    qsizetype count() const { return m_requests.size(); }
    void clear() { m_requests.clear(); }

private:
    MessageBoxService *m_previous;
    QList<int> m_answers;
    QList<MessageRequest> m_requests;
};
