// The tree control: its command set and enabling rule, menu, keyboard,
// double click, clipboard paths and label editing.
#include "DialogDriver.h"
#include "MessageRecorder.h"
#include "res/CommandIds.h"
#include "toolkit/dialogs/CTqDlg.h"
#include "toolkit/lists/CTqTreeCtrl.h"
#include "toolkit/lists/ControlClipboardText.h"
#include "ui/MenuBuilder.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

// A tree for tests: an account-set tree "全部" > "0001" > "2024", "2025"
// with the identity "BK"; it counts the actions run, records the menu as it
// would show with the item selected then, and refuses what a test names.
class TestTreeCtrl : public CTqTreeCtrl
{
public:
    // The items get their parent in the constructor, so the tree owns them and root, set and year
    // stay valid only as long as it lives. "2025" has no pointer, since no test addresses it.
    // Expanding all gives the nested items a visible row, which visualItemRect needs in the mouse
    // tests.
    TestTreeCtrl()
    {
        root = new QTreeWidgetItem(this, {QStringLiteral("全部")});
        set = new QTreeWidgetItem(root, {QStringLiteral("0001")});
        year = new QTreeWidgetItem(set, {QStringLiteral("2024")});
        new QTreeWidgetItem(set, {QStringLiteral("2025")});
        expandAll();
    }

    QString GetTreeIdentity() const override { return identity; }
    // Refuses only the listed ids and says yes to the rest; whether a selection or clipboard text
    // is there is judged outside this override.
    bool CanDoCommand(int id) override { return !refused.contains(id); }
    // Most handlers only log their id, in running order, so a test can tell which one ran and how
    // often without real work being done.
    void OnAdd() override { actions.append(Cmd::New); }
    void OnOpen() override { actions.append(Cmd::Open); }
    void OnModify() override { actions.append(Cmd::Modify); }
    void OnDelete() override { actions.append(Cmd::Delete); }
    void OnCopy() override
    {
        actions.append(Cmd::EditCopy);
        // Copy also calls the base class, because the clipboard test presses Ctrl+C and then reads
        // what was really written.
        CTqTreeCtrl::OnCopy();
    }
    void OnCut() override { actions.append(Cmd::EditCut); }
    void OnPaste() override { actions.append(Cmd::EditPaste); }
    void OnCalculator() override { actions.append(Cmd::Calculator); }
    // Accepts any label but an empty one, which gives the label test both an accepted and a
    // refused edit.
    bool OnEndLabelEdit(QTreeWidgetItem *item, const QString &text) override { return !text.isEmpty(); }

    // Delivers the key straight to the tree, not its viewport, and returns after it is handled, so
    // actions can be checked on the next line.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(this, &event);
    }

    QTreeWidgetItem *root;
    QTreeWidgetItem *set;
    QTreeWidgetItem *year;
    QString identity = QStringLiteral("BK");
    QList<int> refused;
    QList<int> actions;
    // The command TrackContextMenu reports as chosen. The default 0 is also what commandOf gives
    // for separators, so it names no command.
    int menuAnswer = 0;
    // Enabled state by command id from the latest menu. An id that was not in the menu reads as
    // false through value(), just like a greyed one.
    QHash<int, bool> menuStates;
    QString selectedAtMenu;

protected:
    // Stands in for the popup, so no test waits for a user; the returned id takes the place of the
    // click on a menu item.
    int TrackContextMenu(QMenu *popup, const QPoint &globalPos) override
    {
        menuStates.clear();
        for (QAction *action : popup->actions()) {
            if (const int command = MenuBuilder::commandOf(action))
                menuStates.insert(command, action->isEnabled());
        }
        // Read while the menu would be open, so a selection made only afterwards would not show up
        // here.
        GetSelectedText(selectedAtMenu);
        return menuAnswer;
    }
};

class TreeCtrlTest : public testing::Test
{
protected:
    // The clipboard is shared by the whole process and decides whether paste is enabled, so text
    // left by an earlier test would change results.
    void SetUp() override { QGuiApplication::clipboard()->clear(); }

    MessageRecorder messages;
};

// Selected, WithClipboard and Refused all have "2024" selected; the last two add one more
// condition to that.
enum class TreeState { NoSelection, Selected, WithClipboard, Refused };

