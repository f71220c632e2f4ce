/*
 * Passes each ShowMessage() call to the installed service, or to a standard error fallback while
 * there is none. present() stands in between: it lets WriteTransactions take the box first, unless
 * the service keeps boxes back itself, and calls show() for the rest.
 */
#include "MessageBox.h"

#include "Installed.h"
#include "WriteTransactions.h"

#include <cstdio>

namespace {

// Without a window to show it in (tools, tests that answer no boxes), the
// text goes to standard error and the box takes its default answer.
class StandardErrorService final : public MessageBoxService
{
public:
    int show(const MessageRequest &request) override
    {
        std::fprintf(stderr, "%s\n", request.text.toLocal8Bit().constData());
        // No answer has the number 0, so 0 can stand for "none given".
        if (request.defaultAnswer)
            return request.defaultAnswer;
        return FirstAnswer(request.buttons);
    }
};

StandardErrorService standardError;
Installed<MessageBoxService> service(standardError);
QString caption;

} // namespace

int FirstAnswer(MsgButtons buttons)
{
    // Each set without an OK button begins with Yes.
    return buttons == MsgButtons::Ok || buttons == MsgButtons::OkCancel ? IDOK : IDYES;
}

MessageBoxService *MessageBoxService::current()
{
    return service.current();
}

void MessageBoxService::install(MessageBoxService *object)
{
    service.install(object);
}

void MessageBoxService::setDefaultCaption(const QString &text)
{
    caption = text;
}

QString MessageBoxService::defaultCaption()
{
    return caption;
}

int MessageBoxService::present(const MessageRequest &request)
{
    // The order matters: a service that keeps boxes back gets them without keepBack() being called
    // at all. A box taken by keepBack() answers IDOK at once, before it is shown.
    if (!keepsBack() && WriteTransactions::keepBack(request))
        return IDOK;
    return show(request);
}

int ShowMessage(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title, int defaultAnswer)
{
    return MessageBoxService::current()->present(
        {text, title.isEmpty() ? caption : title, buttons, icon, defaultAnswer});
}
