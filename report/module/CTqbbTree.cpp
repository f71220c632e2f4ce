/*
 * Shows the report directory as a tree and runs the commands on its items. One select reads the
 * rows, InsertEntries builds the levels from them, and m_entries keeps what is shown. Paths are
 * read back from the item texts "(key)name", so that form must stay. m_remembered is the path that
 * the next fill selects. Commands that change a listed table check it through a BbEntryAsRead made
 * from m_entries; if the directory was changed meanwhile, TellChanged lists it again and tells the
 * operator.
 */
#include "CTqbbTree.h"

#include "CBbDataType.h"
#include "CBbSaveDlg.h"
#include "CReportExchangeDlg.h"
#include "CReportPasswordDlg.h"

#include "core/MessageBox.h"
#include "core/MessageHold.h"
#include "db/SqlHelpers.h"
#include "report/model/BbChildTables.h"
#include "report/model/BbEntryAsRead.h"
#include "report/model/BbTreePaste.h"
#include "report/model/BbTreePath.h"
#include "report/model/CTqbbData.h"
#include "report/model/CTqbbDataStore.h"
#include "report/model/CTqbbDoc.h"
#include "res/CommandIds.h"
#include "shell/frame/CTqApp.h"
#include "shell/frame/CTqMainFrm.h"
#include "shell/frame/CTqTemplateBox.h"
#include "ui/ControlIds.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QMenu>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// The context menu, top to bottom; 0 is a separator.
const struct
{
    int command;
    // UTF-8, with the shortcut to show after the tab; not read for a separator.
    const char *text;
} kMenu[] = {
    {Cmd::New, "新增(&N)...\tCtrl+N"},
    {Cmd::Open, "打开(&O)...\tCtrl+O"},
    {Cmd::Modify, "修改(&S)...\tCtrl+M"},
    {Cmd::Delete, "删除(&R)\tDelete"},
    {0, nullptr},
    {Cmd::MakeMonthTables, "产生当前报表的月子表"},
    {Cmd::MakeQuarterTables, "产生当前报表的季子表"},
    {Cmd::MakeUnitTables, "产生当前报表的单位子表"},
    {0, nullptr},
    {Cmd::RenameModule, "修改模块标签标题 ..."},
    {0, nullptr},
    {Cmd::OpenReportFiles, "用文件对话框打开 ..."},
    {0, nullptr},
    {Cmd::OpenByGroup, "用报表(文件)组打开 ..."},
    {Cmd::EditReportGroups, "报表(文件)组 ..."},
    {Cmd::EditGroupFormats, "报表(文件)组格式 ..."},
    {0, nullptr},
    {Cmd::TemplateBox, "关闭文档模板框(&X)"},
    {0, nullptr},
    {Cmd::EditCopy, "复制(&C)\tCtrl+C"},
    {Cmd::PasteStructure, "粘贴子表结构 ..."},
    {Cmd::EditPaste, "粘贴(&P)\tCtrl+V"},
    {0, nullptr},
    {Cmd::RefreshTree, "刷新"},
    {0, nullptr},
    {Cmd::ExportReports, "导出报表 ..."},
    {Cmd::LoadReports, "载入报表 ..."},
    {0, nullptr},
    {Cmd::Help, "帮助(&H)\tF1"},
    {Cmd::Calculator, "计算器(&B)\tF12"},
};

// The number that an item's text "(n)name" begins with.
int ItemNumber(const QTreeWidgetItem *item)
{
    // Skips the opening bracket: "(12)abc" gives 12. A text without digits there gives 0.
    const QString text = item->text(0).mid(1);
    qsizetype digits = 0;
    while (digits < text.size() && text[digits].isDigit())
        ++digits;
    return text.left(digits).toInt();
}

// The element of a path that an item's text "(key)name" gives.
QString ItemKey(const QTreeWidgetItem *item)
{
    const QString text = item->text(0);
    // In "(3)abc" the closing bracket is at 2, so one character is taken, "3".
    return text.mid(1, text.indexOf(u')') - 1);
}

