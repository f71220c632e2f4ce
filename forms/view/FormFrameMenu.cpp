#include "FormFrameMenu.h"

#include "res/CommandIds.h"
#include "res/MenuResource.h"

namespace {

constexpr int kFormMenuId = 307;
constexpr int kMainMenuId = 128;

const MenuItemResource *PopupOf(int menuId, int index)
{
    const MenuResource *menu = FindMenuResource(menuId);
    return menu && index < menu->popups.size() ? &menu->popups[index] : nullptr;
}

// The main frame's view popup with its bar items turned to the form
// window's own bars.
MenuItemResource FormViewPopup(const MenuItemResource &popup)
{
    MenuItemResource view = popup;
    for (MenuItemResource &item : view.popup) {
        if (item.command == Cmd::ToolBar)
            item = {Cmd::ViewToolBar, QStringLiteral("工具栏(&G)"), {}};
        else if (item.command == Cmd::StatusBar)
            item = {Cmd::ViewStatusBar, QStringLiteral("状态栏(&S)"), {}};
    }
    return view;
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
    if (const MenuResource *own = FindMenuResource(templateMenuId)) {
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
