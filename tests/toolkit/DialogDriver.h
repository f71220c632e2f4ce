// Drives dialogs in tests without a modal loop: key presses sent to a
// widget (propagating to its parents as real ones do), and a modal runner
// that answers every CTqDlg::DoModal() while it lives.
#pragma once

#include "ScopedModalRunner.h"
#include "res/DialogIds.h"
#include "toolkit/dialogs/CTqDlg.h"
#include "ui/ControlIds.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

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

// OK to every dialog, as a start-up without a user needs. The login asks an
// operator without a password (the administrator of the test years) for
// his first one: "first1" is typed twice there.
inline int PressOkToEveryDialog(CTqDlg &dialog)
{
    if (dialog.DialogId() == Idd::Password) {
        for (int id : {1005, 1006})
            FindControlAs<QLineEdit>(&dialog, id)->setText(QStringLiteral("first1"));
    }
    dialog.OnOK();
    return dialog.result();
}

class ScopedDialogAnswer
{
public:
    explicit ScopedDialogAnswer(std::function<int(CTqDlg &)> answer) { m_runner.Answer<CTqDlg>(std::move(answer)); }

private:
    ScopedModalRunner m_runner;
};
