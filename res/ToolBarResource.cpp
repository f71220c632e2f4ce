#include "ToolBarResource.h"

#include "CommandIds.h"

#include <QHash>

namespace {

ToolButtonResource button(int command, const char *text)
{
    return {command, QString::fromUtf8(text)};
}

QHash<int, QList<ToolButtonResource>> buildToolBars()
{
    QHash<int, QList<ToolButtonResource>> bars;
    // A form window: printing, the clipboard, undo and the calculator.
    bars.insert(307, {button(Cmd::FilePrint, "打印"), button(Cmd::FilePrintPreview, "预览"),
                      button(Cmd::FilePageSetup, "页面设置"), {}, button(Cmd::EditCut, "剪切"),
                      button(Cmd::EditCopy, "复制"), button(Cmd::EditPaste, "粘贴"), {},
                      button(Cmd::EditUndo, "撤消"), button(Cmd::EditRedo, "重做"), {},
                      button(Cmd::Calculator, "计算器")});
    return bars;
}

} // namespace

const QList<ToolButtonResource> *FindToolBarResource(int id)
{
    static const QHash<int, QList<ToolButtonResource>> bars = buildToolBars();
    const auto it = bars.constFind(id);
    return it == bars.constEnd() ? nullptr : &*it;
}
