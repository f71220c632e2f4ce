#include "MenuResource.h"

#include "CommandIds.h"

#include <QHash>

namespace {

MenuItemResource item(int command, const char *text)
{
    return {command, QString::fromUtf8(text), {}};
}

MenuItemResource separator()
{
    return {};
}

MenuItemResource popup(const char *text, QList<MenuItemResource> items)
{
    return {0, QString::fromUtf8(text), std::move(items)};
}

// The right-button menu of lists: the shared commands, selection and find,
// help and calculator, printing and the four views.
QList<MenuItemResource> listItems()
{
    return {item(Cmd::New, "新增(&N)...\tCtrl+N"), item(Cmd::Open, "打开(&O)...\tCtrl+O"),
            item(Cmd::Modify, "修改(&S)...\tCtrl+M"), item(Cmd::Delete, "删除(&R)\tDelete"),
            separator(), item(Cmd::EditCut, "剪切(&T)\tCtrl+X"),
            item(Cmd::EditCopy, "复制(&C)\tCtrl+C"), item(Cmd::EditPaste, "粘贴(&P)\tCtrl+V"),
            item(Cmd::EditSelectAll, "全选(&A)\tCtrl+A"), item(Cmd::InvertSelection, "反向选择(F)\tCtrl+R"),
            item(Cmd::EditFind, "查找(&F)\tCtrl+F"), item(Cmd::EditRepeat, "查找下一个(&E)\tF3"),
            separator(), item(Cmd::Help, "帮助(&H)\tF1"),
            item(Cmd::Calculator, "计算器(&B)\tF12"),
            separator(), item(Cmd::FilePrint, "打印 ...\tCtrl+P"),
            item(Cmd::FilePageSetup, "打印页面设置 ..."), item(Cmd::FilePrintSetup, "打印机设置 ..."),
            separator(), item(Cmd::ViewLargeIcons, "大图标(&G)"), item(Cmd::ViewSmallIcons, "小图标(&M)"),
            item(Cmd::ViewList, "列表(&L)"), item(Cmd::ViewDetails, "详细资料(&D)")};
}

// The right-button menu of trees: the shared commands, help and calculator.
QList<MenuItemResource> treeItems()
{
    return {item(Cmd::New, "新增(&N)...\tCtrl+N"), item(Cmd::Open, "打开(&O)...\tCtrl+O"),
            item(Cmd::Modify, "修改(&S)...\tCtrl+M"), item(Cmd::Delete, "删除(&R)\tDelete"),
            separator(), item(Cmd::EditCut, "剪切(&T)\tCtrl+X"),
            item(Cmd::EditCopy, "复制(&C)\tCtrl+C"), item(Cmd::EditPaste, "粘贴(&P)\tCtrl+V"),
            separator(), item(Cmd::Help, "帮助(&H)\tF1"),
            item(Cmd::Calculator, "计算器(&B)\tF12")};
}

QHash<int, MenuResource> buildMenus()
{
    QHash<int, MenuResource> menus;
    menus.insert(300, {300, {popup("列表框右键菜单", listItems())}});
    menus.insert(301, {301,
                       {popup("对话框右键菜单",
                              {item(Cmd::Help, "帮助(&H)\tF1"), item(Cmd::Calculator, "计算器\tF12"),
                               item(Cmd::ChangeBackground, "改变背景图案...")})}});
    menus.insert(302, {302, {popup("树视右键菜单", treeItems())}});
    return menus;
}

} // namespace

const MenuResource *FindMenuResource(int id)
{
    static const QHash<int, MenuResource> menus = buildMenus();
    const auto it = menus.constFind(id);
    return it == menus.constEnd() ? nullptr : &*it;
}
