#include "CTqChildFrm.h"

#include "res/CommandIds.h"
#include "ui/MdiMainFrame.h"

#include <QMdiArea>

CTqChildFrm::CTqChildFrm(QWidget *parent) : MdiChildFrame(parent)
{
    onCommand(Cmd::ContextHelp, [this] { OnContextHelp(); });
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