TEST_F(TreeCtrlTest, CommandsAreEnabledByTheTreesRule)
{
    // The Refused rows separate the two parts of the rule. New needs no selection, so its false
    // comes from CanDoCommand alone, while Delete stays true because only New and Open are refused
    // and an item is selected.
    const struct
    {
        int command;
        TreeState state;
        bool enabled;
    } cases[] = {
        {Cmd::Open, TreeState::NoSelection, false},     {Cmd::Open, TreeState::Selected, true},
        {Cmd::Modify, TreeState::NoSelection, false},   {Cmd::Modify, TreeState::Selected, true},
        {Cmd::Delete, TreeState::NoSelection, false},   {Cmd::Delete, TreeState::Selected, true},
        {Cmd::EditCopy, TreeState::NoSelection, false}, {Cmd::EditCopy, TreeState::Selected, true},
        {Cmd::EditCut, TreeState::NoSelection, false},  {Cmd::EditCut, TreeState::Selected, true},
        {Cmd::EditPaste, TreeState::Selected, false},   {Cmd::EditPaste, TreeState::WithClipboard, true},
        {Cmd::New, TreeState::NoSelection, true},       {Cmd::Calculator, TreeState::NoSelection, true},
        {Cmd::Help, TreeState::NoSelection, true},      {Cmd::New, TreeState::Refused, false},
        {Cmd::Open, TreeState::Refused, false},         {Cmd::Delete, TreeState::Refused, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.command << ", state " << int(c.state));
        // SetUp runs once for the whole table, so each row must drop the text that a WithClipboard
        // row before it may have left.
        QGuiApplication::clipboard()->clear();
        TestTreeCtrl tree;
        tree.Initialize();
        if (c.state != TreeState::NoSelection)
            tree.setCurrentItem(tree.year);
        // A default text under the tree's own format is enough here; the row tests that paste is
        // enabled, not what would be pasted.
        if (c.state == TreeState::WithClipboard)
            ControlClipboardText{}.Put(tree.GetClipboardFormat(), nullptr);
        if (c.state == TreeState::Refused)
            tree.refused = {Cmd::New, Cmd::Open};
        EXPECT_EQ(tree.IsCommandEnabled(c.command), c.enabled);
        tree.ShowContextMenu(QPoint(1, 1));
        EXPECT_EQ(tree.menuStates.value(c.command), c.enabled) << "the menu greys by the same rule";
    }
}

TEST_F(TreeCtrlTest, MenuHoldsTheTreeCommands)
{
    TestTreeCtrl tree;
    tree.Initialize();
    // An assertion rather than an expectation, since the next lines dereference the menu.
    ASSERT_TRUE(tree.GetContextMenu());
    EXPECT_EQ(tree.GetContextMenu()->title(), QStringLiteral("树视右键菜单"));
    QList<int> ids;
    for (QAction *action : tree.GetContextMenu()->actions())
        ids.append(MenuBuilder::commandOf(action));
    // Order counts, and each 0 is a separator, giving groups of four, three and two commands.
    // Literal ids make a changed constant fail here too.
    EXPECT_EQ(ids, (QList<int>{43004, 43005, 43006, 43007, 0, 57635, 57634, 57637, 0, 57670, 43002}));

    // Modify is enabled only with a selection, so an item is chosen before the menu answers with
    // it.
    tree.setCurrentItem(tree.set);
    tree.menuAnswer = Cmd::Modify;
    tree.ShowContextMenu(QPoint(1, 1));
    EXPECT_EQ(tree.actions, QList<int>{Cmd::Modify}) << "the chosen item runs on the tree";
}

TEST_F(TreeCtrlTest, RightClickSelectsTheItemBeforeTheMenuShows)
{
    TestTreeCtrl tree;
    tree.Initialize();
    tree.resize(300, 300);
    tree.show();
    const QPoint onYear = tree.visualItemRect(tree.year).center();
    // The event goes to the viewport and carries the position twice, in viewport and in screen
    // coordinates. Nothing was selected before, so "2024" can only come from this click.
    QContextMenuEvent click(QContextMenuEvent::Mouse, onYear, tree.viewport()->mapToGlobal(onYear));
    QCoreApplication::sendEvent(tree.viewport(), &click);
    EXPECT_EQ(tree.selectedAtMenu, QStringLiteral("2024"));
    EXPECT_TRUE(tree.menuStates.value(Cmd::Delete));

    // Five pixels above the bottom edge of a 300 pixel high tree, well below its four rows, so no
    // item is hit.
    const QPoint below(5, tree.viewport()->height() - 5);
    QContextMenuEvent empty(QContextMenuEvent::Mouse, below, tree.viewport()->mapToGlobal(below));
    QCoreApplication::sendEvent(tree.viewport(), &empty);
    EXPECT_EQ(tree.selectedAtMenu, QStringLiteral("2024")) << "a click beside the items keeps the selection";
}

