// Drives dialogs in tests without a modal loop: key presses sent to a
// widget (propagating to its parents as real ones do), and a modal runner
// that answers every CTqDlg::DoModal() while it lives.
#pragma once

#include "ScopedModalRunner.h"
#include "toolkit/dialogs/CTqDlg.h"

#include <QApplication>
#include <QKeyEvent>

inline bool PressKey(QWidget *target, int key, const QString &text = {}, Qt::KeyboardModifiers modifiers = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    return press.isAccepted();
}

// Types the characters one by one.
inline void TypeText(QWidget *target, const QString &text)
{
    for (QChar c : text)
        PressKey(target, c.unicode() < 128 ? int(c.toUpper().unicode()) : 0, QString(c));
}

class ScopedDialogAnswer
{
public:
    explicit ScopedDialogAnswer(std::function<int(CTqDlg &)> answer) { m_runner.Answer<CTqDlg>(std::move(answer)); }

private:
    ScopedModalRunner m_runner;
};