// The sub-number of the table one level up ("" for a level-1 child table).
QString UpperSubNo(const QString &subNo)
{
    // "2\1\3" gives "2\1", and "2" gives "".
    const qsizetype slash = subNo.lastIndexOf(u'\\');
    return slash < 0 ? QString() : subNo.left(slash);
}

QString LastLevel(const QString &subNo)
{
    // Without a backslash lastIndexOf gives -1, so the text is taken from 0 and returned whole;
    // "2\1\3" gives "3".
    return subNo.mid(subNo.lastIndexOf(u'\\') + 1);
}

QString ParentKey(int number, const QString &subNo)
{
    // Names the table whose child tables are meant: "7/" stands for those right below report 7,
    // "7/2" for those below its child table 2.
    return QString::number(number) + u'/' + subNo;
}

// Child tables in the numeric order of their last level.
bool ComesBefore(const CBbDirItem &a, const CBbDirItem &b)
{
    const QString lastA = LastLevel(a.sSubNo);
    const QString lastB = LastLevel(b.sSubNo);
    const int numberA = lastA.toInt();
    const int numberB = lastB.toInt();
    // "10" comes after "9", which an order by text would reverse. Equal numbers such as "01" and
    // "1" are ordered by their text, so different texts do not count as equal.
    return numberA != numberB ? numberA < numberB : lastA < lastB;
}

} // namespace

CTqbbTree::CTqbbTree(QWidget *parent) : CTqbbTree(GetAppDatabase(), parent)
{
}

CTqbbTree::CTqbbTree(CDatabase *database, QWidget *parent) : CTqTreeCtrl(parent), m_pDatabase(database)
{
    SetControlId(this, kControlId);
    setRootIsDecorated(true);
    AddCommands();
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) { OnItemExpanded(item, true); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) { OnItemExpanded(item, false); });
}

void CTqbbTree::AddCommands()
{
    onCommand(Cmd::RefreshTree, [this] { OnRefresh(); });
    onCommand(Cmd::OpenByGroup, [this] { OnOpenByGroup(); });
    onCommand(Cmd::EditReportGroups, [this] { OnEditGroups(); });
    onCommand(Cmd::EditGroupFormats, [this] { OnEditGroupFormats(); });
    onCommand(Cmd::OpenReportFiles, [] {
        if (CBbDataType *module = CBbDataType::Current())
            module->OpenReportFilesDialog();
    });
    for (const int command : {Cmd::MakeMonthTables, Cmd::MakeQuarterTables, Cmd::MakeUnitTables})
        onCommand(command, [this, command] { MakeChildTables(command); });
    onCommand(Cmd::PasteStructure, [this] { OnPasteStructure(); });
    onCommand(Cmd::ExportReports, [this] { RunExchange(CReportExchangeDlg::ExportMode); });
    onCommand(Cmd::LoadReports, [this] { RunExchange(CReportExchangeDlg::LoadMode); });
    onCommand(Cmd::TemplateBox, [] { ShowTemplateBox(!IsTemplateBoxVisible()); });
    onCommand(Cmd::RenameModule, [] {
        CTqApp *app = GetTqApp();
        if (app && app->MainFrame() && app->MainFrame()->TemplateBox())
            app->MainFrame()->TemplateBox()->OnRenameModule();
    });
}

QString CTqbbTree::GetClipboardFormat() const
{
    return BbTreePaste::ClipboardFormat();
}

QString CTqbbTree::GetTreeIdentity() const
{
    return m_pDatabase && m_pDatabase->IsOpen() ? m_pDatabase->GetDatabaseName() : QString();
}

void CTqbbTree::GetIcons(QList<IconId> &normal, QList<IconId> &selected)
{
    normal = {IconId::Report, IconId::Folder, IconId::OpenFolder, IconId::Table};
    selected = normal;
}

void CTqbbTree::OnPrepareContextMenu(QMenu *popup)
{
    // The entries that were in the menu go; it is built from kMenu alone.
    popup->clear();
    for (const auto &entry : kMenu) {
        if (entry.command == 0) {
            popup->addSeparator();
            continue;
        }
        QAction *action = popup->addAction(QString::fromUtf8(entry.text));
        action->setData(entry.command);
    }
}

