/*
 * Swaps the main frame's menu bar between its own popups and those of a form window. Merge hides
 * the actions that are there and appends popups built from the menu resources; Restore deletes the
 * appended ones and shows the rest again. The property kMergedMark tells the two kinds of action
 * apart and, set on the bar itself, makes a repeated Merge or Restore do nothing.
 */
#include "FormFrameMenu.h"

#include "res/CommandIds.h"
#include "res/MenuResource.h"
#include "ui/MdiMainFrame.h"
#include "ui/MenuBuilder.h"

#include <QMenu>
#include <QMenuBar>

namespace {

constexpr int kFormMenuId = 307;
constexpr int kMainMenuId = 128;
constexpr char kMergedMark[] = "tqFormMenu";

const MenuItemResource *PopupOf(int menuId, int index)
{
    const MenuResource *menu = FindMenuResource(menuId);
    return menu && index < menu->popups.size() ? &menu->popups[index] : nullptr;
}

// The main frame's view popup with its bar items turned to the form
// window's own bars.
MenuItemResource FormViewPopup(const MenuItemResource &popup)
{
    // A copy is changed, because the main frame's own resource must keep its items.
    MenuItemResource view = popup;
    for (MenuItemResource &item : view.popup) {
        if (item.command == Cmd::ToolBar)
            item = {Cmd::ViewToolBar, QStringLiteral("工具栏(&G)"), {}};
        else if (item.command == Cmd::StatusBar)
            item = {Cmd::ViewStatusBar, QStringLiteral("状态栏(&S)"), {}};
    }
    return view;
}

void Append(MdiMainFrame *main, const MenuItemResource *popup, const QString &title)
{
    if (!popup)
        return;
    QMenu *menu = MenuBuilder::buildPopup(
        *popup, main->menuBar(), [main](int id) { return main->queryCommand(id); },
        [main](int id) { main->runCommand(id); });
    // An empty title, as for the template's own popups, keeps the one that buildPopup gave.
    if (!title.isEmpty())
        menu->setTitle(title);
    main->menuBar()->addMenu(menu)->setProperty(kMergedMark, true);
}

} // namespace

bool FormFrameMenu::IsMerged(const MdiMainFrame *main)
{
    return main->menuBar()->property(kMergedMark).toBool();
}

void FormFrameMenu::Merge(MdiMainFrame *main, int templateMenuId)
{
    if (!main || IsMerged(main))
        return;
    QMenuBar *bar = main->menuBar();
    for (QAction *action : bar->actions())
        action->setVisible(false);
    Append(main, PopupOf(kFormMenuId, 0), QStringLiteral("文件(&F)"));
    Append(main, PopupOf(kFormMenuId, 1), QStringLiteral("编辑(&E)"));
    if (const MenuResource *own = FindMenuResource(templateMenuId)) {
        for (const MenuItemResource &popup : own->popups)
            Append(main, &popup, QString());
    }
    if (const MenuItemResource *view = PopupOf(kMainMenuId, 2)) {
        const MenuItemResource formView = FormViewPopup(*view);
        Append(main, &formView, QStringLiteral("查看(&V)"));
    }
    Append(main, PopupOf(kFormMenuId, 2), QStringLiteral("窗口(&W)"));
    Append(main, PopupOf(kMainMenuId, 3), QStringLiteral("帮助(&H)"));
    bar->setProperty(kMergedMark, true);
    bar->update();
}

void FormFrameMenu::Restore(MdiMainFrame *main)
{
    if (!main || !IsMerged(main))
        return;
    QMenuBar *bar = main->menuBar();
    for (QAction *action : bar->actions()) {
        if (!action->property(kMergedMark).toBool()) {
            action->setVisible(true);
            continue;
        }
        // The action is the menu's own menuAction(), so deleting the menu deletes it too; it
        // leaves the bar first. The loop runs over the copy of the list that actions() returned,
        // so removing does not disturb it.
        bar->removeAction(action);
        delete action->menu();
    }
    bar->setProperty(kMergedMark, false);
    bar->update();
}
