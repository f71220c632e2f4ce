/*
 * Builds Qt menus recursively from menu resources, with the command id kept as each action's data.
 * For the main menus, a query refreshes the items whenever a popup opens and a run callback
 * carries out the choice. Context menus use the same builder without either callback: their items
 * are prepared and greyed once, and the command is read from the action that the menu's modal loop
 * returns.
 */
#include "MenuBuilder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <memory>

namespace {

void addItems(QMenu *menu, const QList<MenuItemResource> &items, const MenuBuilder::Query &query,
              const MenuBuilder::Run &run)
{
    for (const MenuItemResource &item : items) {
        if (item.isSeparator()) {
            menu->addSeparator();
        } else if (item.isPopup()) {
            menu->addMenu(MenuBuilder::buildPopup(item, menu, query, run));
        } else {
            QAction *action = menu->addAction(item.text);
            action->setData(item.command);
            const int command = item.command;
            // With an empty run nothing is connected, and the caller reads the chosen action
            // itself.
            if (run)
                QObject::connect(action, &QAction::triggered, menu, [run, command] { run(command); });
        }
    }
}

} // namespace

QMenu *MenuBuilder::buildPopup(const MenuItemResource &popup, QWidget *parent, const Query &query, const Run &run)
{
    auto *menu = new QMenu(popup.text, parent);
    addItems(menu, popup.popup, query, run);
    // Each nested popup is built through here too, so it refreshes its own items when it opens.
    if (query)
        QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, query] { updateMenu(menu, query); });
    return menu;
}

void MenuBuilder::fillMenuBar(QMenuBar *bar, const MenuResource &menu, const Query &query, const Run &run)
{
    for (const MenuItemResource &popup : menu.popups)
        bar->addMenu(buildPopup(popup, bar, query, run));
}

// Gives 0 for a null action and for one without data, such as a separator or a submenu's entry; 0
// therefore means no command.
int MenuBuilder::commandOf(const QAction *action)
{
    return action ? action->data().toInt() : 0;
}

void MenuBuilder::updateMenu(QMenu *menu, const Query &query)
{
    for (QAction *action : menu->actions()) {
        const int command = commandOf(action);
        if (command == 0)
            continue;
        const CommandState state = query(command);
        action->setEnabled(state.enabled);
        action->setCheckable(state.checkable);
        action->setChecked(state.checked);
        // An empty text in the state leaves the present one in place.
        if (!state.text.isEmpty())
            action->setText(state.text);
    }
}

QMenu *ContextMenu::build(int menuId, const Prepare &prepare, const Enabled &enabled)
{
    const MenuResource *resource = FindMenuResource(menuId);
    if (!resource || resource->popups.isEmpty())
        return nullptr;
    QMenu *menu = MenuBuilder::buildPopup(resource->popups.first(), nullptr, {}, {});
    if (prepare)
        prepare(menu);
    if (enabled)
        applyEnabled(menu, enabled);
    return menu;
}

void ContextMenu::applyEnabled(QMenu *menu, const Enabled &enabled)
{
    MenuBuilder::updateMenu(menu, [&enabled](int command) {
        CommandState state(command);
        state.enable(enabled(command));
        return state;
    });
}

void ContextMenu::show(int menuId, const QPoint &globalPos, const Prepare &prepare, const Enabled &enabled,
                       const std::function<void(int)> &run)
{
    // The menu has no parent, so it is owned here, and it lives until the command has been read
    // and run.
    std::unique_ptr<QMenu> menu(build(menuId, prepare, enabled));
    if (!menu)
        return;
    // Null when the menu is dismissed without a choice; the command is then 0 and nothing runs.
    const QAction *chosen = menu->exec(globalPos);
    const int command = MenuBuilder::commandOf(chosen);
    if (command != 0 && run)
        run(command);
}
