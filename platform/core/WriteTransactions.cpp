#include "WriteTransactions.h"

#include <QCoreApplication>
#include <QList>
#include <QThread>

#include <atomic>
#include <utility>

namespace {

std::atomic<int> openTransactions{0};
WriteTransactions::Watch *installedWatch = nullptr;
int askedUnderLock = 0;
// Kept back, for the application's thread.
QList<MessageRequest> keptBoxes;

bool OnApplicationThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application && application->thread() == QThread::currentThread();
}

// In the order they came: each goes through present(), which would show
// what is still kept before it.
void ShowKept()
{
    for (const MessageRequest &request : std::exchange(keptBoxes, {}))
        MessageBoxService::current()->present(request);
}

} // namespace

void WriteTransactions::opened()
{
    ++openTransactions;
}

void WriteTransactions::closed()
{
    if (--openTransactions == 0 && OnApplicationThread())
        ShowKept();
}

bool WriteTransactions::anyOpen()
{
    return openTransactions.load() > 0;
}

WriteTransactions::Watch *WriteTransactions::installWatch(Watch *installed)
{
    return std::exchange(installedWatch, installed);
}

WriteTransactions::AskedUnderLock::AskedUnderLock()
{
    ++askedUnderLock;
}

WriteTransactions::AskedUnderLock::~AskedUnderLock()
{
    --askedUnderLock;
}

bool WriteTransactions::keepBack(const MessageRequest &request)
{
    if (!OnApplicationThread())
        return false;
    if (openTransactions.load() == 0) {
        // Kept while a transaction of another thread ended last.
        ShowKept();
        return false;
    }
    if (request.buttons == MsgButtons::Ok) {
        keptBoxes.append(request);
        return true;
    }
    if (installedWatch && askedUnderLock == 0)
        installedWatch->boxUnderLock(request);
    return false;
}
