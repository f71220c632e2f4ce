/*
 * Holds the button lists of two tool bars, 304 and 307, in one table that is built at the first
 * lookup and shared by all callers. Each button passes through button(), which converts the UTF-8
 * literals, while a bare {} in a list is a default entry with command 0 and so a separator.
 * FindToolBarResource hands out pointers into the table, not copies.
 */
#include "ToolBarResource.h"

#include "CommandIds.h"

#include <QHash>

namespace {

ToolButtonResource button(int command, const char *text, const char *prompt, const char *icon = "")
{
    // The values go in by position: text, prompt and icon are all QString, so reordering the
    // struct's members would mix them up without a compile error.
    return {command, QString::fromUtf8(text), QString::fromUtf8(prompt), QString::fromUtf8(icon)};
}

QHash<int, QList<ToolButtonResource>> buildToolBars()
{
    // Bars are keyed by number, and insert() replaces: a second list under 304 would silently drop
    // the first.
    QHash<int, QList<ToolButtonResource>> bars;
    // A report window: files, the edit states, the print modes, printing,
    // the fill jobs, the clipboard, undo, about and help, and the table-line
    // presets that the format bar lacks.
    bars.insert(304, {button(Cmd::FileNew, "新建", "新建", "document-new"),
                      button(Cmd::FileOpen, "打开", "打开", "document-open"),
                      button(Cmd::FileSave, "保存", "保存", "document-save"), {},
                      button(Cmd::EditParentText, "母表", "母表正文编辑状态"),
                      button(Cmd::EditChildText, "子表", "子表正文编辑状态"),
                      button(Cmd::EditFetchFormula, "取数", "取数公式编辑状态"),
                      button(Cmd::EditAuditFormula, "审核式", "审核公式编辑状态"), {},
                      button(Cmd::PrintByRows, "逐行", "逐行打印状态"),
                      button(Cmd::PrintByColumns, "逐栏", "逐栏打印状态"), {},
                      button(Cmd::FilePrintPreview, "预览", "打印预览", "document-print-preview"),
                      button(Cmd::FilePrint, "打印", "打印", "document-print"), {},
                      button(Cmd::ReportCalc, "计算", "报表计算"), button(Cmd::ReportAudit, "审核", "报表审核"),
                      button(Cmd::ReportSummary, "汇总", "报表汇总"),
                      button(Cmd::Calculator, "计算器", "计算器", "accessories-calculator"), {},
                      button(Cmd::EditCut, "剪切", "剪切", "edit-cut"),
                      button(Cmd::EditCopy, "复制", "复制", "edit-copy"),
                      button(Cmd::EditPaste, "粘贴", "粘贴", "edit-paste"), {},
                      button(Cmd::EditUndo, "撤消", "撤消", "edit-undo"),
                      button(Cmd::EditRedo, "恢复", "恢复撤消", "edit-redo"), {},
                      button(Cmd::AppAbout, "关于", "关于本软件", "help-about"),
                      button(Cmd::ContextHelp, "帮助", "帮助", "help-contents"), {},
                      button(Cmd::LinesFrameThick, "框粗", "框粗"), button(Cmd::LinesFrameThin, "框细", "框细"), {},
                      button(Cmd::LinesGridThick, "网粗", "网粗"), button(Cmd::LinesGridThin, "网细", "网细"),
                      button(Cmd::LinesNoGrid, "去网格", "去掉网格线"),
                      button(Cmd::LinesNoFrame, "去边框", "去掉边框线")});
    // A form window: printing, the clipboard, undo and the calculator.
    bars.insert(307, {button(Cmd::FilePrint, "打印", "打印", "document-print"),
                      button(Cmd::FilePrintPreview, "预览", "打印预览", "document-print-preview"),
                      button(Cmd::FilePageSetup, "页面设置", "打印页面设置", "document-page-setup"), {},
                      button(Cmd::EditCut, "剪切", "剪切", "edit-cut"),
                      button(Cmd::EditCopy, "复制", "复制", "edit-copy"),
                      button(Cmd::EditPaste, "粘贴", "粘贴", "edit-paste"), {},
                      button(Cmd::EditUndo, "撤消", "撤消", "edit-undo"),
                      button(Cmd::EditRedo, "重做", "重做", "edit-redo"), {},
                      button(Cmd::Calculator, "计算器", "计算器", "accessories-calculator")});
    return bars;
}

} // namespace

const QList<ToolButtonResource> *FindToolBarResource(int id)
{
    // Initialised once, even if several threads make the first call together; later calls go
    // straight to the lookup.
    static const QHash<int, QList<ToolButtonResource>> bars = buildToolBars();
    // value() would return a temporary copy whose address could not be handed out; constFind()
    // reaches the stored list itself.
    const auto it = bars.constFind(id);
    // The table is const after it is built, so no insertion can move the list and the pointer
    // stays good until static objects are destroyed at exit.
    return it == bars.constEnd() ? nullptr : &*it;
}