TEST_F(TreeCtrlTest, KeysRunTheirActionsWhenTheRuleAllows)
{
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    // Ctrl+V expects 0 although an item is selected, because the clipboard is empty.
    // Ctrl+Shift+Home is paste as well and gives 0 for the same reason.
    const struct
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool selected;
        int action; // 0: none
    } cases[] = {
        {Qt::Key_Delete, {}, true, Cmd::Delete},       {Qt::Key_Delete, {}, false, 0},
        {Qt::Key_Delete, shift, true, Cmd::EditCut},   {Qt::Key_N, ctrl, false, Cmd::New},
        {Qt::Key_O, ctrl, true, Cmd::Open},            {Qt::Key_O, ctrl, false, 0},
        {Qt::Key_M, ctrl, true, Cmd::Modify},          {Qt::Key_C, ctrl, true, Cmd::EditCopy},
        {Qt::Key_X, ctrl, true, Cmd::EditCut},         {Qt::Key_V, ctrl, true, 0},
        {Qt::Key_Home, shift, true, 0},                {Qt::Key_Home, ctrl, true, Cmd::EditCopy},
        {Qt::Key_Home, ctrl | shift, true, 0},         {Qt::Key_F12, {}, false, Cmd::Calculator},
        {Qt::Key_N, {}, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << std::hex << c.key << " modifiers " << c.modifiers.toInt());
        // The Ctrl+C row really fills the clipboard through OnCopy; without this the later Ctrl+V
        // row would find text and run paste.
        QGuiApplication::clipboard()->clear();
        TestTreeCtrl tree;
        tree.Initialize();
        if (c.selected)
            tree.setCurrentItem(tree.year);
        tree.Press(c.key, c.modifiers);
        // Comparing whole lists also catches an action that runs twice for one key.
        EXPECT_EQ(tree.actions, c.action ? QList<int>{c.action} : QList<int>{});
    }

    // With a text of the tree's format on the clipboard, paste runs.
    TestTreeCtrl tree;
    tree.Initialize();
    // No item is selected in this tree, so paste depends on the clipboard and not on the
    // selection. OnPaste only logs here, which leaves the text in place for the second key.
    ControlClipboardText{}.Put(tree.GetClipboardFormat(), nullptr);
    tree.Press(Qt::Key_V, ctrl);
    tree.Press(Qt::Key_Home, shift | ctrl);
    EXPECT_EQ(tree.actions, (QList<int>{Cmd::EditPaste, Cmd::EditPaste}));
}

TEST_F(TreeCtrlTest, ClipboardCarriesThePathOfTheSelectedItem)
{
    TestTreeCtrl tree;
    tree.Initialize();
    tree.setCurrentItem(tree.year);
    QStringList path;
    // A null item means the selected one. The result is the number of names in the path, root
    // first, and the list is replaced: the next call for "0001" gives 2, not 5.
    EXPECT_EQ(tree.GetItemPath(path, nullptr), 3);
    EXPECT_EQ(path, (QStringList{QStringLiteral("全部"), QStringLiteral("0001"), QStringLiteral("2024")}));
    EXPECT_EQ(tree.GetItemPath(path, tree.set), 2);

    tree.Press(Qt::Key_C, Qt::ControlModifier);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat(tree.GetClipboardFormat())) << "the view's own copy must not replace the path";
    // The first line joins the verb and the tree's identity; then comes one name per line from the
    // root down, each ended by a line feed, all in UTF-8.
    EXPECT_EQ(QString::fromUtf8(data->data(tree.GetClipboardFormat())), QStringLiteral("复制BK\n全部\n0001\n2024\n"));

    // Starts as true so that the false below proves the call wrote it.
    bool cut = true;
    ASSERT_TRUE(tree.GetClipboardItems(path, &cut));
    EXPECT_FALSE(cut);
    EXPECT_EQ(path.last(), QStringLiteral("2024"));
    EXPECT_EQ(tree.GetSourceIdentity(), QStringLiteral("BK"));

    tree.CopyToClipboard(true);
    ASSERT_TRUE(tree.GetClipboardItems(path, &cut));
    EXPECT_TRUE(cut);
    EXPECT_FALSE(tree.GetClipboardItems(path, &cut)) << "a cut is read once";
    EXPECT_TRUE(path.isEmpty());
    // "2024" is still selected, so paste is off because reading the cut used up the clipboard
    // text.
    EXPECT_FALSE(tree.IsCommandEnabled(Cmd::EditPaste));
}

