#include "DocumentMenu.h"

#include "MdiMainFrame.h"
#include "MdiWindowList.h"
#include "MenuBuilder.h"
#include "res/CommandIds.h"

#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <algorithm>

namespace {

constexpr char kMergedMark[] = "tqDocumentMenu";

// The frame's own popups while a document's take their place. They leave
// the menu bar rather than hide in it: the bar claims the underlined letter
// of every popup it holds, shown or not, and a letter claimed twice opens
// neither popup.
constexpr char kOwnPopups[] = "tqOwnPopups";

void TakeOwnPopups(QMenuBar *bar)
{
    QVariantList own;
    for (QAction *action : bar->actions()) {
        own.append(QVariant::fromValue(QPointer<QAction>(action)));
        bar->removeAction(action);
    }
    bar->setProperty(kOwnPopups, own);
}

// A popup the frame dropped meanwhile (another module's settings) is gone
// from the list.
void GiveBackOwnPopups(QMenuBar *bar)
{
    for (const QVariant &own : bar->property(kOwnPopups).toList()) {
        if (QAction *action = own.value<QPointer<QAction>>())
            bar->addAction(action);
    }
    bar->setProperty(kOwnPopups, QVariant());
}

void RemoveMerged(QMenuBar *bar)
{
    for (QAction *action : bar->actions()) {
        if (!action->property(kMergedMark).toBool())
            continue;
        bar->removeAction(action);
        // Later: the menu may be the one whose item is running now.
        action->menu()->deleteLater();
    }
}

bool HoldsCommand(const MenuItemResource &popup, int command)
{
    return std::any_of(popup.popup.begin(), popup.popup.end(),
                       [command](const MenuItemResource &item) { return item.command == command; });
}

} // namespace

int DocumentMenu::Owner(const MdiMainFrame *main)
{
    return main ? main->menuBar()->property(kMergedMark).toInt() : 0;
}

bool DocumentMenu::IsMerged(const MdiMainFrame *main)
{
    return Owner(main) != 0;
}

void DocumentMenu::Merge(MdiMainFrame *main, const QList<MenuItemResource> &popups, int owner)
{
    if (!main || Owner(main) == owner)
        return;
    QMenuBar *bar = main->menuBar();
    RemoveMerged(bar);
    if (Owner(main) == 0)
        TakeOwnPopups(bar);
    for (const MenuItemResource &popup : popups) {
        QMenu *menu = MenuBuilder::buildPopup(
            popup, bar, [main](int id) { return main->queryCommand(id); }, [main](int id) { main->runCommand(id); });
        if (HoldsCommand(popup, Cmd::WindowCascade))
            MdiWindowList::attach(menu, main->mdiArea());
        bar->addMenu(menu)->setProperty(kMergedMark, true);
    }
    bar->setProperty(kMergedMark, owner);
    bar->update();
}

void DocumentMenu::Restore(MdiMainFrame *main)
{
    if (!IsMerged(main))
        return;
    QMenuBar *bar = main->menuBar();
    RemoveMerged(bar);
    GiveBackOwnPopups(bar);
    bar->setProperty(kMergedMark, 0);
    bar->update();
}