QTreeWidgetItem *CTqbbTree::AddItem(QTreeWidgetItem *parent, const QString &text, int image)
{
    auto *item = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem(this, {text});
    item->setIcon(0, ItemIcon(image));
    return item;
}

bool CTqbbTree::IsAdministrator()
{
    const CTqApp *app = GetTqApp();
    return app && app->IsAdministrator();
}

void CTqbbTree::FillTree()
{
    setEnabled(false);
    ShowEntries(ReadEntries());
    setEnabled(true);
    // Disabling a widget takes its keyboard focus, so the tree asks for it again. A preview leaves
    // the focus to its dialog.
    if (!IsPreview())
        setFocus();
}

void CTqbbTree::ShowEntries(const CBbDirItemArray &entries)
{
    // Keeps RefreshIfChanged from starting a second fill while this one runs.
    m_bFilling = true;
    clear();
    RefreshIdentity();
    // Must be the very rows shown: RefreshIfChanged compares against them, and the commands take
    // from them the state the operator saw.
    m_entries = entries;
    InsertEntries(AddItem(nullptr, QStringLiteral("我的报表"), RootImage), entries);
    m_bFilling = false;
    // A preview's siblings are not sorted: the walk looks at all of them.
    SelectPath(IsPreview());
}

// One select reads the whole directory; the levels are built from it.
CBbDirItemArray CTqbbTree::ReadEntries()
{
    CBbDirItemArray rows;
    // The result is not looked at: the tree shows whatever rows are in the list, none with a
    // closed database.
    ReadDirectory(rows);
    return rows;
}

bool CTqbbTree::ReadDirectory(CBbDirItemArray &entries) const
{
    // The order by nNo matters, because InsertEntries does not sort the reports and SelectPath
    // relies on ascending numbers outside a preview.
    return m_pDatabase && m_pDatabase->IsOpen()
        && CBbDirItem::LoadList(QStringLiteral("Order by nNo,sSubNo"), entries, m_pDatabase).has_value();
}

// Queued: the activation's own events (a box that closed, a window that
// went) are over by then.
bool CTqbbTree::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        QMetaObject::invokeMethod(this, &CTqbbTree::RefreshIfChanged, Qt::QueuedConnection);
    return CTqTreeCtrl::event(event);
}

// A modal window is up while a command of the tree runs, and a tree of a
// dialog is the dialog's: neither is changed behind their backs.
void CTqbbTree::RefreshIfChanged()
{
    if (IsPreview() || m_bFilling || QApplication::activeModalWidget())
        return;
    CBbDirItemArray entries;
    bool read = false;
    {
        // The inner block ends the hold right after the read, so ShowAgain runs without it.
        MessageHold quiet;
        read = ReadDirectory(entries);
    }
    // After a failed read the old tree stays. Equal rows are not shown again, so switching windows
    // does not rebuild the tree each time.
    if (read && entries != m_entries)
        ShowAgain(entries);
}

void CTqbbTree::ShowAgain(const CBbDirItemArray &entries)
{
    // Selection and expanded items are kept as paths, since ShowEntries deletes the items
    // themselves. With nothing selected the path remembered earlier stays.
    QStringList selected;
    if (GetItemPath(selected, nullptr) >= 0)
        m_remembered = selected;
    QList<QStringList> expanded;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        QStringList path;
        // The root has path length 0 and is left out; SelectPath expands it in any case.
        if ((*it)->isExpanded() && GetItemPath(path, *it) > 0)
            expanded.append(path);
    }
    ShowEntries(entries);
    for (const QStringList &path : std::as_const(expanded)) {
        // A table that is gone from the directory has no item any more and is passed over.
        if (QTreeWidgetItem *item = ItemOf(path))
            item->setExpanded(true);
    }
}

