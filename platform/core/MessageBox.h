// The message box service: every message box of the program goes through
// ShowMessage().
//
// Until a service is installed, boxes go to standard error and take their
// default answer; the program installs Qt's boxes (QtMessageBoxService) at
// start. Tests install their own MessageBoxService to answer boxes and to
// read what was shown. Call from the GUI thread only.
#pragma once

#include <QString>

// YesAllNoAll: yes, yes to all, no, no to all (a question asked for each
// of several things).
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, YesAllNoAll };
enum class MsgIcon { None, Stop, Information, Question, Warning };

// The answers, numbered as the system's callers compare them.
enum MsgAnswer { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7, IDYESALL = 20, IDNOALL = 21 };

// The answer of a box's first button (IDYES or IDOK).
int FirstAnswer(MsgButtons buttons);

struct MessageRequest
{
    QString text;
    QString caption;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    // The answer of the button that has the focus first; 0: the first.
    int defaultAnswer = 0;
};

class MessageBoxService
{
public:
    virtual ~MessageBoxService() = default;
    virtual int show(const MessageRequest &request) = 0;
    // A service that keeps boxes back itself, to decide what to show
    // (MessageHold), rather than putting them before the operator.
    virtual bool keepsBack() const { return false; }

    // Puts the box before the operator through this service; while the
    // program holds a write transaction a box that only tells is kept
    // back and shown once it has ended (WriteTransactions).
    int present(const MessageRequest &request);

    // The service in use; installing null restores the default one.
    static MessageBoxService *current();
    static void install(MessageBoxService *service);

    // The caption of boxes that give none: the product name, once set.
    static void setDefaultCaption(const QString &caption);
    static QString defaultCaption();
};

// Shows a box and returns the answer of the button pressed;
// `defaultAnswer` names the button that Enter presses (0: the first).
int ShowMessage(const QString &text, MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None,
                const QString &caption = {}, int defaultAnswer = 0);
