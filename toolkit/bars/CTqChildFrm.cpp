/*
 * Maximises a document window on activation, shows status tips in its own status bar and hands
 * context help to the main frame.
 */
#include "CTqChildFrm.h"

#include "res/CommandIds.h"
#include "ui/MdiMainFrame.h"

#include <QMdiArea>
#include <QStatusBar>
#include <QStatusTipEvent>

CTqChildFrm::CTqChildFrm(QWidget *parent) : MdiChildFrame(parent)
{
    onCommand(Cmd::ContextHelp, [this] { OnContextHelp(); });
}

bool CTqChildFrm::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        if (auto *bar = findChild<QStatusBar *>()) {
            const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
            if (tip.isEmpty())
                bar->clearMessage();
            else
                bar->showMessage(tip);
            // Stops the tip here, so it does not travel on to the parent. Without a status bar the
            // event takes the base's usual way.
            return true;
        }
    }
    return MdiChildFrame::event(event);
}

void CTqChildFrm::activateFrame()
{
    showMaximized();
    MdiChildFrame::activateFrame();
}

// The main frame's own handler, not its command chain: the chain would
// lead back to this frame.
void CTqChildFrm::OnContextHelp()
{
    if (auto *main = qobject_cast<MdiMainFrame *>(window()))
        main->executeCommand(Cmd::ContextHelp);
}
