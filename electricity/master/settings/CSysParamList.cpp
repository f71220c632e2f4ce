/*
 * Shows each parameter as a row of name and value and maps a row back to its kind and index. Fill
 * records how many integers and reals it added, and ParamOfRow relies on these counts, so both
 * must keep the order integers, reals, texts.
 */
#include "CSysParamList.h"

#include "CSysParamDlg.h"
#include "electricity/master/module/CDlDataType.h"
#include "res/CommandIds.h"
#include "ui/MenuBuilder.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace {

// CanDoCommand refuses these commands, and OnPrepareContextMenu takes them out of the popup.
const int kRefused[] = {Cmd::New, Cmd::Delete, Cmd::EditCut, Cmd::EditCopy, Cmd::EditPaste};

} // namespace

void CSysParamList::Fill()
{
    CDlDataType::ReloadParams();
    DeleteAllItems();
    // Without a module the list stays empty, and ParamOfRow then refuses every row whatever the
    // old counts are.
    const CDlDataType *module = GetDlDataType();
    if (!module)
        return;
    QStringList names[3];
    module->GetParamNames(names[0], names[1], names[2]);
    m_nIntCount = int(names[0].size());
    m_nRealCount = int(names[1].size());
    for (int kind = 0; kind < 3; ++kind) {
        for (int index = 0; index < names[kind].size(); ++index)
            AddRow({names[kind][index], module->Params().DisplayText(kind, index)}, 0);
    }
}

bool CSysParamList::ParamOfRow(int row, int *kind, int *index) const
{
    if (row < 0 || row >= GetItemCount())
        return false;
    // With 28 integers and 3 reals, row 5 is integer 5, row 29 is real 1 and row 31 is text 0.
    if (row < m_nIntCount) {
        *kind = DlSystemParams::Integer;
        *index = row;
    } else if (row < m_nIntCount + m_nRealCount) {
        *kind = DlSystemParams::Real;
        *index = row - m_nIntCount;
    } else {
        *kind = DlSystemParams::Text;
        *index = row - m_nIntCount - m_nRealCount;
    }
    return true;
}

void CSysParamList::OnPrepareContextMenu(QMenu *popup)
{
    // actions() returns a list of its own, so removing an action does not disturb the loop.
    // Select-all is only taken off the menu; CanDoCommand still accepts it.
    for (QAction *action : popup->actions()) {
        const int id = MenuBuilder::commandOf(action);
        if (id == Cmd::EditSelectAll || std::find(std::begin(kRefused), std::end(kRefused), id) != std::end(kRefused))
            popup->removeAction(action);
    }
}

bool CSysParamList::CanDoCommand(int id)
{
    return std::find(std::begin(kRefused), std::end(kRefused), id) == std::end(kRefused);
}

void CSysParamList::OnModify()
{
    if (auto *dialog = qobject_cast<CSysParamDlg *>(window()))
        dialog->ModifySelected();
}
