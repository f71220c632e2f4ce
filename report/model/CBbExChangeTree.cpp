/*
 * Builds a tree of reports and child tables from the flat entry list its owner supplies, and turns
 * the selected item back into a path for the owner. FillTree makes the items and InsertChildren
 * nests them by sub-number. The item text is the only record of a number, so GetItemPath and
 * SelectPath read it back out of the parentheses. The owner hears of selections through
 * TreeSelectionChanged, except during a rebuild, and of a chosen table through AddTable. Without
 * an owner only the root appears.
 */
#include "CBbExChangeTree.h"

#include "BbTreePath.h"
#include "res/CommandIds.h"
#include "shell/frame/CTqApp.h"
#include "ui/MenuBuilder.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace {

// These values follow the order of the numbers in GetIcons; change both together.
enum Image { RootImage = 0, ReportImage = 1, OpenReportImage = 2, ChildImage = 3 };


// The number an item text begins with: "(12)月报" gives "12".
QString ItemNumber(const QString &text)
{
    // Only the first ")" counts, so a name may hold parentheses of its own. "()" has it at
    // position 1 and gives an empty number, which GetItemPath treats as malformed.
    const qsizetype close = text.indexOf(u')');
    return text.startsWith(u'(') && close > 1 ? text.mid(1, close - 1) : QString();
}

// The levels of a sub-number as numbers, for ordering siblings by value.
QList<int> Levels(const CBbDirItem &entry)
{
    // Report 12 with "3\10" gives {12, 3, 10}, which sorts after {12, 3, 2}, where text order
    // would reverse them. A shorter list sorts before those it begins, so a parent precedes its
    // child tables.
    QList<int> levels{entry.nNo};
    if (!entry.sSubNo.isEmpty()) {
        for (const QString &level : entry.sSubNo.split(u'\\'))
            levels << level.toInt();
    }
    return levels;
}

bool IsDirectChild(const QString &subNo, const QString &parentSub)
{
    // Below the report itself the sub-number must be a single level; the report's own row, with an
    // empty one, is excluded.
    if (parentSub.isEmpty())
        return !subNo.isEmpty() && !subNo.contains(u'\\');
    // The backslash in the prefix keeps "50" from counting as a child of "5", and the second test
    // leaves "5\1\2" to the next recursion.
    return subNo.startsWith(parentSub + u'\\') && !subNo.mid(parentSub.size() + 1).contains(u'\\');
}

} // namespace

CBbExChangeTree::CBbExChangeTree(bool exportMode, QWidget *parent) : CTqTreeCtrl(parent), m_bExport(exportMode)
{
    onCommand(Cmd::RefreshTree, [this] { OnRefresh(); });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) { OnItemExpanded(item, true); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) { OnItemExpanded(item, false); });
    connect(this, &QTreeWidget::currentItemChanged, this, [this] {
        QStringList path;
        // Clearing and refilling can change the current item, and the flag keeps those passing
        // changes from the owner.
        if (!m_bFilling && m_pOwner && GetItemPath(path, nullptr) >= 0)
            m_pOwner->TreeSelectionChanged(path);
    });
}

void CBbExChangeTree::GetIcons(QList<int> &normal, QList<int> &selected)
{
    normal = {304, 600, 601, 625};
    selected = normal;
}

QTreeWidgetItem *CBbExChangeTree::AddItem(QTreeWidgetItem *parent, const QString &text, int image)
{
    auto *item = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem(this, {text});
    item->setIcon(0, ItemIcon(image));
    return item;
}

void CBbExChangeTree::FillTree()
{
    m_bFilling = true;
    setEnabled(false);
    clear();
    QTreeWidgetItem *root = AddItem(nullptr, QStringLiteral("我的报表"), RootImage);
    root->setExpanded(true);
    CBbDirItemArray entries = m_pOwner ? m_pOwner->TreeEntries() : CBbDirItemArray();
    // The year's directory shows in the order of the numbers; a preview in
    // the order of its entries.
    if (m_bExport) {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const CBbDirItem &a, const CBbDirItem &b) { return Levels(a) < Levels(b); });
    }
    for (const CBbDirItem &entry : std::as_const(entries)) {
        if (!entry.sSubNo.isEmpty())
            continue;
        QTreeWidgetItem *report = AddItem(root, QStringLiteral("(%1)%2").arg(entry.nNo).arg(entry.sNa), ReportImage);
        InsertChildren(report, entries, entry.nNo, QString());
        if (!m_bExport)
            report->setExpanded(true);
    }
    setEnabled(true);
    // Cleared before SelectPath, so that the owner is told of the selection restored after the
    // rebuild.
    m_bFilling = false;
    SelectPath(m_remembered);
}

