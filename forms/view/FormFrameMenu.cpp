#include "FormFrameMenu.h"

#include "res/CommandIds.h"
#include "res/MenuResource.h"
#include "shell/frame/CTqApp.h"
#include "shell/frame/CTqDataType.h"

#include <algorithm>

namespace {

constexpr int kMainMenuId = 128;

const MenuItemResource *PopupOf(int menuId, int index)
{
    const MenuResource *menu = FindMenuResource(menuId);
    return menu && index < menu->popups.size() ? &menu->popups[index] : nullptr;
}

// The main frame's view popup with its bar items turned to the form
// window's own bars, under the letters they have there (G stays the
// template box's).
MenuItemResource FormViewPopup(const MenuItemResource &popup)
{
    MenuItemResource view = popup;
    for (MenuItemResource &item : view.popup) {
        if (item.command == Cmd::ToolBar)
            item = {Cmd::ViewToolBar, item.text, {}};
        else if (item.command == Cmd::StatusBar)
            item = {Cmd::ViewStatusBar, item.text, {}};
    }
    return view;
}

// A module's settings menu works only while no document window is open:
// in the module's document windows it would stand greyed all through.
bool IsSettingsMenu(int menuId)
{
    const CTqApp *app = GetTqApp();
    if (!app)
        return false;
    return std::any_of(app->Modules().begin(), app->Modules().end(),
                       [menuId](const auto &module) { return module->m_nMenuId == menuId; });
}

void Append(QList<MenuItemResource> &popups, const MenuItemResource *popup, const QString &title)
{
    if (!popup)
        return;
    MenuItemResource titled = *popup;
    if (!title.isEmpty())
        titled.text = title;
    popups.append(titled);
}

} // namespace

QList<MenuItemResource> FormFrameMenu::Popups(int templateMenuId)
{
    QList<MenuItemResource> popups;
    Append(popups, PopupOf(kFormMenuId, 0), QStringLiteral("文件(&F)"));
    Append(popups, PopupOf(kFormMenuId, 1), QStringLiteral("编辑(&E)"));
    const MenuResource *own = IsSettingsMenu(templateMenuId) ? nullptr : FindMenuResource(templateMenuId);
    if (own) {
        for (const MenuItemResource &popup : own->popups)
            Append(popups, &popup, QString());
    }
    if (const MenuItemResource *view = PopupOf(kMainMenuId, 2)) {
        const MenuItemResource formView = FormViewPopup(*view);
        Append(popups, &formView, QStringLiteral("查看(&V)"));
    }
    Append(popups, PopupOf(kFormMenuId, 2), QStringLiteral("窗口(&W)"));
    Append(popups, PopupOf(kMainMenuId, 3), QStringLiteral("帮助(&H)"));
    return popups;
}