QTreeWidgetItem *CTqbbTree::ItemOf(const QStringList &path) const
{
    // An empty path gives the root. Each element is looked for below the item found last; once one
    // is missing, `under` is null and the result stays null.
    QTreeWidgetItem *item = topLevelItem(0);
    for (const QString &element : path) {
        QTreeWidgetItem *under = item;
        item = nullptr;
        for (int i = 0; under && i < under->childCount() && !item; ++i) {
            if (ItemKey(under->child(i)) == element)
                item = under->child(i);
        }
    }
    return item;
}

void CTqbbTree::InsertEntries(QTreeWidgetItem *root, const CBbDirItemArray &entries)
{
    const bool preview = IsPreview();
    // Grouping first makes the order of the rows irrelevant to finding a parent. A child table
    // whose upper table is not among the rows is filed here but never reached, so it is not shown.
    QHash<QString, QList<CBbDirItem>> children;
    QList<CBbDirItem> parents;
    for (const CBbDirItem &row : entries) {
        if (row.sSubNo.isEmpty())
            parents.append(row);
        else
            children[ParentKey(row.nNo, UpperSubNo(row.sSubNo))].append(row);
    }
    // The rows come ordered by sSubNo as text, where "10" stands before "2". A preview keeps the
    // order it was given.
    if (!preview) {
        for (QList<CBbDirItem> &list : children)
            std::stable_sort(list.begin(), list.end(), ComesBefore);
    }
    // A std::function, so that the lambda can call itself. For report 7 it starts with the group
    // "7/"; child table "2" found there then asks for "7/2". A table without a group gets an empty
    // list, which ends the recursion.
    const std::function<void(QTreeWidgetItem *, int, const QString &)> addChildren =
        [&](QTreeWidgetItem *under, int number, const QString &subNo) {
            for (const CBbDirItem &child : children.value(ParentKey(number, subNo))) {
                const QString text = QStringLiteral("(%1)%2").arg(LastLevel(child.sSubNo), child.sNa);
                QTreeWidgetItem *item = AddItem(under, text, ChildImage);
                addChildren(item, number, child.sSubNo);
                if (preview)
                    item->setExpanded(true);
            }
        };
    for (const CBbDirItem &parent : std::as_const(parents)) {
        QTreeWidgetItem *item = AddItem(root, QStringLiteral("(%1)%2").arg(parent.nNo).arg(parent.sNa), ReportImage);
        addChildren(item, parent.nNo, QString());
        if (preview)
            item->setExpanded(true);
    }
}

bool CTqbbTree::SelectPath(const QStringList &path)
{
    m_remembered = path;
    return SelectPath(true);
}

// Walks down m_remembered level by level, expanding on the way, and returns whether the whole path
// was found. If it was not, a nearby item is selected, provided the tree has a report. Without
// `exact` the siblings must be in ascending order, because the search stops at the first greater
// number; with it all siblings are tried.
bool CTqbbTree::SelectPath(bool exact)
{
    QTreeWidgetItem *root = topLevelItem(0);
    if (!root)
        return false;
    root->setExpanded(true);
    QTreeWidgetItem *item = root->child(0);
    if (!item)
        return false;
    QTreeWidgetItem *parent = root;
    int index = 0;
    bool found = true;
    const qsizetype levels = m_remembered.size();
    for (qsizetype level = 0; level < levels; ++level) {
        // Compared as numbers, so "01" and "1" are the same here, unlike in ItemOf.
        const int wanted = m_remembered[level].toInt();
        for (;;) {
            const int number = ItemNumber(item);
            if (number == wanted)
                break;
            QTreeWidgetItem *next = parent->child(index + 1);
            // With siblings 1, 3 and 5, looking for 4 stops at 5 because 4 < 5 and selects it.
            // Looking for 9 runs out of siblings and selects 5 too.
            if (!next || (!exact && wanted < number)) {
                setCurrentItem(item);
                return false;
            }
            item = next;
            ++index;
        }
        if (level == levels - 1)
            break;
        item->setExpanded(true);
        if (item->childCount() > 0) {
            parent = item;
            item = item->child(0);
            // The index counts within the new parent and has to start again with it.
            index = 0;
        } else if (!exact) {
            // The path goes deeper than the tree, so the deepest table found is selected.
            found = false;
            break;
        } else {
            // A level below a table without child tables is looked for
            // among its siblings: whatever matches there is not the path's.
            found = false;
        }
    }
    setCurrentItem(item);
    scrollToItem(item);
    return found;
}

