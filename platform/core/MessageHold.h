// Keeps back the boxes of a step whose first failure brings others after
// it, so that the operator is told of that one alone: the statements that
// make the tables of a fresh database each tell their own failure, and on
// a full disk every one of them fails.
//
// While an object lives it is the message box service: a box that only
// tells something (an OK button alone) is kept, not shown, even while a
// write transaction is open; a question goes to the service there was
// before. showFirst() then shows the first box kept through that service,
// which keeps it back while a write transaction is open
// (WriteTransactions). GUI thread only; one object per step, which
// may hold a step of its own inside.
#pragma once

#include "MessageBox.h"

#include <QList>

class MessageHold final : public MessageBoxService
{
public:
    MessageHold();
    ~MessageHold() override;
    MessageHold(const MessageHold &) = delete;
    MessageHold &operator=(const MessageHold &) = delete;

    int show(const MessageRequest &request) override;
    bool keepsBack() const override { return true; }

    // How many boxes were kept back.
    qsizetype count() const { return m_kept.size(); }
    // Shows the first box kept back, if any, with `after` added to its
    // text; the others are dropped.
    void showFirst(const QString &after = {});

private:
    MessageBoxService *m_previous;
    QList<MessageRequest> m_kept;
};