TEST_F(TreeCtrlTest, PathsWithoutSelectionOrIdentity)
{
    TestTreeCtrl tree;
    tree.identity.clear();
    tree.Initialize();
    // Filled beforehand, like text below, to show that a call which finds nothing empties its
    // output instead of leaving old values.
    QStringList path = {QStringLiteral("old")};
    EXPECT_EQ(tree.GetItemPath(path, nullptr), 0);
    EXPECT_TRUE(path.isEmpty());
    QString text = QStringLiteral("old");
    EXPECT_FALSE(tree.GetSelectedText(text));
    EXPECT_TRUE(text.isEmpty());

    tree.CopyToClipboard(false);
    EXPECT_EQ(QString::fromUtf8(QGuiApplication::clipboard()->mimeData()->data(tree.GetClipboardFormat())),
              QStringLiteral("复制\n")) << "an empty path is still copied";
    bool cut = false;
    EXPECT_FALSE(tree.GetClipboardItems(path, &cut)) << "nothing comes back without an identity";
}

TEST_F(TreeCtrlTest, DoubleClickOpensLeavesOnly)
{
    TestTreeCtrl tree;
    tree.Initialize();
    tree.resize(300, 300);
    tree.show();
    // Press, release, double click, release: the tree folds only what was pressed.
    const auto doubleClick = [&tree](QTreeWidgetItem *item) {
        // Worked out anew on each call, since folding moves or hides rows.
        const QPointF at = tree.visualItemRect(item).center();
        const QPointF global = tree.viewport()->mapToGlobal(at);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            // Qt's buttons() tells what is held after the event, so a release of the only button
            // reports none.
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
            QCoreApplication::sendEvent(tree.viewport(), &event);
        }
    };
    doubleClick(tree.set);
    EXPECT_TRUE(tree.actions.isEmpty());
    EXPECT_FALSE(tree.set->isExpanded()) << "a double click on a parent folds it";
    // The first double click folded "0001", which hides "2024"; it must be visible again to have a
    // rectangle to click.
    tree.expandAll();
    doubleClick(tree.year);
    EXPECT_EQ(tree.actions, QList<int>{Cmd::Open});
    tree.refused = {Cmd::Open};
    doubleClick(tree.year);
    // Still the one Open from the previous double click; the refused one added nothing.
    EXPECT_EQ(tree.actions.size(), 1);
}

TEST_F(TreeCtrlTest, LabelsAreEditedOnlyWhenTheTreeAllowsIt)
{
    TestTreeCtrl tree;
    tree.Initialize();
    tree.resize(300, 300);
    tree.show();
    tree.setCurrentItem(tree.year);
    const auto editTo = [&tree](const QString &text) {
        tree.Press(Qt::Key_F2);
        // The view creates its editor as a child of the viewport, so finding none means that F2
        // started no edit.
        auto *editor = tree.viewport()->findChild<QLineEdit *>();
        if (!editor)
            return false;
        editor->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &enter);
        QCoreApplication::processEvents(); // the delegate commits through a queued call
        // processEvents does not carry out deleteLater here, so the closed editor is deleted
        // explicitly; otherwise the next call could find it instead of the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    };
    EXPECT_FALSE(editTo(QStringLiteral("2030"))) << "label editing is off by default";

    tree.SetLabelEditing(true);
    ASSERT_TRUE(editTo(QStringLiteral("2030")));
    EXPECT_EQ(tree.year->text(0), QStringLiteral("2030"));
    // The empty text reaches OnEndLabelEdit, which returns false, so the item keeps the "2030" of
    // the edit before.
    ASSERT_TRUE(editTo(QString()));
    EXPECT_EQ(tree.year->text(0), QStringLiteral("2030")) << "a refused label keeps the old text";
}

TEST_F(TreeCtrlTest, F12RunsTheCalculatorWithoutTheRule)
{
    QStringList shown;
    // Answers a dialog in place of a user: it notes the class by its run-time type and rejects it.
    // The list is declared first because the lambda refers to it until answer is gone.
    ScopedDialogAnswer answer([&shown](CTqDlg &dialog) {
        shown.append(QString::fromLatin1(dialog.metaObject()->className()));
        return int(QDialog::Rejected);
    });
    // The plain control is used because TestTreeCtrl overrides OnCalculator to log only, and no
    // dialog would open.
    CTqTreeCtrl tree;
    tree.Initialize();
    QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    QCoreApplication::sendEvent(&tree, &f12);
    EXPECT_EQ(shown, QStringList{QStringLiteral("CCalculatorDlg")});
}

} // namespace