// Gives the keys from the report down to the item, or to the selected item for null, without the
// root. Returns the number of keys: 0 for the root, -1 when there is no item or a text has no key.
int CTqbbTree::GetItemPath(QStringList &path, QTreeWidgetItem *item)
{
    if (CTqTreeCtrl::GetItemPath(path, item) == 0)
        return -1;
    path.removeFirst();
    for (QString &element : path) {
        // "(12)abc" has its bracket at 3 and gives "12". A position of 1 or less means no bracket
        // or an empty key; the path is then only partly converted and must not be used.
        const qsizetype close = element.indexOf(u')');
        if (close <= 1)
            return -1;
        element = element.mid(1, close - 1);
    }
    return int(path.size());
}

void CTqbbTree::OnItemExpanded(QTreeWidgetItem *item, bool expanded)
{
    // Only the reports, right below the root, change their icon; child tables keep theirs.
    if (item->text(0).startsWith(u'(') && item->parent() == topLevelItem(0))
        item->setIcon(0, ItemIcon(expanded ? OpenReportImage : ReportImage));
}

// A command of the menu that nothing here carries out stays grey.
bool CTqbbTree::CanDoCommand(int id)
{
    if (id == Cmd::Calculator || id == Cmd::RefreshTree || id == Cmd::Help)
        return true;
    if (!handles(id))
        return false;
    // An administrator is left with just the three commands allowed above.
    if (IsAdministrator())
        return false;
    QStringList path;
    // -1 means nothing usable is selected, 0 the root, more a report or child table; hence "> 0"
    // below for commands that need a table.
    const int count = GetItemPath(path, nullptr);
    switch (id) {
    case Cmd::MakeMonthTables:
    case Cmd::MakeQuarterTables:
    case Cmd::Open:
    case Cmd::Modify:
    case Cmd::Delete:
    case Cmd::EditCopy:
        return count > 0;
    case Cmd::MakeUnitTables:
        // Grey too where the catalogue could not be read (its box has shown).
        return count > 0 && ReadTableExists(m_pDatabase, QStringLiteral("PM")).value_or(false);
    case Cmd::New:
        // The root is enough here: OnAdd then starts a new report, and on a table a new child
        // table.
        return count >= 0;
    case Cmd::EditCut:
        return false;
    case Cmd::PasteStructure:
        return count > 0 && BbTreePaste::CanPaste();
    case Cmd::EditReportGroups:
        return HasModuleRight(CBbDataType::kModuleNumber, QStringLiteral("01"));
    case Cmd::EditGroupFormats:
        return HasModuleRight(CBbDataType::kModuleNumber, QStringLiteral("02"));
    case Cmd::ExportReports:
        return HasModuleRight(CBbDataType::kModuleNumber, QStringLiteral("03"));
    case Cmd::LoadReports:
        return HasModuleRight(CBbDataType::kModuleNumber, QStringLiteral("04"));
    default:
        return true;
    }
}

void CTqbbTree::OnRefresh()
{
    QStringList path;
    if (GetItemPath(path, nullptr) >= 0)
        m_remembered = path;
    FillTree();
}

void CTqbbTree::OnAdd()
{
    if (!IsCommandEnabled(Cmd::New))
        return;
    QStringList path;
    const int count = GetItemPath(path, nullptr);
    if (count == 0) {
        CBbDataType::OpenReport(QString(), true, -1, QString(), false);
        return;
    }
    if (count < 0)
        return;
    int number = -1;
    QString subNo;
    BbTreePath::ParsePath(path, number, subNo);
    BbEntryAsRead entry(number, subNo, m_entries);
    const QString action = QStringLiteral("新增子表");
    // Checked before the dialog opens, so the operator does not fill it in for a table that has
    // changed.
    if (!StillListed(entry, action))
        return;
    CBbSaveDlg dialog(CBbSaveDlg::NewChild, number, subNo, this);
    if (dialog.DoModal() != QDialog::Accepted) {
        setFocus();
        return;
    }
    // The dialog numbered the child table after the tables it read.
    if (!StillListed(entry, action))
        return;
    const CBbDirItem &child = dialog.ChildEntry();
    // The name and number typed in the dialog go to the opened document; if none was opened there
    // is nothing to name.
    if (CTqbbDoc *doc =
            CBbDataType::OpenReport(QString(), true, dialog.ParentEntry().nNo, child.sSubNo, false))
        doc->NameNewChild(child.sNa, child.srptNo);
}