void CBbExChangeTree::InsertChildren(QTreeWidgetItem *parent, const CBbDirItemArray &entries, int number,
                                     const QString &subNo)
{
    // Each call scans the whole list, so siblings keep the list's order. An entry whose parent row
    // is absent from the list gets no item.
    for (const CBbDirItem &entry : entries) {
        if (entry.nNo != number || !IsDirectChild(entry.sSubNo, subNo))
            continue;
        const QString last = entry.sSubNo.mid(entry.sSubNo.lastIndexOf(u'\\') + 1);
        QTreeWidgetItem *child = AddItem(parent, QStringLiteral("(%1)%2").arg(last, entry.sNa), ChildImage);
        InsertChildren(child, entries, number, entry.sSubNo);
        if (!m_bExport)
            child->setExpanded(true);
    }
}

void CBbExChangeTree::OnRefresh()
{
    QStringList path;
    // With no valid selection the earlier remembered path stays. With the root selected the path
    // is empty, and SelectPath then picks the first report.
    if (GetItemPath(path, nullptr) >= 0)
        m_remembered = path;
    FillTree();
}

bool CBbExChangeTree::SelectPath(const QStringList &path)
{
    // Stored before the search, so a path not found now is tried again by the next FillTree.
    m_remembered = path;
    QTreeWidgetItem *item = topLevelItem(0);
    if (!item)
        return false;
    item->setExpanded(true);
    if (path.isEmpty() || item->childCount() == 0) {
        setCurrentItem(item->childCount() > 0 ? item->child(0) : item);
        return path.isEmpty();
    }
    for (qsizetype level = 0; level < path.size(); ++level) {
        QTreeWidgetItem *found = nullptr;
        for (int i = 0; i < item->childCount() && !found; ++i) {
            // Compared as numbers, so "03" and "3" match.
            if (ItemNumber(item->child(i)->text(0)).toInt() == path[level].toInt())
                found = item->child(i);
        }
        if (!found) {
            setCurrentItem(item->childCount() > 0 ? item->child(item->childCount() - 1) : item);
            return false;
        }
        item = found;
        if (level + 1 < path.size())
            item->setExpanded(true);
    }
    setCurrentItem(item);
    scrollToItem(item);
    return true;
}

int CBbExChangeTree::GetItemPath(QStringList &path, QTreeWidgetItem *item)
{
    if (CTqTreeCtrl::GetItemPath(path, item) == 0)
        return -1;
    // The root's text carries no number; dropping it leaves the report number first. On a -1
    // return the path may be half converted, so callers test the result before using it.
    path.removeFirst();
    for (QString &element : path) {
        element = ItemNumber(element);
        if (element.isEmpty())
            return -1;
    }
    return int(path.size());
}

void CBbExChangeTree::OnItemExpanded(QTreeWidgetItem *item, bool expanded)
{
    // Only items directly below the root, the reports, change icon; child tables keep theirs.
    if (item->text(0).startsWith(u'(') && item->parent() && !item->parent()->parent())
        item->setIcon(0, ItemIcon(expanded ? OpenReportImage : ReportImage));
}

void CBbExChangeTree::OnPrepareContextMenu(QMenu *popup)
{
    // The loop runs over a copy of the action list, so removing and inserting inside it does not
    // disturb it.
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
    if (!m_bExport && !popup->actions().isEmpty())
        popup->removeAction(popup->actions().first());
}

bool CBbExChangeTree::CanDoCommand(int id)
{
    if (id == Cmd::Calculator || id == Cmd::RefreshTree || id == Cmd::Help)
        return true;
    const CTqApp *app = GetTqApp();
    if (app && app->IsAdministrator())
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
        // A path length of 0 is the root, which is no table to export.
        return m_bExport && GetItemPath(path, nullptr) > 0;
    default:
        return true;
    }
}

void CBbExChangeTree::OnOpen()
{
    QStringList path;
    if (!m_pOwner || !IsCommandEnabled(Cmd::Open) || GetItemPath(path, nullptr) <= 0)
        return;
    int number = 0;
    QString subNo;
    BbTreePath::ParsePath(path, number, subNo);
    m_pOwner->AddTable(number, subNo);
}
