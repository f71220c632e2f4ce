// Turns menu resources into Qt menus. Each action carries its command id;
// before a menu shows, its items are enabled, greyed and checked from the
// same update rules that the command router answers.
//
// GUI thread only.
#pragma once

#include "CommandState.h"
#include "res/MenuResource.h"

#include <QPoint>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

class MenuBuilder
{
public:
    using Query = std::function<CommandState(int)>;
    using Run = std::function<void(int)>;

    // A menu of the popup's items, owned by `parent`; choosing an item runs
    // `run` with its command, and `query` updates the items before showing.
    static QMenu *buildPopup(const MenuItemResource &popup, QWidget *parent, const Query &query, const Run &run);
    // Fills a menu bar with the popups of a menu resource.
    static void fillMenuBar(QMenuBar *bar, const MenuResource &menu, const Query &query, const Run &run);

    static int commandOf(const QAction *action);
    // Applies the update rules to every command item of the menu.
    static void updateMenu(QMenu *menu, const Query &query);
};

// A right-button menu: the first popup of a menu resource, prepared by the
// owner, with every item greyed that the owner's rule refuses.
class ContextMenu
{
public:
    using Prepare = std::function<void(QMenu *)>;
    using Enabled = std::function<bool(int)>;

    // The menu as it would show; the caller owns it. Null when the menu
    // resource does not exist.
    static QMenu *build(int menuId, const Prepare &prepare, const Enabled &enabled);
    // Enables or greys every command item of the menu by the owner's rule.
    static void applyEnabled(QMenu *menu, const Enabled &enabled);
    // Builds the menu, shows it at the screen point and runs the chosen
    // command with `run`.
    static void show(int menuId, const QPoint &globalPos, const Prepare &prepare, const Enabled &enabled,
                     const std::function<void(int)> &run);
};