void CTqbbTree::OnOpen()
{
    int number = -1;
    QString subNo;
    if (IsCommandEnabled(Cmd::Open) && SelectedTable(number, subNo))
        CBbDataType::OpenReport(QString(), true, number, subNo, false);
}

// A report whose header cannot be read is left alone without a word.
std::optional<BbEntryAsRead> CTqbbTree::UnlockSelected(int &number, QString &subNo, const QString &action)
{
    if (!SelectedTable(number, subNo))
        return std::nullopt;
    BbEntryAsRead entry(number, subNo, m_entries);
    CTqbbData header;
    // The header is read by the report's number alone, so a child table is guarded by the password
    // of its report.
    if (!StillListed(entry, action) || !ReportRows(m_pDatabase).ReadBbInfo(header, number))
        return std::nullopt;
    // Only the modify password is asked for; without one the command goes on at once.
    if (header.sWritePsd.isEmpty())
        return entry;
    CReportPasswordDlg dialog(header.sNa, header.sWritePsd, this);
    if (dialog.DoModal() == QDialog::Accepted)
        return entry;
    setFocus();
    return std::nullopt;
}

void CTqbbTree::OnModify()
{
    int number = -1;
    QString subNo;
    const QString action = QStringLiteral("修改");
    // The same entry is passed on to the dialog, so the change is checked against the rows that
    // were listed, not against newer ones.
    std::optional<BbEntryAsRead> entry = UnlockSelected(number, subNo, action);
    if (!entry)
        return;
    const bool child = !subNo.isEmpty();
    CBbSaveDlg dialog(child ? CBbSaveDlg::ModifyChild : CBbSaveDlg::ModifyParent, number, subNo, this);
    // The dialog gets a pointer only; `entry` is declared before it and so outlives it.
    dialog.SetEntryAsRead(&*entry);
    if (dialog.DoModal() != QDialog::Accepted) {
        // The dialog also ends this way when the table was changed meanwhile, so a plain cancel
        // has to be told apart.
        if (entry->Changed())
            TellChanged(action);
        else
            setFocus();
        return;
    }
    // Built from the dialog's entries, since the table may have got a new number there; the fill
    // then selects it in its new place.
    BbTreePath::MakePath(m_remembered, dialog.ParentEntry().nNo, child ? dialog.ChildEntry().sSubNo : QString());
    FillTree();
}

void CTqbbTree::OnDelete()
{
    int number = -1;
    QString subNo;
    const QString action = QStringLiteral("删除");
    std::optional<BbEntryAsRead> entry = UnlockSelected(number, subNo, action);
    if (!entry)
        return;
    if (ShowMessage(QStringLiteral("真的要删除此表吗？"), MsgButtons::YesNo, MsgIcon::Question) != IDYES) {
        setFocus();
        return;
    }
    // Only a changed entry stops here. Otherwise the directory is read again, whatever the result
    // of the delete.
    if (!CBbDirItem::Delete(number, subNo, m_pDatabase, &*entry) && entry->Changed()) {
        TellChanged(action);
        return;
    }
    // The path of the deleted table is remembered on purpose: SelectPath then lands on a
    // neighbour. With 1, 2 and 3 listed and 2 deleted it selects 3; if 3 was deleted, 2.
    BbTreePath::MakePath(m_remembered, number, subNo);
    FillTree();
}

void CTqbbTree::OnOpenByGroup()
{
    CBbDataType::OpenByGroup();
}

void CTqbbTree::OnEditGroups()
{
    CBbDataType::EditGroups();
}

