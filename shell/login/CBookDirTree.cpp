/*
 * Shows the account sets as a tree of one root, a row per set and a row per year below it, and
 * passes the operator's commands on to the owner. Fill rebuilds the tree from what ReadAccountSets
 * finds on the server, then reopens the sets that were open and lets RestoreSelection look for the
 * remembered place. The row texts double as data: set numbers and years are read back out of them,
 * so their format and the code that parses it must change together.
 */
#include "CBookDirTree.h"

#include "YearDatabaseNames.h"
#include "db/ConnectionSettings.h"
#include "db/SqlHelpers.h"
#include "res/CommandIds.h"
#include "shell/frame/CTqApp.h"
#include "toolkit/dialogs/CWaitBox.h"
#include "ui/MenuBuilder.h"

#include <QAction>
#include <QMenu>

namespace {

// The values index the icon list that GetIcons fills, so both must keep the same order.
enum Image { RootImage = 0, SetImage = 1, OpenSetImage = 2, YearImage = 3 };

// A database of this name on the server keeps the account sets to the
// server machine.
const QString kServerOnlyDatabase = QStringLiteral("svr0001");

// Tells a set row from the root and the year rows, as only a set's text starts with a bracket.
bool IsSetText(const QString &text)
{
    return text.startsWith(u'(');
}

// Takes "0001" out of "(0001)Unit"; it is meant for set rows and counts on a number of four
// characters.
QString SetNumberOf(const QTreeWidgetItem *item)
{
    return item->text(0).mid(1, 4);
}

} // namespace

CBookDirTree::CBookDirTree(QWidget *parent) : CTqTreeCtrl(parent)
{
    onCommand(Cmd::RefreshTree, [this] { OnRefresh(); });
    onCommand(Cmd::DataSource, [this] {
        if (m_pOwner)
            m_pOwner->OnDataSource();
    });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) { OnItemExpanded(item, true); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) { OnItemExpanded(item, false); });
}

void CBookDirTree::GetIcons(QList<IconId> &normal, QList<IconId> &selected)
{
    normal = {IconId::AccountSets, IconId::Folder, IconId::OpenFolder, IconId::Book};
    selected = normal;
}

void CBookDirTree::OnPrepareContextMenu(QMenu *popup)
{
    // This is a copy taken before anything is inserted, so the loop below can add and remove menu
    // items without disturbing its own walk. In an empty menu `first` is null and insertAction
    // appends.
    const QList<QAction *> actions = popup->actions();
    QAction *first = actions.value(0);
    auto *dataSource = new QAction(QStringLiteral("数据源 ..."), popup);
    dataSource->setData(Cmd::DataSource);
    popup->insertAction(first, dataSource);
    for (QAction *action : actions) {
        const int command = MenuBuilder::commandOf(action);
        // The refresh item goes in before Cut is removed, because Cut marks the place where it
        // belongs.
        if (command == Cmd::EditCut) {
            auto *refresh = new QAction(QStringLiteral("刷新"), popup);
            refresh->setData(Cmd::RefreshTree);
            popup->insertAction(action, refresh);
        }
        if (command == Cmd::EditCut || command == Cmd::EditCopy || command == Cmd::EditPaste)
            popup->removeAction(action);
    }
}

bool CBookDirTree::IsCommandEnabled(int id)
{
    if (!m_pOwner)
        return false;
    QStringList selection;
    switch (id) {
    case Cmd::Open:
    case Cmd::Delete:
        // Two parts mean a year row is selected; a set row or the root does not enable these
        // commands.
        return GetSelectedSetYear(selection) == 2;
    case Cmd::Modify: {
        // Renaming a set under an open year database would pull it away.
        const CAppDatabase *open = GetAppDatabase();
        return !(open && open->IsOpen());
    }
    default:
        return CTqTreeCtrl::IsCommandEnabled(id);
    }
}

void CBookDirTree::OnAdd()
{
    if (m_pOwner)
        m_pOwner->OnNewAccountSet();
}

void CBookDirTree::OnModify()
{
    if (m_pOwner)
        m_pOwner->OnChangeSetNumber();
}

void CBookDirTree::OnDelete()
{
    if (m_pOwner)
        m_pOwner->OnDeleteYearFile();
}

void CBookDirTree::OnOpen()
{
    if (m_pOwner)
        m_pOwner->OnOpenYearFile();
}

void CBookDirTree::OnItemExpanded(QTreeWidgetItem *item, bool expanded)
{
    if (IsSetText(item->text(0)))
        item->setIcon(0, ItemIcon(expanded ? OpenSetImage : SetImage));
}

// Returns how much of a place is selected: -1 for no usable selection, 0 for the root, 1 for a set
// and 2 for a year. `selection` receives the matching parts, so the row "2023 年" below
// "(0001)Unit" gives "0001" and "2023" and returns 2.
int CBookDirTree::GetSelectedSetYear(QStringList &selection)
{
    selection.clear();
    QStringList path;
    if (GetItemPath(path, nullptr) == 0)
        return -1;
    path.removeFirst();
    if (path.isEmpty())
        return 0;
    const qsizetype close = path[0].indexOf(u')');
    if (close < 0)
        return -1;
    selection.append(path[0].mid(1, close - 1));
    if (path.size() > 1)
        selection.append(path[1].left(4));
    return int(selection.size());
}

void CBookDirTree::OnRefresh()
{
    // Taken before Fill, which deletes all rows and with them the current one. With the root or
    // nothing selected the list comes back empty, and RestoreSelection then falls back to the
    // first set.
    GetSelectedSetYear(m_remembered);
    Fill();
}

