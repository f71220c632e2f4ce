/*
 * Shows messages through a replaceable service and answers with the Windows-style ids. ShowMessage
 * fills in the caption and hands the request to the current service, which is the Qt one unless
 * another has been installed. The Qt service translates buttons and icon to Qt's, runs the box
 * modally and translates the answer back. The installed service and the default caption are shared
 * by the whole program.
 */
#include "MessageBox.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace {

// The answer given when no box can be shown: the agreeing one, so a Yes/No/Cancel question counts
// as answered with Yes.
int defaultAnswer(MsgButtons buttons)
{
    return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? IDYES : IDOK;
}

QMessageBox::StandardButtons qtButtons(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return QMessageBox::Ok;
    case MsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    // Reached only by a value outside the enumerators, which still gets a box with one button.
    return QMessageBox::Ok;
}

QMessageBox::Icon qtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None:
        return QMessageBox::NoIcon;
    case MsgIcon::Stop:
        return QMessageBox::Critical;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    }
    return QMessageBox::NoIcon;
}

int answerOf(int qtAnswer)
{
    switch (qtAnswer) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Cancel:
        return IDCANCEL;
    // Covers Ok and every result not named above.
    default:
        return IDOK;
    }
}

class QtMessageBoxService final : public MessageBoxService
{
public:
    int show(const MessageRequest &request) override
    {
        // The cast fails when there is no application object or one without widgets. The text then
        // goes to stderr, and the caller gets an answer without waiting.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
            std::fprintf(stderr, "%s\n", request.text.toLocal8Bit().constData());
            return defaultAnswer(request.buttons);
        }
        QMessageBox box(qtIcon(request.icon), request.caption, request.text, qtButtons(request.buttons),
                        QApplication::activeWindow());
        return answerOf(box.exec());
    }
};

QtMessageBoxService qtService;
MessageBoxService *installed = nullptr;
QString caption;

} // namespace

MessageBoxService *MessageBoxService::current()
{
    return installed ? installed : &qtService;
}

// Only the pointer is stored, so the service must live as long as it is installed. Null brings the
// Qt service back.
void MessageBoxService::install(MessageBoxService *service)
{
    installed = service;
}

void MessageBoxService::setDefaultCaption(const QString &text)
{
    caption = text;
}

QString MessageBoxService::defaultCaption()
{
    return caption;
}

int ShowMessage(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title)
{
    // An empty title takes the default caption as it stands at the time of the call.
    return MessageBoxService::current()->show({text, title.isEmpty() ? caption : title, buttons, icon});
}