void CTqbbTree::OnEditGroupFormats()
{
    CBbDataType::EditGroupFormats();
}

QString CTqbbTree::ShownPath()
{
    QStringList texts;
    // Uses the base class's path to keep the whole texts, such as "(7)abc\(2)def", where this
    // class's version would leave only the keys.
    if (CTqTreeCtrl::GetItemPath(texts, nullptr) > 0)
        texts.removeFirst();
    return texts.join(u'\\');
}

bool CTqbbTree::StillListed(BbEntryAsRead &entry, const QString &action)
{
    if (entry.Holds(m_pDatabase))
        return true;
    // When the check fails without a change found, nothing is told here and the command just ends.
    if (entry.Changed())
        TellChanged(action);
    return false;
}

// The tree shows the directory as it is now while the operator reads why.
void CTqbbTree::TellChanged(const QString &action)
{
    // Composed before the tree is listed again, because ShownPath reads the selection, which
    // ShowAgain may move.
    const QString text = QStringLiteral("报表树中的“%1”在列出以后已被改动，没有%2。\n报表树已重新列出，请看清后再操作。")
                             .arg(ShownPath(), action);
    CBbDirItemArray entries;
    // If this read fails the old tree stays, and the message still appears.
    if (ReadDirectory(entries))
        ShowAgain(entries);
    ShowMessage(text, MsgButtons::Ok, MsgIcon::Stop);
}

bool CTqbbTree::SelectedTable(int &number, QString &subNo)
{
    QStringList path;
    // Refuses the root as well as an empty selection; `number` and `subNo` are then left
    // untouched.
    if (GetItemPath(path, nullptr) <= 0)
        return false;
    BbTreePath::ParsePath(path, number, subNo);
    return true;
}

void CTqbbTree::FillShowing(const QStringList &path)
{
    m_remembered = path;
    FillTree();
}

void CTqbbTree::MakeChildTables(int command)
{
    int number = -1;
    QString subNo;
    BbChildTables::Kind kind;
    // The order counts: KindOfCommand sets `kind`, which has no value before.
    if (!IsCommandEnabled(command) || !BbChildTables::KindOfCommand(command, kind) || !SelectedTable(number, subNo))
        return;
    BbEntryAsRead entry(number, subNo, m_entries);
    if (BbChildTables::Make(kind, number, subNo, m_pDatabase, &entry)) {
        QStringList path;
        // Selects the table the child tables were made for, so they appear right below it.
        BbTreePath::MakePath(path, number, subNo);
        FillShowing(path);
    } else if (entry.Changed()) {
        TellChanged(QStringLiteral("产生子表"));
    }
}

void CTqbbTree::OnCopy()
{
    QStringList path;
    if (GetItemPath(path, nullptr) > 0)
        BbTreePaste::Copy(path, m_pDatabase, this);
}

void CTqbbTree::OnPaste()
{
    QStringList pasted;
    // PasteClipboard hands back in `pasted` the path to select; without success the tree is not
    // read again.
    if (BbTreePaste::PasteClipboard(false, QStringList(), m_pDatabase, this, pasted))
        FillShowing(pasted);
}

void CTqbbTree::OnPasteStructure()
{
    int number = -1;
    QString subNo;
    QStringList target;
    QStringList pasted;
    if (!IsCommandEnabled(Cmd::PasteStructure) || GetItemPath(target, nullptr) <= 0)
        return;
    BbTreePath::ParsePath(target, number, subNo);
    // Stands for the target table, which must still be as listed when the structure is pasted
    // below it.
    BbEntryAsRead entry(number, subNo, m_entries);
    if (BbTreePaste::PasteClipboard(true, target, m_pDatabase, this, pasted, &entry))
        FillShowing(pasted);
    else if (entry.Changed())
        TellChanged(QStringLiteral("粘贴"));
}

// After a load the tree shows what came in.
void CTqbbTree::RunExchange(int mode)
{
    CReportExchangeDlg::Run(mode, window());
    if (mode == CReportExchangeDlg::LoadMode)
        OnRefresh();
}