// Starts from the set of the current row: a year row leads to its parent, while the root or no row
// at all leads to the first set. The year taken is the last child, so it relies on the years being
// listed in ascending order.
void CBookDirTree::SelectNewestYear()
{
    QTreeWidgetItem *set = currentItem();
    if (set && set->parent() && !IsSetText(set->text(0)))
        set = set->parent();
    if (!set || !set->parent()) {
        const QTreeWidgetItem *root = topLevelItem(0);
        set = root && root->childCount() > 0 ? root->child(0) : nullptr;
    }
    if (!set || set->childCount() == 0)
        return;
    set->setExpanded(true);
    setCurrentItem(set->child(set->childCount() - 1));
}

QList<CBookDirTree::AccountSet> CBookDirTree::ReadAccountSets()
{
    QList<AccountSet> sets;
    SqlEngine *engine = m_pServer ? m_pServer->engine() : nullptr;
    CTqApp *app = GetTqApp();
    if (!engine || !app)
        return sets;
    // A list of databases that could not be read (its box has shown) lists
    // no set: it cannot tell whether the sets are the server machine's.
    if (!IsOnServerMachine(m_pServer) && ReadDatabaseExists(m_pServer, kServerOnlyDatabase).value_or(true))
        return sets;
    const QString code = app->m_strDataCode;
    QStringList tails = YearDatabaseTails(m_pServer, code);
    // From the end: the last year of each set names it; a last year without
    // a unit name is left out, and the year before it names the set.
    for (qsizetype i = tails.size() - 1; i >= 0; --i) {
        const QString number = tails[i].left(4);
        // Only the last remaining year of a set gets past this test. If 2023 of a set has no unit
        // name it is removed, and 2022 then becomes the last year and is asked in the next round.
        // A set with no named year disappears entirely. This needs the years of a set to stand
        // next to each other.
        if (i + 1 < tails.size() && tails[i + 1].left(4) == number)
            continue;
        // The table is addressed together with its database name, so the one server connection
        // reads every set without opening its year database.
        const QString table = engine->tableName(code + tails[i], QStringLiteral("SysTab"));
        const QString unitName = ReadString(m_pServer, QStringLiteral("Select Na From %1").arg(table)).value_or(QString());
        if (unitName.isEmpty())
            tails.removeAt(i);
        else
            sets.prepend({number, unitName, {}});
    }
    for (const QString &tail : std::as_const(tails)) {
        for (AccountSet &set : sets) {
            if (set.number == tail.left(4))
                set.years.append(tail.mid(4));
        }
    }
    return sets;
}

QTreeWidgetItem *CBookDirTree::AddItem(QTreeWidgetItem *parent, const QString &text, int image)
{
    auto *item = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem(this, {text});
    item->setIcon(0, ItemIcon(image));
    return item;
}

void CBookDirTree::Fill(CWaitBox::Cursor cursor)
{
    CWaitBox wait(CWaitBox::kDelay, cursor);
    QStringList expanded;
    // Open sets are remembered by their text, since the items themselves do not survive clear(). A
    // set whose number or unit name has changed therefore comes back closed.
    if (QTreeWidgetItem *root = topLevelItem(0)) {
        for (int i = 0; i < root->childCount(); ++i) {
            if (root->child(i)->isExpanded())
                expanded.append(root->child(i)->text(0));
        }
    }
    clear();
    QTreeWidgetItem *root = AddItem(nullptr, QStringLiteral("我的账套"), RootImage);
    for (const AccountSet &set : ReadAccountSets()) {
        // Both values go into one arg() call, so a unit name that happens to contain "%1" is left
        // as it is.
        QTreeWidgetItem *setItem = AddItem(root, QStringLiteral("(%1)%2").arg(set.number, set.unitName), SetImage);
        for (const QString &year : set.years)
            AddItem(setItem, QStringLiteral("%1 年").arg(year), YearImage);
    }
    root->setExpanded(true);
    // Reopening a set emits itemExpanded, which also gives it the open folder icon.
    for (int i = 0; i < root->childCount(); ++i) {
        if (expanded.contains(root->child(i)->text(0)))
            root->child(i)->setExpanded(true);
    }
    RestoreSelection();
    setFocus();
}

// Selects the remembered set and year or, when they are gone, the nearest place left. Without a
// remembered set it takes the first set, and in an empty tree the root.
void CBookDirTree::RestoreSelection()
{
    QTreeWidgetItem *root = topLevelItem(0);
    QTreeWidgetItem *target = root->childCount() > 0 ? root->child(0) : root;
    if (!m_remembered.isEmpty()) {
        const QString &number = m_remembered[0];
        // Stops at the first set whose number is not below the remembered one, else stays on the
        // last: with 0001 and 0003 left, 0002 leads to 0003 and 0004 also to 0003.
        for (int i = 0; i < root->childCount(); ++i) {
            target = root->child(i);
            if (SetNumberOf(target) >= number)
                break;
        }
        // The year is looked for only in the remembered set itself, since a neighbouring set's
        // years have no bearing on it. The same rule applies: after 2023 is deleted, 2024 is
        // selected if there is one, otherwise the last year left.
        if (target != root && SetNumberOf(target) == number && m_remembered.size() > 1 && target->childCount() > 0) {
            QTreeWidgetItem *set = target;
            for (int i = 0; i < set->childCount(); ++i) {
                target = set->child(i);
                if (target->text(0).left(4) >= m_remembered[1])
                    break;
            }
            set->setExpanded(true);
        }
    }
    setCurrentItem(target);
}
