/*
 * Holds the steps the property grids share, while the derived class supplies the data through Fill
 * and small callbacks. A change runs in one order: the callback alters the working copy, Fill
 * rebuilds the rows, and the selection is set last because the rows are new. Deleting, copying and
 * pasting all follow this frame.
 */
#include "CPropertiesGrid.h"

#include "res/CommandIds.h"
#include "toolkit/desktop/ClipboardText.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>

#include <algorithm>

CPropertiesGrid::CPropertiesGrid(CTqDoc *doc, CFormStruct *form, QList<int> removedCommands, QWidget *parent)
    : CTqListCtrl(parent), m_pDoc(doc), m_pForm(form), m_removed(std::move(removedCommands))
{
    onCommand(Cmd::TakeDefaults, [this] { OnTakeDefaults(); });
}

void CPropertiesGrid::SetUp(const QStringList &captions, const QList<int> &widths, bool singleSelection,
                            bool checkBoxes)
{
    SetViewType(LVS_REPORT);
    SetSingleSelection(singleSelection);
    AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | (checkBoxes ? quint32(LVS_EX_CHECKBOXES) : 0u));
    Initialize();
    InsertColumns(captions, widths);
}

void CPropertiesGrid::OnPrepareContextMenu(QMenu *popup)
{
    // actions() returns a list by value, so actions can be removed and deleted inside the loop.
    for (QAction *action : popup->actions()) {
        if (m_removed.contains(action->data().toInt())) {
            popup->removeAction(action);
            delete action;
        }
    }
    auto *defaults = new QAction(QStringLiteral("取默认值(De&f)"), popup);
    defaults->setData(Cmd::TakeDefaults);
    // Done after the removals so that the item is second among those left. With fewer than two
    // items value(1) is null, and insertAction then appends.
    popup->insertAction(popup->actions().value(1), defaults);
}

void CPropertiesGrid::FillAndSelect(int row)
{
    Fill();
    // An empty grid would give std::clamp an upper bound of -1, below its lower bound, which is
    // undefined. After the last of five rows is deleted, row 4 is clamped to 3.
    if (GetItemCount() > 0)
        SelectOnly(std::clamp(row, 0, GetItemCount() - 1));
}

void CPropertiesGrid::FillAndSelectFrom(int first)
{
    Fill();
    for (int row = first; row < GetItemCount(); ++row)
        SetItemSelected(row, true);
    // When nothing was appended, `first` equals the row count and there is no row to scroll to.
    if (first < GetItemCount())
        CurrentView()->scrollTo(CurrentView()->model()->index(first, 0));
}

QList<int> CPropertiesGrid::SelectedRows() const
{
    QList<int> rows;
    for (int row = 0; row < GetItemCount(); ++row) {
        if (IsItemSelected(row))
            rows.append(row);
    }
    return rows;
}

void CPropertiesGrid::DeleteSelected(const std::function<void(int)> &remove)
{
    if (!Allowed(Cmd::Delete))
        return;
    // Read before the removal and used again after it, when the following entry has moved into
    // this index.
    const int row = GetSelectedItem();
    remove(row);
    FillAndSelect(row);
}

void CPropertiesGrid::CopySelected(const std::function<QString(const QList<int> &)> &text)
{
    const QList<int> rows = SelectedRows();
    if (!rows.isEmpty())
        CopyTextToClipboard(text(rows), GetClipboardFormat(), this);
}

void CPropertiesGrid::PasteAppended(const std::function<int(const QString &)> &append)
{
    QString text;
    if (!PasteTextFromClipboard(text, GetClipboardFormat(), this))
        return;
    const int first = append(text);
    if (first >= 0)
        FillAndSelectFrom(first);
}

QStringList CPropertiesGrid::ClipboardLines(const QString &text)
{
    QStringList lines = text.split(u'\n');
    // split returns at least one part, so there is always one to remove: "a\nb\n" gives "a", "b"
    // and an empty part, leaving two lines.
    lines.removeLast();
    return lines;
}
