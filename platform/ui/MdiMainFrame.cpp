#include "MdiMainFrame.h"

#include "Document.h"
#include "MdiChildFrame.h"
#include "MenuBuilder.h"
#include "View.h"
#include "res/Accelerators.h"
#include "res/CommandIds.h"

#include <QMdiArea>
#include <QMenuBar>
#include <QShortcut>

MdiMainFrame::MdiMainFrame(QWidget *parent) : QMainWindow(parent), m_mdiArea(new QMdiArea(this))
{
    setCentralWidget(m_mdiArea);
    m_router.setChain([this] { return chain(); });
    onCommand(Cmd::WindowCascade, [this] { m_mdiArea->cascadeSubWindows(); });
    // The MDI area tiles in one arrangement, across and down alike.
    onCommand(Cmd::WindowTileHorz, [this] { m_mdiArea->tileSubWindows(); });
    onCommand(Cmd::WindowTileVert, [this] { m_mdiArea->tileSubWindows(); });
}

MdiChildFrame *MdiMainFrame::activeChild() const
{
    return qobject_cast<MdiChildFrame *>(m_mdiArea->activeSubWindow());
}

View *MdiMainFrame::activeView() const
{
    MdiChildFrame *child = activeChild();
    return child ? child->view() : nullptr;
}

Document *MdiMainFrame::activeDocument() const
{
    View *view = activeView();
    return view ? view->document() : nullptr;
}

QList<CommandTarget *> MdiMainFrame::chain() const
{
    QList<CommandTarget *> targets;
    if (View *view = activeView()) {
        targets.append(view);
        if (view->document())
            targets.append(view->document());
    }
    if (MdiChildFrame *child = activeChild())
        targets.append(child);
    targets.append(const_cast<MdiMainFrame *>(this));
    if (m_application)
        targets.append(m_application);
    return targets;
}

bool MdiMainFrame::runCommand(int id)
{
    return m_router.execute(id);
}

CommandState MdiMainFrame::queryCommand(int id) const
{
    return m_router.query(id);
}

bool MdiMainFrame::loadMenu(int menuId)
{
    const MenuResource *menu = FindMenuResource(menuId);
    if (!menu)
        return false;
    auto *bar = new QMenuBar(this);
    MenuBuilder::fillMenuBar(
        bar, *menu, [this](int id) { return queryCommand(id); }, [this](int id) { runCommand(id); });
    setMenuBar(bar);
    return true;
}

void MdiMainFrame::installAccelerators()
{
    for (const Accelerator &accelerator : GlobalAccelerators()) {
        auto *shortcut = new QShortcut(accelerator.keys, this);
        const int command = accelerator.command;
        connect(shortcut, &QShortcut::activated, this, [this, command] { runCommand(command); });
    }
}
