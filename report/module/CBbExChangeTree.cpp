/*
 * Serves one tree for two uses: in export mode the entries come from the base class, in load mode
 * from the owner dialog, and the menu and the enabled commands follow the same flag. Selections
 * and the table to export go out through the owner pointer; while it is null nothing is reported
 * and the preview is empty.
 */
#include "CBbExChangeTree.h"

#include "res/CommandIds.h"
#include "ui/MenuBuilder.h"

#include <QAction>
#include <QMenu>

CBbExChangeTree::CBbExChangeTree(bool exportMode, CDatabase *yearDatabase, QWidget *parent)
    : CTqbbTree(yearDatabase, parent), m_bExport(exportMode)
{
    // Filling moves the current item too, so changes during a fill are not passed on.
    connect(this, &QTreeWidget::currentItemChanged, this, [this] {
        QStringList path;
        if (!IsFilling() && m_pOwner && GetItemPath(path, nullptr) >= 0)
            m_pOwner->TreeSelectionChanged(path);
    });
}

CBbDirItemArray CBbExChangeTree::ReadEntries()
{
    if (m_bExport)
        return CTqbbTree::ReadEntries();
    return m_pOwner ? m_pOwner->PreviewEntries() : CBbDirItemArray();
}

// The toolkit's menu, not the report tree's: only open (in export mode),
// refresh, help and the calculator stay.
void CBbExChangeTree::OnPrepareContextMenu(QMenu *popup)
{
    // actions() returns its list by value, so the loop may insert and remove, and the inserted
    // refresh is not visited. Refresh goes in before cut is removed, because cut marks its place.
    for (QAction *action : popup->actions()) {
        const int command = MenuBuilder::commandOf(action);
        if (command == Cmd::EditCut) {
            auto *refresh = new QAction(QStringLiteral("刷新"), popup);
            refresh->setData(Cmd::RefreshTree);
            popup->insertAction(action, refresh);
        }
        if (command == Cmd::New || command == Cmd::Modify || command == Cmd::Delete || command == Cmd::EditCut
            || command == Cmd::EditCopy || command == Cmd::EditPaste)
            popup->removeAction(action);
        else if (command == Cmd::Open && m_bExport)
            action->setText(QStringLiteral("此表导出(&o)\tCtrl+O"));
        else if (command == Cmd::Open)
            popup->removeAction(action);
    }
    // Runs after the loop, so it drops the first action that survived it.
    if (!m_bExport && !popup->actions().isEmpty())
        popup->removeAction(popup->actions().first());
}

bool CBbExChangeTree::CanDoCommand(int id)
{
    if (id == Cmd::Calculator || id == Cmd::RefreshTree || id == Cmd::Help)
        return true;
    if (IsAdministrator())
        return false;
    QStringList path;
    switch (id) {
    case Cmd::New:
    case Cmd::Delete:
    case Cmd::EditCopy:
    case Cmd::EditCut:
    case Cmd::EditPaste:
        return false;
    case Cmd::Open:
    case Cmd::Modify:
        // The path must be deeper than level 0, which the selection report above still accepts.
        return m_bExport && GetItemPath(path, nullptr) > 0;
    default:
        return true;
    }
}

void CBbExChangeTree::OnOpen()
{
    int number = 0;
    QString subNo;
    if (m_pOwner && IsCommandEnabled(Cmd::Open) && SelectedTable(number, subNo))
        m_pOwner->AddTable(number, subNo);
}
