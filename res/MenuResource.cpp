/*
 * Describes the program's menus as plain data and finds them by resource id. Small helpers make
 * the three kinds of entry (command, separator, popup), the list functions put them together, and
 * buildMenus stores each finished menu under its number. FindMenuResource builds that table on its
 * first call and afterwards only reads it. Nothing here creates a menu on screen, binds a key or
 * marks an entry as checked or greyed; the entries carry just ids, texts and nested entries.
 */
#include "MenuResource.h"

#include "CommandIds.h"

#include <QHash>

namespace {

// Makes a command entry without children. The text is read as UTF-8, so the literals must reach
// the compiler and stay in that encoding. An & makes the next letter the access key, while a
// letter in brackets without one, as in 计算器(D), is plain text. What follows the tab is only the
// key's name: a changed key must be changed in the accelerator tables as well as in each label
// that shows it.
MenuItemResource item(int command, const char *text)
{
    return {command, QString::fromUtf8(text), {}};
}

// A separator is an entry left at its defaults, with no text and no children; a popup differs from
// it by having both.
MenuItemResource separator()
{
    return {};
}

// A popup sends no command of its own, so it gets 0, a number that no id in Cmd uses. The list is
// taken by value and moved on, which spares a copy when the caller passes a temporary, as the
// calls here do.
MenuItemResource popup(const char *text, QList<MenuItemResource> items)
{
    return {0, QString::fromUtf8(text), std::move(items)};
}

// The right-button menu of lists: the shared commands, selection and find,
// help and calculator, printing and the four views.
QList<MenuItemResource> listItems()
{
    // The commands up to paste, help and calculator appear with the same texts in treeItems, so a
    // changed label or key has to be changed in both.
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
    // Selection, find, printing and the four views are left to the list menu; a tree offers none
    // of them here.
    return {item(Cmd::New, "新增(&N)...\tCtrl+N"), item(Cmd::Open, "打开(&O)...\tCtrl+O"),
            item(Cmd::Modify, "修改(&S)...\tCtrl+M"), item(Cmd::Delete, "删除(&R)\tDelete"),
            separator(), item(Cmd::EditCut, "剪切(&T)\tCtrl+X"),
            item(Cmd::EditCopy, "复制(&C)\tCtrl+C"), item(Cmd::EditPaste, "粘贴(&P)\tCtrl+V"),
            separator(), item(Cmd::Help, "帮助(&H)\tF1"),
            item(Cmd::Calculator, "计算器(&B)\tF12")};
}

// The main frame's view menu: its bars, the calculator and its picture.
QList<MenuItemResource> viewItems()
{
    // Used by two menus, 303 and the main frame's 128, so a change here shows in both. ToolBar and
    // StatusBar are the frame's own ids, 43120 and 43121; the report menu uses ViewToolBar and
    // ViewStatusBar, 59392 and 59393, instead.
    return {item(Cmd::Login, "操作环境注册...\tAlt+1"), item(Cmd::ToolBar, "工具栏(&T)"),
            item(Cmd::StatusBar, "状态栏(&S)"),        item(Cmd::TemplateBox, "模板框(&G)\tAlt+2"),
            item(Cmd::InfoBox, "信息框(&I)\tAlt+3"),   item(Cmd::Help, "帮助(&H)\tF1"),
            item(Cmd::Calculator, "计算器(D)...\tF12"), item(Cmd::ChangeBackground, "改变框架背景图案...")};
}

// The form window's file, edit and window popups.
QList<MenuItemResource> formMenuPopups()
{
    // The keys shown for login, new, open, exit and calculator are those of GlobalAccelerators;
    // those for save, print, overlay print, undo, clipboard, select all and find are in
    // FormAccelerators. The delete entry sends the shared Cmd::Delete, as the list and tree menus
    // do, not EditClear.
    return {popup("文件(&F)",
                  {item(Cmd::Login, "操作环境注册 ...\tAlt+1"), separator(), item(Cmd::FileNew, "新建(&N)\tCtrl+N"),
                   item(Cmd::FileOpen, "打开(&O)...\tCtrl+O"), item(Cmd::FileClose, "关闭(&C)"),
                   item(Cmd::FileSave, "保存(&S)\tCtrl+S"), separator(), item(Cmd::DocProperties, "文档属性(&B)..."),
                   item(Cmd::SaveAsText, "保存为文本文档 ..."),
                   item(Cmd::ShowCard, "卡片显示 ..."), separator(),
                   item(Cmd::FilePageSetup, "打印页面设置 ..."), item(Cmd::FilePrintSetup, "打印设置(&R)..."),
                   item(Cmd::FilePrintPreview, "打印预览(&V)"), item(Cmd::FilePrint, "打印(&P)...\tCtrl+P"),
                   item(Cmd::OverlayPreview, "套打预览"), item(Cmd::OverlayPrint, "套打(&T)\tCtrl+T"),
                   separator(), item(Cmd::AppExit, "退出(&X)\tAlt+F4")}),
            popup("编辑(&E)",
                  {item(Cmd::EditUndo, "撤消(&U)\tCtrl+Z"), item(Cmd::EditRedo, "重做(&R)\tCtrl+Y"), separator(),
                   item(Cmd::EditCut, "剪切(&T)\tCtrl+X"), item(Cmd::EditCopy, "复制(&C)\tCtrl+C"),
                   item(Cmd::EditPaste, "粘贴(&P)\tCtrl+V"), item(Cmd::Delete, "删除(D)\tDelete"),
                   item(Cmd::EditSelectAll, "全选(&L)\tCtrl+A"), separator(),
                   item(Cmd::EditFind, "查找(&F)...\tCtrl+F"), item(Cmd::EditRepeat, "查找下一个(&I)\tF3"),
                   item(Cmd::EditReplace, "替换(&E)\tCtrl+H"), separator(),
                   item(Cmd::Calculator, "计算器(&B)\tF12")}),
            popup("窗口(&W)",
                  {item(Cmd::WindowCascade, "层叠(&C)"), item(Cmd::WindowTileHorz, "水平平铺(&T)"),
                   item(Cmd::WindowTileVert, "垂直平铺(&V)")})};
}

// The menu of report windows: file, storage and the report-data exchange,
// editing, the report directory's copy, paste and child tables, the edit
// states, the fill jobs, the view's bars, the window's panes and help.
QList<MenuItemResource> reportPopups()
{
    // The two storage formats, the four edit states and the two print orders are choices within a
    // group, but they stand here as ordinary entries: nothing in this table tells which one is
    // current. The function keys shown match ReportAccelerators, where the audit formula state has
    // no key either.
    return {popup("文件(&F)",
                  {item(Cmd::FileNew, "新建(&N)\tCtrl+N"), item(Cmd::FileOpen, "打开(&O)...\tCtrl+O"),
                   item(Cmd::FileClose, "关闭(&C)"), separator(), item(Cmd::FileSave, "保存(&S)\tCtrl+S"),
                   item(Cmd::FileSaveAs, "另存为(&A)..."), item(Cmd::SaveReportAsText, "保存成文本文档 ..."),
                   separator(), item(Cmd::StoreReportInFiles, "表保存格式：文件"),
                   item(Cmd::StoreReportInDatabase, "表保存格式：数据库"), separator(),
                   item(Cmd::ExportReports, "导出报表 ..."), item(Cmd::LoadReports, "载入报表 ..."), separator(),
                   item(Cmd::FilePageSetup, "打印页面设置(&L)..."), item(Cmd::FilePrint, "打印(&P)...\tCtrl+P"),
                   item(Cmd::FilePrintPreview, "打印预览(&V)"), separator(), item(Cmd::AppExit, "退出(&X)")}),
            popup("编辑(&E)",
                  {item(Cmd::EditUndo, "撤消(&U)\tCtrl+Z"), item(Cmd::EditRedo, "恢复撤消(&R)\tCtrl+Y"), separator(),
                   item(Cmd::EditCut, "剪切(&T)\tCtrl+X"), item(Cmd::EditCopy, "复制(&C)\tCtrl+C"),
                   item(Cmd::EditPaste, "粘贴(&P)\tCtrl+V"), separator(), item(Cmd::CopyReport, "复制本表"),
                   item(Cmd::PasteReport, "粘贴报表"), item(Cmd::PasteStructure, "粘贴子表结构 ..."), separator(),
                   item(Cmd::MakeMonthTables, "产生当前报表的月子表"),
                   item(Cmd::MakeQuarterTables, "产生当前报表的季子表"),
                   item(Cmd::MakeUnitTables, "产生当前报表的单位子表"), separator(),
                   item(Cmd::EditParentText, "母表正文编辑状态\tF2"), item(Cmd::EditChildText, "子表正文编辑状态\tF3"),
                   item(Cmd::EditFetchFormula, "取数公式编辑状态\tF4"), item(Cmd::EditAuditFormula, "审核公式编辑状态"),
                   separator(), item(Cmd::PrintByRows, "逐行打印状态(&H)"),
                   item(Cmd::PrintByColumns, "逐栏打印状态(&L)")}),
            popup("格式(&O)",
                  {item(Cmd::FontDialog, "字体 ..."), item(Cmd::TableLines, "表线、背景色 ..."),
                   item(Cmd::CellLayout, "单元格版面 ..."), item(Cmd::NumberFormat, "单元格数值格式..."), separator(),
                   item(Cmd::InsertRowsColumns, "增加行、栏 ..."), item(Cmd::DeleteRowsColumns, "删除行、栏 ..."),
                   item(Cmd::RowColumnSizes, "设置行高、栏宽 ...")}),
            popup("填表(&I)",
                  {item(Cmd::ReportVariables, "变量表..."), item(Cmd::ReportCalc, "报表计算(&R)...\tF5"),
                   item(Cmd::ReportAudit, "报表审核(&S)...\tF7"), item(Cmd::ReportSummary, "报表汇总(&H)...\tF8"),
                   separator(), item(Cmd::ReportPassword, "报表加密..."), item(Cmd::Calculator, "计算器(D)...\tF12")}),
            popup("查看(&V)", {item(Cmd::FormatBar, "对话栏(&D)"), item(Cmd::ViewToolBar, "工具栏(&T)"),
                              item(Cmd::ViewStatusBar, "状态栏(&S)")}),
            popup("窗口(&W)", {item(Cmd::WindowCascade, "层叠(&C)"), item(Cmd::WindowTileHorz, "平铺(&T)"),
                              item(Cmd::WindowSplit, "拆分(&P)")}),
            popup("帮助(&H)", {item(Cmd::Help, "帮助主题(&H)\tF1"), item(Cmd::AppAbout, "关于本软件(&A)...")})};
}

// The right-button menu of report views (RBMENU): undo, the clipboard, the
// calculation and the format dialogs, in the positions the view greys.
QList<MenuItemResource> reportContextItems()
{
    // Separators take up positions too. Counted from 0, undo is 0, cut 3, paste 5, calculation 7
    // and the font dialog 9, so an entry inserted in the middle shifts all those after it, and
    // code that works by position must change with it.
    return {item(Cmd::EditUndo, "撤消(&U)\tCtrl+Z"), item(Cmd::EditRedo, "恢复撤消(&R)\tCtrl+Y"), separator(),
            item(Cmd::EditCut, "剪切(&T)\tCtrl+X"), item(Cmd::EditCopy, "复制(&C)\tCtrl+C"),
            item(Cmd::EditPaste, "粘贴(&P)\tCtrl+V"), separator(), item(Cmd::ReportCalc, "报表计算...\tF5"),
            separator(), item(Cmd::FontDialog, "字体 ..."), item(Cmd::TableLines, "表线、背景色 ..."),
            item(Cmd::CellLayout, "单元格版面 ..."), item(Cmd::NumberFormat, "单元格数值格式...")};
}

// Makes the whole table in one go. Each id is written twice, as the hash key and inside the
// resource, and the two must stay equal. An id inserted a second time would replace the earlier
// menu without any notice.
QHash<int, MenuResource> buildMenus()
{
    QHash<int, MenuResource> menus;
    // The right-button menus 300, 301, 302, 305 and 306 hold a single popup, so their entries lie
    // one level down, in the items of that popup, and not at the top of the resource.
    menus.insert(300, {300, {popup("列表框右键菜单", listItems())}});
    menus.insert(301, {301,
                       {popup("对话框右键菜单",
                              {item(Cmd::Help, "帮助(&H)\tF1"), item(Cmd::Calculator, "计算器\tF12"),
                               item(Cmd::ChangeBackground, "改变背景图案...")})}});
    menus.insert(302, {302, {popup("树视右键菜单", treeItems())}});
    menus.insert(303, {303, {popup("查看(&V)", viewItems())}});
    // reportPopups already returns the top-level popups, so they are stored as they are; a popup()
    // around them would push the whole menu one level deeper. The same holds for 307.
    menus.insert(304, {304, reportPopups()});
    menus.insert(305, {305, {popup("RBMENU", reportContextItems())}});
    menus.insert(306, {306,
                       {popup("TqFormMenu",
                              {item(Cmd::EditCut, "剪切(&T)\tCtrl+X"), item(Cmd::EditCopy, "复制(&C)\tCtrl+C"),
                               item(Cmd::EditPaste, "粘贴(&P)\tCtrl+V")})}});
    menus.insert(307, {307, formMenuPopups()});
    menus.insert(128, {128,
                       {popup("文件(&F)",
                              {item(Cmd::Login, "操作环境注册 ...\tAlt+1"), item(Cmd::Password, "设置或更改口令"),
                               separator(), item(Cmd::FileNew, "新建(&N)\tCtrl+N"),
                               item(Cmd::FileOpen, "打开(&O)...\tCtrl+O"), separator(),
                               item(Cmd::FilePrintSetup, "打印设置(&R)..."),
                               item(Cmd::SpecialPrint, "特殊打印设置 ..."), separator(),
                               item(Cmd::AppExit, "退出(&X)\tAlt+F4")}),
                        popup("系统(&X)",
                              {item(Cmd::Operators, "操作员及操作权限 ..."),
                               item(Cmd::BusinessMonth, "设置业务月 ..."),
                               item(Cmd::YearFileInfo, "年度文件信息 ..."), item(Cmd::YearEndTransfer, "年末转账..."),
                               separator(), item(Cmd::Backup, "数据备份 ..."), item(Cmd::Restore, "数据恢复 ..."),
                               separator(), item(Cmd::ExportStdInterface, "导出标准接口数据 ..."),
                               item(Cmd::ImportStdInterface, "导入标准接口数据 ..."), separator(),
                               item(Cmd::DataCheck, "数据关系检测..."),
                               item(Cmd::SqlMaintenance, "SQL语言数据维护 ...")}),
                        popup("查看(&V)", viewItems()),
                        popup("帮助(&H)",
                              {item(Cmd::Help, "帮助主题(&H)\tF1"), item(Cmd::AppAbout, "关于本软件(&A)...")})}});
    // The number 322 is also the one for which FindModuleAccelerators returns a table. Its F5
    // command, RefreshRows, has no entry in this popup.
    menus.insert(322, {322,
                       {popup("设置",
                              {item(Cmd::SystemParameters, "系统参数(&P) ..."), item(Cmd::PowerNetwork, "供电网络(&N)"),
                               item(Cmd::BranchCompanies, "分公司(&B)..."), item(Cmd::Departments, "营业机构(&D) ..."),
                               item(Cmd::CardBooks, "卡本(&K) ..."), item(Cmd::UserClasses, "用电行业(&I) ..."),
                               item(Cmd::PriceClasses, "电价类别(&T) ..."),
                               separator(), item(Cmd::FeeCheck, "检查电量电费记录(&C) ..."),
                               item(Cmd::GenerateUpload, "生成上报汇总数据(&G) ..."),
                               item(Cmd::AcceptUpload, "接受上报汇总数据(&A) ..."),
                               item(Cmd::CustomerNumbers, "户号维护(&H) ...")})}});
    return menus;
}

} // namespace

// Returns the menu stored under the id, or null when there is none: 304 gives the report menu, 305
// the right-button menu of its views, and an id such as 299 gives null. The caller does not own
// the result and must not delete it.
const MenuResource *FindMenuResource(int id)
{
    // The pointers handed out lead into this hash, so it has to stay const: an insert after the
    // first call could move the values and leave earlier pointers dangling.
    static const QHash<int, MenuResource> menus = buildMenus();
    // constFind looks the id up without adding an entry for an unknown one.
    const auto it = menus.constFind(id);
    return it == menus.constEnd() ? nullptr : &*it;
}
