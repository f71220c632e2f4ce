// The list control: its command set and enabling rule, keyboard map and
// menu, clipboard keys, type-ahead search, find, selection and views.
#include "MessageRecorder.h"
#include "ScopedModalRunner.h"
#include "ScopedProgramFolder.h"
#include "res/CommandIds.h"
#include "toolkit/dialogs/CTqDlg.h"
#include "toolkit/lists/CListFindDlg.h"
#include "toolkit/lists/CTqListCtrl.h"
#include "toolkit/lists/ControlClipboardText.h"
#include "ui/ControlIds.h"
#include "ui/MenuBuilder.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSet>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// A list for tests: records the commands it runs and the menu as it would
// show, answers the menu with a chosen command, counts opens, and refuses
// the commands a test names.
class TestListCtrl : public CTqListCtrl
{
public:
    using CTqListCtrl::CTqListCtrl;

    // The id is noted before the base class runs it, so a command counts as sent whether or not it
    // has an effect.
    bool executeCommand(int id) override
    {
        executed.append(id);
        return CTqListCtrl::executeCommand(id);
    }
    // The list's own veto. It can only take away: a command not refused here must still pass the
    // base class's rule, as opening without a selection shows.
    bool CanDoCommand(int id) override { return !refused.contains(id); }
    // The name that copied keys carry as their source. It can be changed because the length of an
    // identity decides whether its text can be read back.
    QString GetListIdentity() const override { return identity; }
    // Counts instead of opening; the base class is deliberately not called.
    void OnOpen() override { ++opened; }
    void OnPrepareContextMenu(QMenu *popup) override
    {
        // Counts the calls, since the menu is to be prepared once and then used again. A second
        // call would add the item below twice.
        ++prepared;
        popup->addAction(QStringLiteral("own"))->setData(ownCommand);
    }

    // Fills three rows: codes in column 0, names in column 1, notes in 2.
    void Fill(const QStringList &names = {QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")})
    {
        // The list is initialised before anything is put into it, and the columns come before the
        // rows, whose texts are kept only as far as there are columns. The report view is chosen
        // because the list starts out with icons.
        Initialize();
        SetViewType(LVS_REPORT);
        InsertColumns({QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("备注")}, {100, 100, 100});
        // The number is padded to three digits, so the first row gets the code "001". These codes
        // in column 0 are the keys that the tests copy, paste and select by. The index -1 puts a
        // row at the end.
        for (int i = 0; i < names.size(); ++i)
            AddRow({QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')), names[i], QString()}, -1);
    }

    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = QString())
    {
        // Sent straight to the view that is showing, so the list needs neither the focus nor a
        // window on screen.
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(CurrentView(), &event);
    }

    void Type(const QString &text)
    {
        // For a letter the key code in Qt is its upper-case character code, so "z" is sent as
        // Key_Z with the text "z". A character beyond ASCII, such as a Chinese one, has no such
        // key: it goes with key 0 and is carried by the text alone.
        for (QChar c : text)
            Press(c.unicode() < 128 ? c.toUpper().unicode() : 0, Qt::NoModifier, QString(c));
    }

    // The commands in the order they were sent, those refused by the base class included.
    QList<int> executed;
    QSet<int> refused;
    QString identity = QStringLiteral("LS");
    int opened = 0;
    int prepared = 0;
    static constexpr int ownCommand = 47001;
    // What the user is taken to have chosen in the next menu; 0 means the menu was closed without
    // a choice.
    int menuAnswer = 0;
    // Which commands the last menu showed, and whether each was enabled.
    QHash<int, bool> menuStates;

protected:
    // Takes the place of showing the menu, which would wait for a user. It notes how the items
    // stand at that moment and returns the answer, which the list then runs as a command.
    int TrackContextMenu(QMenu *popup, const QPoint &globalPos) override
    {
        menuStates.clear();
        for (QAction *action : popup->actions()) {
            // Separators give the command 0 and are left out.
            if (const int command = MenuBuilder::commandOf(action))
                menuStates.insert(command, action->isEnabled());
        }
        return menuAnswer;
    }
};


// Answers the dialogs the list opens: the find dialog with `findAnswer`
// (cancelled without one), every other dialog cancelled.
class ListCtrlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The clipboard outlasts a single test, so keys left by an earlier one could enable
        // pasting in this one.
        QGuiApplication::clipboard()->clear();
        // Registered for the base class CTqDlg, so the find dialog and the calculator both arrive
        // at Answer().
        runner.Answer<CTqDlg>([this](CTqDlg &dialog) { return Answer(dialog); });
    }

    int Answer(CTqDlg &dialog)
    {
        // The real class name is noted, so that a test can count the dialogs of one kind.
        dialogs.append(QString::fromLatin1(dialog.metaObject()->className()));
        auto *find = qobject_cast<CListFindDlg *>(&dialog);
        if (!find || !findAnswer)
            return QDialog::Rejected;
        // Read before OK is pressed, while the dialog is as the list set it up.
        findNote = FindControlAs<QLabel>(find, CListFindDlg::IdNote)->text();
        FindControlAs<QComboBox>(find, CListFindDlg::IdTarget)->setEditText(*findAnswer);
        find->OnOK();
        // The result comes from the dialog and is not taken for granted: when OnOK() turns an
        // empty target down, it is still Rejected and the find counts as cancelled.
        return find->result();
    }

    ScopedProgramFolder folder;
    MessageRecorder messages;
    QStringList dialogs;
    std::optional<QString> findAnswer;
    QString findNote;
    // Declared last and so destroyed first: its handler uses the members above and must not
    // outlive them.
    ScopedModalRunner runner;
};

// The situations in which the rule for a command may differ. ListInState builds a new list for
// each.
enum class ListState { Empty, Unselected, OneSelected, TwoSelected, SingleSelection, WithClipboard, WithTarget,
                       InDialog, Refused };

// A list in the state named, held by its owner window.
struct ListInState
{
    explicit ListInState(ListState state)
    {
        // The kind of owner is the point here: printing and page setup are enabled for a list in a
        // CTqDlg and not for one in a plain widget.
        if (state == ListState::InDialog)
            owner = std::make_unique<CTqDlg>(947);
        else
            owner = std::make_unique<QWidget>();
        // The list is a child of the owner and is deleted with it, so the plain pointer kept here
        // must not be deleted.
        list = new TestListCtrl(owner.get());
        if (state == ListState::Empty)
            list->Fill({});
        else
            list->Fill();
        // Empty, Unselected and InDialog need nothing more and fall to the default. Refused
        // selects a row as well, because Open would otherwise be off for want of a selection and
        // the refusal would prove nothing.
        switch (state) {
        case ListState::OneSelected:
        case ListState::Refused:
            list->SetItemSelected(0, true);
            break;
        case ListState::TwoSelected:
            list->SetItemSelected(0, true);
            list->SetItemSelected(2, true);
            break;
        case ListState::SingleSelection:
            list->SetSingleSelection(true);
            break;
        case ListState::WithClipboard:
            // The source identity "XX" is not the list's own "LS": pasting is enabled by the
            // clipboard format, whichever list the keys came from.
            ControlClipboardText{false, QStringLiteral("XX"), {QStringLiteral("1")}}.Put(list->GetClipboardFormat(),
                                                                                          nullptr);
            break;
        case ListState::WithTarget:
            // Typing a letter leaves "Z" as the find target, which is what find next needs to be
            // enabled.
            list->Type(QStringLiteral("z"));
            break;
        default:
            break;
        }
        if (state == ListState::Refused)
            list->refused = {Cmd::New, Cmd::Open};
    }

    std::unique_ptr<QWidget> owner;
    TestListCtrl *list;
};

TEST_F(ListCtrlTest, CommandsAreEnabledByTheListsRule)
{
    // Commands whose rule depends on the list appear at least twice, on either side of their
    // limit. Forward wants exactly one selected row, so two turn it off again, while Delete and
    // Cut accept several.
    const struct
    {
        int command;
        ListState state;
        bool enabled;
    } cases[] = {
        {Cmd::Open, ListState::Unselected, false},        {Cmd::Open, ListState::OneSelected, true},
        {Cmd::Modify, ListState::Unselected, false},      {Cmd::Modify, ListState::OneSelected, true},
        {Cmd::Delete, ListState::Unselected, false},      {Cmd::Delete, ListState::TwoSelected, true},
        {Cmd::EditCopy, ListState::Unselected, false},    {Cmd::EditCopy, ListState::OneSelected, true},
        {Cmd::EditCut, ListState::Unselected, false},     {Cmd::EditCut, ListState::TwoSelected, true},
        {Cmd::Forward, ListState::Unselected, false},     {Cmd::Forward, ListState::OneSelected, true},
        {Cmd::Forward, ListState::TwoSelected, false},    {Cmd::EditSelectAll, ListState::Empty, false},
        {Cmd::EditSelectAll, ListState::Unselected, true}, {Cmd::EditSelectAll, ListState::SingleSelection, false},
        {Cmd::InvertSelection, ListState::Empty, false},  {Cmd::InvertSelection, ListState::Unselected, true},
        {Cmd::InvertSelection, ListState::SingleSelection, false},
        {Cmd::EditFind, ListState::Empty, false},         {Cmd::EditFind, ListState::Unselected, true},
        {Cmd::EditRepeat, ListState::Empty, false},       {Cmd::EditRepeat, ListState::Unselected, false},
        {Cmd::EditRepeat, ListState::WithTarget, true},   {Cmd::EditPaste, ListState::Unselected, false},
        {Cmd::EditPaste, ListState::WithClipboard, true}, {Cmd::FilePrint, ListState::Unselected, false},
        {Cmd::FilePrint, ListState::InDialog, true},      {Cmd::FilePageSetup, ListState::Unselected, false},
        {Cmd::FilePageSetup, ListState::InDialog, true},  {Cmd::FilePrintSetup, ListState::Empty, true},
        {Cmd::New, ListState::Empty, true},               {Cmd::Calculator, ListState::Empty, true},
        {Cmd::Back, ListState::Empty, true},              {Cmd::ViewDetails, ListState::Empty, true},
        {Cmd::Help, ListState::Empty, true},              {Cmd::New, ListState::Refused, false},
        {Cmd::Open, ListState::Refused, false},           {Cmd::Modify, ListState::Refused, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.command << ", state " << int(c.state));
        // Built anew for each case, so that no selection or find target is carried over from the
        // case before.
        ListInState held(c.state);
        TestListCtrl &list = *held.list;
        EXPECT_EQ(list.IsCommandEnabled(c.command), c.enabled);

        list.ShowContextMenu(list.mapToGlobal(QPoint(5, 5)));
        // Some commands in the table may not be in the menu, so the greying is checked only for
        // those it showed.
        if (list.menuStates.contains(c.command)) {
            EXPECT_EQ(list.menuStates.value(c.command), c.enabled) << "the menu greys by the same rule";
        }
        if (c.command == Cmd::EditFind || c.command == Cmd::EditRepeat) {
            CommandState state(c.command);
            // The update must be taken up by the list itself; without that, the enabled flag
            // checked next would say nothing about the rule.
            ASSERT_TRUE(list.updateCommand(state));
            EXPECT_EQ(state.enabled, c.enabled) << "find and find next have update rules";
        }
    }
}

TEST_F(ListCtrlTest, MenuHoldsTheListCommandsAndIsPreparedOnce)
{
    TestListCtrl list;
    list.Fill();
    ASSERT_TRUE(list.GetContextMenu());
    EXPECT_EQ(list.GetContextMenu()->title(), QStringLiteral("列表框右键菜单"));
    QList<int> ids;
    for (QAction *action : list.GetContextMenu()->actions())
        ids.append(MenuBuilder::commandOf(action));
    // A 0 stands for a separator. The list's own command comes last, behind the standard items.
    // The ids are written as numbers, so the test also holds the values of the named constants
    // fixed.
    const QList<int> expected = {43004, 43005, 43006, 43007, 0,     57635, 57634, 57637, 57642, 43025, 57636, 57640, 0,
                                 57670, 43002, 0,     57607, 57605, 57606, 0,     43008, 43009, 43010, 43011,
                                 TestListCtrl::ownCommand};
    EXPECT_EQ(ids, expected);

    list.ShowContextMenu(QPoint(1, 1));
    list.ShowContextMenu(QPoint(1, 1));
    // The menu was fetched once and shown twice, and the hook ran a single time: later showings
    // use the menu already built.
    EXPECT_EQ(list.prepared, 1);
    EXPECT_TRUE(list.menuStates.value(TestListCtrl::ownCommand)) << "a list's own item follows CanDoCommand";

    list.menuAnswer = Cmd::ViewList;
    list.ShowContextMenu(QPoint(1, 1));
    // The view has changed, so the id returned from the menu was run as a command and not merely
    // reported.
    EXPECT_EQ(list.GetViewType(), CTqListCtrl::LVS_LIST) << "the chosen item runs on the list";
}

TEST_F(ListCtrlTest, KeysSendTheirCommandsWhenTheRuleAllows)
{
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    // Shift is looked at before Ctrl for Home: with both held it pastes, and with Ctrl alone it
    // copies. F3 sends nothing since no target has been set, and Ctrl+P sends nothing because this
    // list is not in a dialog.
    const struct
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool empty;
        int command; // 0: none
    } cases[] = {
        {Qt::Key_F12, {}, false, Cmd::Calculator},    {Qt::Key_F12, {}, true, Cmd::Calculator},
        {Qt::Key_F3, {}, false, 0},                    {Qt::Key_Left, {}, false, Cmd::Back},
        {Qt::Key_Left, ctrl, false, 0},                {Qt::Key_Right, {}, false, Cmd::Forward},
        {Qt::Key_Delete, {}, false, Cmd::Delete},      {Qt::Key_Delete, {}, true, 0},
        {Qt::Key_Delete, shift, false, Cmd::EditCut},  {Qt::Key_Home, shift, false, Cmd::EditPaste},
        {Qt::Key_Home, ctrl | shift, false, Cmd::EditPaste}, {Qt::Key_Home, ctrl, false, Cmd::EditCopy},
        {Qt::Key_Home, {}, false, 0},                  {Qt::Key_A, ctrl, false, Cmd::EditSelectAll},
        {Qt::Key_A, ctrl, true, 0},                    {Qt::Key_C, ctrl, false, Cmd::EditCopy},
        {Qt::Key_F, ctrl, false, Cmd::EditFind},       {Qt::Key_F, ctrl, true, 0},
        {Qt::Key_M, ctrl, false, Cmd::Modify},         {Qt::Key_N, ctrl, true, Cmd::New},
        {Qt::Key_O, ctrl, false, Cmd::Open},           {Qt::Key_P, ctrl, false, 0},
        {Qt::Key_R, ctrl, false, Cmd::InvertSelection}, {Qt::Key_V, ctrl, false, Cmd::EditPaste},
        {Qt::Key_V, ctrl, true, 0},                    {Qt::Key_X, ctrl, false, Cmd::EditCut},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << std::hex << c.key << " modifiers " << c.modifiers.toInt()
                                        << (c.empty ? " on an empty list" : ""));
        // Without this the keys copied in one case would still be there for the next, and Ctrl+V
        // on an empty list would find something to paste.
        QGuiApplication::clipboard()->clear();
        TestListCtrl list;
        list.Fill(c.empty ? QStringList() : QStringList{QStringLiteral("张三"), QStringLiteral("李四")});
        if (!c.empty) {
            list.SetItemSelected(0, true);
            // The text holds no keys at all, and yet pasting is enabled: the rule asks for the
            // format and does not count the lines.
            ControlClipboardText{false, QStringLiteral("XX"), {}}.Put(list.GetClipboardFormat(), nullptr);
        }
        list.Press(c.key, c.modifiers);
        // Compares the whole list of commands, so a key that sends its command twice or brings
        // along a second one fails too.
        EXPECT_EQ(list.executed, c.command ? QList<int>{c.command} : QList<int>{});
    }
    // The table has two cases with F12. The find dialog is recorded in the same list, which is why
    // the calculator is counted by name.
    EXPECT_EQ(dialogs.count(QStringLiteral("CCalculatorDlg")), 2) << "F12 runs the calculator, items or not";
}

TEST_F(ListCtrlTest, EnterAndDoubleClickOpenWithoutTheRule)
{
    TestListCtrl list;
    list.Fill();
    // Nothing is selected, so the command Open would be refused by the rule. The key opens all the
    // same, because it goes to OnOpen() directly.
    list.Press(Qt::Key_Return);
    EXPECT_EQ(list.opened, 1);
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // An item view takes its mouse events on the viewport, so the double click is sent there and
    // not to the view.
    QCoreApplication::sendEvent(list.CurrentView()->viewport(), &click);
    EXPECT_EQ(list.opened, 2);
    // Neither way of opening passed through executeCommand().
    EXPECT_TRUE(list.executed.isEmpty());
}

TEST_F(ListCtrlTest, HomeKeysStillMoveTheFocusToTheFirstItem)
{
    TestListCtrl list;
    list.Fill();
    list.SetItemSelected(2, true);
    // The selection and the current item are separate things in Qt, so the focus is put on row 2
    // expressly.
    list.CurrentView()->setCurrentIndex(list.CurrentView()->model()->index(2, 0));
    list.Press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(list.executed, QList<int>{Cmd::EditCopy});
    // The key does two things: it copies and it still has its usual effect in the view, which
    // moves the focus from row 2 to row 0.
    EXPECT_EQ(list.GetFocusedItem(), 0);
}

TEST_F(ListCtrlTest, CopyPutsTheKeysOfTheSelectedRowsUnderThePrivateFormat)
{
    TestListCtrl list;
    list.Fill();
    list.SetItemSelected(0, true);
    list.SetItemSelected(2, true);
    list.Press(Qt::Key_C, Qt::ControlModifier);

    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat(list.GetClipboardFormat())) << "the view's own copy must not replace the keys";
    // The text begins with the word for copying and the list's identity on one line. The key of
    // each selected row follows on a line of its own, here 001 and 003 for the rows 0 and 2.
    EXPECT_EQ(QString::fromUtf8(data->data(list.GetClipboardFormat())), QStringLiteral("复制LS\n001\n003\n"));
    EXPECT_FALSE(data->hasText());

    QStringList keys;
    // Starts out as true, so that the false expected below can only have been written by the call.
    bool cut = true;
    EXPECT_EQ(list.GetClipboardItems(keys, &cut), 2);
    EXPECT_EQ(keys, (QStringList{QStringLiteral("001"), QStringLiteral("003")}));
    EXPECT_FALSE(cut);
    EXPECT_EQ(list.GetSourceIdentity(), QStringLiteral("LS"));
    EXPECT_EQ(list.GetClipboardItems(keys, &cut), 2) << "a copy is read again and again";
}

TEST_F(ListCtrlTest, ACutIsPastedOnceAndRemovesNothing)
{
    TestListCtrl list;
    list.Fill();
    list.SetItemSelected(1, true);
    list.executeCommand(Cmd::EditCut);
    // Cutting just marks the keys as cut; taking the rows away is left to whoever pastes them.
    EXPECT_EQ(list.GetItemCount(), 3);
    ASSERT_TRUE(list.IsCommandEnabled(Cmd::EditPaste));

    QStringList keys;
    bool cut = false;
    EXPECT_EQ(list.GetClipboardItems(keys, &cut), 1);
    EXPECT_TRUE(cut);
    EXPECT_EQ(keys, QStringList{QStringLiteral("002")});
    // The first reading of a cut uses it up, so the second finds nothing and pasting is greyed. A
    // copy, in contrast, can be read repeatedly.
    EXPECT_EQ(list.GetClipboardItems(keys, &cut), 0);
    EXPECT_FALSE(list.IsCommandEnabled(Cmd::EditPaste));
}

TEST_F(ListCtrlTest, ShortIdentitiesCopyButReadNothingBack)
{
    for (const QString &identity : {QString(), QStringLiteral("L")}) {
        TestListCtrl list;
        list.identity = identity;
        list.Fill();
        list.SetItemSelected(0, true);
        list.executeCommand(Cmd::EditCopy);
        // Pasting is enabled because the format is there, although the text under it cannot be
        // read back. The two answers come from different checks.
        ASSERT_TRUE(list.IsCommandEnabled(Cmd::EditPaste));
        // Filled beforehand to show that the call empties the list of keys even when it finds
        // none.
        QStringList keys = {QStringLiteral("old")};
        bool cut = false;
        EXPECT_EQ(list.GetClipboardItems(keys, &cut), 0) << identity.toStdString();
        EXPECT_TRUE(keys.isEmpty());
    }
}

TEST(ControlClipboardText, TextsAreReadByTheirHeadIdentityAndLines)
{
    // A line counts only when a line break ends it, so "A\nB" gives A alone, and a head with no
    // break after it is not valid. One Chinese character is enough for an identity where one Latin
    // letter is not, so its length is not counted in characters.
    const struct
    {
        const char *text;
        bool valid;
        bool cut;
        const char *identity;
        QStringList lines;
    } cases[] = {
        {"复制LS\nA\nB\n", true, false, "LS", {QStringLiteral("A"), QStringLiteral("B")}},
        {"剪切中\nA\nB", true, true, "中", {QStringLiteral("A")}},
        {"复制LS\n\n", true, false, "LS", {QString()}},
        {"复制LS\n", true, false, "LS", {}},
        {"复制L\nA\n", false, false, "", {}},
        {"复制\nA\n", false, false, "", {}},
        {"复制LS", false, false, "", {}},
        {"粘贴LS\nA\n", false, false, "", {}},
        {"", false, false, "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = ControlClipboardText::Parse(QString::fromUtf8(c.text));
        // Must stop the test on a mismatch; after it, an empty result means an expected one, and
        // the loop skips the fields that do not exist.
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (!parsed)
            continue;
        EXPECT_EQ(parsed->cut, c.cut);
        EXPECT_EQ(parsed->identity, QString::fromUtf8(c.identity));
        EXPECT_EQ(parsed->lines, c.lines);
    }
}

TEST_F(ListCtrlTest, TextsOfOtherFormatsGiveNoKeys)
{
    TestListCtrl list;
    list.Fill();
    // The words are those of a valid copy, but they lie on the clipboard as plain text. The list
    // looks under its private format and does not see them.
    QGuiApplication::clipboard()->setText(QStringLiteral("复制LS\n001\n"));
    QStringList keys;
    bool cut = false;
    EXPECT_EQ(list.GetClipboardItems(keys, &cut), 0);
    EXPECT_FALSE(list.IsCommandEnabled(Cmd::EditPaste));
}

TEST_F(ListCtrlTest, TypedLettersSearchThePinyinInitialsOfTheSecondColumn)
{
    TestListCtrl list;
    // The initials are ZS, LS, WW and ZL. Typing "z" starts behind row 0 and so finds row 3 first;
    // "zs" then fits row 0 alone.
    list.Fill({QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五"), QStringLiteral("赵六")});
    list.Type(QStringLiteral("z"));
    EXPECT_EQ(list.GetFindTarget(), QStringLiteral("Z"));
    EXPECT_EQ(list.GetSelectedItem(), 3) << "the search starts after the last hit";
    list.Type(QStringLiteral("s"));
    EXPECT_EQ(list.GetSelectedItem(), 0) << "ZS, wrapping round";
    EXPECT_EQ(list.GetSelectedCount(), 1);
    EXPECT_EQ(messages.count(), 0);

    // No name has the initials ZSQ, so one message comes and the selection is left on the last
    // hit.
    list.Type(QStringLiteral("q"));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.requests()[0].text, QStringLiteral("没有查找到含 “ZSQ”的项！"));
    EXPECT_EQ(messages.requests()[0].icon, MsgIcon::None);
    EXPECT_EQ(list.GetSelectedItem(), 0) << "the hit stays";
    list.Type(QStringLiteral("x"));
    EXPECT_EQ(list.GetFindTarget(), QStringLiteral("ZSQX")) << "the letter stays in the target";

    for (const QString &other : {QStringLiteral("1"), QStringLiteral("中"), QStringLiteral(" ")}) {
        // A letter goes first so that there is a target to be cleared. A digit, a Chinese
        // character and a space each end the search by initials.
        list.Type(QStringLiteral("w"));
        list.Type(other);
        EXPECT_TRUE(list.GetFindTarget().isEmpty()) << other.toStdString();
    }
    // The target is empty already, so this shows that Ctrl+W does not begin a new one.
    list.Press(Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(list.GetFindTarget().isEmpty()) << "Ctrl with a letter types a control character";
}

TEST_F(ListCtrlTest, FindAsksForATargetAndReachesTheFirstItemLast)
{
    TestListCtrl list;
    // Two names contain the target, in the rows 0 and 2. The search begins behind row 0, so it
    // finds 2, then wraps round to 0, and then comes to 2 again.
    list.Fill({QStringLiteral("王五"), QStringLiteral("李四"), QStringLiteral("王六")});
    findAnswer = QStringLiteral("王");
    list.Press(Qt::Key_F, Qt::ControlModifier);
    // The note counts columns from 1 for the user, while GetSearchColumn() counts from 0: column 1
    // is the second.
    EXPECT_EQ(findNote, QStringLiteral("注：在第 2 栏中查找"));
    EXPECT_EQ(list.GetFindTarget(), QStringLiteral("王"));
    EXPECT_EQ(list.GetSelectedItem(), 2);
    list.Press(Qt::Key_F3);
    EXPECT_EQ(list.GetSelectedItem(), 0) << "nothing was selected: the first item comes last";
    list.Press(Qt::Key_F3);
    EXPECT_EQ(list.GetSelectedItem(), 2);

    list.Type(QStringLiteral("l"));
    EXPECT_EQ(list.GetFindTarget(), QStringLiteral("L")) << "typing starts a new target";
    EXPECT_EQ(list.GetSelectedItem(), 1);

    // Without an answer the fixture cancels the find dialog. That clears even the target typed
    // before, and find next goes off with it.
    findAnswer.reset();
    list.Press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(list.GetFindTarget().isEmpty()) << "a cancelled find leaves no target";
    EXPECT_FALSE(list.IsCommandEnabled(Cmd::EditRepeat));
    // Every search so far had a hit, and cancelling the dialog is no reason for a message either.
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ListCtrlTest, FindFromTheMenuSearchesTheColumnUnderThePoint)
{
    TestListCtrl list;
    list.Fill();
    // Wide enough for the three columns of 100 pixels, which put x = 20 in column 0, x = 150 in
    // column 1 and x = 250 in column 2.
    list.resize(400, 200);
    list.show();
    const auto at = [&list](int x) { return list.CurrentView()->viewport()->mapToGlobal(QPoint(x, 5)); };
    list.menuAnswer = Cmd::EditFind;
    findAnswer = QString(); // an empty target keeps the dialog open: it ends cancelled
    list.ShowContextMenu(at(250));
    EXPECT_EQ(list.GetSearchColumn(), 2);
    EXPECT_EQ(findNote, QStringLiteral("注：在第 3 栏中查找"));
    list.ShowContextMenu(at(20));
    EXPECT_EQ(list.GetSearchColumn(), 0);
    list.ShowContextMenu(at(150));
    EXPECT_EQ(list.GetSearchColumn(), 1);

    // Sets the search column to 0 again. The next menu opens over column 2 but nothing is chosen
    // in it, and the find from the keyboard must go by column 0 all the same.
    list.ShowContextMenu(at(20));
    list.menuAnswer = 0;
    list.ShowContextMenu(at(250));
    list.Press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(list.GetSearchColumn(), 0) << "after a key press the column is kept";
    // Four finds from the menu and one from the keyboard; the menu closed without a choice opened
    // no dialog.
    EXPECT_EQ(dialogs.size(), 5);
}

TEST_F(ListCtrlTest, ItemsAreSelectedByTheirKeys)
{
    // The rows have the keys 001, 002 and 003. The nearest row is the first whose key is not below
    // the one asked for, so "0025" gives row 2 and an empty key row 0. Beyond the last key, as
    // with "999", it is the last row.
    const struct
    {
        const char *key;
        bool nearest;
        int found;
    } cases[] = {
        {"002", false, 1}, {"0025", false, -1}, {"0025", true, 2}, {"002", true, 1},
        {"999", true, 2},  {"", true, 0},       {"", false, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << (c.nearest ? " nearest" : ""));
        TestListCtrl list;
        list.Fill();
        EXPECT_EQ(list.SelectItemByText(QString::fromUtf8(c.key), c.nearest), c.found);
        // A key that is not found leaves nothing selected, so the selected row is -1 like the
        // result.
        EXPECT_EQ(list.GetSelectedItem(), c.found);
        if (c.found >= 0) {
            EXPECT_EQ(list.GetFocusedItem(), c.found);
        }
    }
    TestListCtrl empty;
    empty.Fill({});
    // Asking for the nearest row cannot help in a list without rows.
    EXPECT_EQ(empty.SelectItemByText(QStringLiteral("1"), true), -1);

    TestListCtrl list;
    list.Fill();
    list.SetItemSelected(1, true);
    // The result counts the keys that were found, here two of three; the missing one is passed
    // over. The count of selected rows is 3 because row 1 was selected before.
    EXPECT_EQ(list.SelectItemsByText({QStringLiteral("003"), QStringLiteral("009"), QStringLiteral("001")}), 2);
    EXPECT_EQ(list.GetSelectedCount(), 3) << "other rows keep their selection";
}

TEST_F(ListCtrlTest, SelectAllAndInvertSelection)
{
    TestListCtrl list;
    list.Fill();
    list.SetItemSelected(1, true);
    list.executeCommand(Cmd::InvertSelection);
    EXPECT_TRUE(list.IsItemSelected(0));
    EXPECT_FALSE(list.IsItemSelected(1));
    EXPECT_TRUE(list.IsItemSelected(2));
    // The focus ends on the last row that the inversion selected.
    EXPECT_EQ(list.GetFocusedItem(), 2);
    list.executeCommand(Cmd::EditSelectAll);
    EXPECT_EQ(list.GetSelectedCount(), 3);
    // With all rows selected, inverting leaves none.
    list.executeCommand(Cmd::InvertSelection);
    EXPECT_EQ(list.GetSelectedCount(), 0);
}

TEST_F(ListCtrlTest, CtrlClickTogglesTheClickedItem)
{
    TestListCtrl list;
    list.Fill();
    list.resize(400, 200);
    // The rows have a place on the screen only once the list is laid out, and the click needs
    // their rectangles.
    list.show();
    list.SetItemSelected(0, true);
    const auto ctrlClick = [&list](int row) {
        QAbstractItemView *view = list.CurrentView();
        const QPointF at = view->visualRect(view->model()->index(row, 0)).center();
        const QPointF global = view->viewport()->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
        QCoreApplication::sendEvent(view->viewport(), &press);
        // The release is sent as well as the press, since a view may settle the selection on
        // either of them.
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
        QCoreApplication::sendEvent(view->viewport(), &release);
    };
    ctrlClick(1);
    EXPECT_TRUE(list.IsItemSelected(1));
    EXPECT_TRUE(list.IsItemSelected(0));
    // The second click on the row takes its selection away again, and row 0 is left alone both
    // times.
    ctrlClick(1);
    EXPECT_FALSE(list.IsItemSelected(1));
    EXPECT_TRUE(list.IsItemSelected(0));
}

TEST_F(ListCtrlTest, CheckBoxesShowTheStateImages)
{
    TestListCtrl list;
    list.Fill();
    // The model is asked directly, because a view draws a check box just for those items whose
    // check state is valid.
    const QAbstractItemModel *model = list.CurrentView()->model();
    EXPECT_FALSE(model->data(model->index(0, 0), Qt::CheckStateRole).isValid()) << "no check boxes yet";
    list.AddExtendedStyle(CTqListCtrl::LVS_EX_CHECKBOXES | CTqListCtrl::LVS_EX_FULLROWSELECT);
    // The two styles together: 0x04 for the check boxes and 0x20 for selecting full rows.
    EXPECT_EQ(list.GetExtendedStyle(), 0x24u);
    EXPECT_FALSE(list.GetCheck(0));
    list.SetCheck(1, true);
    EXPECT_TRUE(list.GetCheck(1));
    EXPECT_EQ(model->data(model->index(1, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsUserCheckable);

    // What a click on the box does.
    list.CurrentView()->model()->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    // The change was made through the model, and GetCheck() sees it: the view and the list's own
    // functions share one state.
    EXPECT_TRUE(list.GetCheck(0));
    list.SetCheck(1, false);
    EXPECT_FALSE(list.GetCheck(1));
}

TEST_F(ListCtrlTest, ViewCommandsSwitchTheViewAndKeepTheRows)
{
    const struct
    {
        int command;
        int viewType;
        bool details;
    } cases[] = {{Cmd::ViewLargeIcons, CTqListCtrl::LVS_ICON, false},
                 {Cmd::ViewSmallIcons, CTqListCtrl::LVS_SMALLICON, false},
                 {Cmd::ViewList, CTqListCtrl::LVS_LIST, false},
                 {Cmd::ViewDetails, CTqListCtrl::LVS_REPORT, true}};
    TestListCtrl list;
    list.Fill();
    // Selected in the report view before the first switch; the row must still be selected after
    // each of the four commands.
    list.SetItemSelected(1, true);
    for (const auto &c : cases) {
        list.executeCommand(c.command);
        EXPECT_EQ(list.GetViewType(), c.viewType);
        // The details are shown by a QTreeView and the other three types by some other view, so
        // the cast tells them apart.
        EXPECT_EQ(qobject_cast<QTreeView *>(list.CurrentView()) != nullptr, c.details);
        EXPECT_EQ(list.GetSelectedItem(), 1) << "views share the selection";
        EXPECT_EQ(list.GetItemText(1, 1), QStringLiteral("李四"));
    }
}

// The details are filled while the icons show: their header and scroll bar
// are placed once they show.
TEST_F(ListCtrlTest, DetailsFilledBehindAnotherViewAreLaidOutWhenShown)
{
    // Fill() is not used here because it switches to the report view, and the columns and rows
    // have to arrive while the icons are showing.
    TestListCtrl list;
    list.Initialize();
    list.resize(320, 140);
    list.show();
    list.InsertColumns({QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("备注")}, {100, 100, 100});
    for (int i = 0; i < 40; ++i)
        list.AddRow({QString::number(i), QStringLiteral("张三"), QString()}, -1);
    QCoreApplication::processEvents();
    // Makes sure that the details really were hidden until now; otherwise the test would prove
    // nothing.
    ASSERT_EQ(list.GetViewType(), CTqListCtrl::LVS_ICON);
    list.executeCommand(Cmd::ViewDetails);
    // The layout of the new view may wait for the event loop, so the positions are read after it
    // has run.
    QCoreApplication::processEvents();
    auto *details = qobject_cast<QTreeView *>(list.CurrentView());
    ASSERT_NE(details, nullptr);
    EXPECT_GT(details->header()->height(), 0) << "the header shows";
    EXPECT_GE(details->viewport()->y(), details->header()->height()) << "the rows start below the header";
    EXPECT_GT(details->verticalScrollBar()->maximum(), 0) << "the rows beyond the view scroll";
}

TEST_F(ListCtrlTest, RowsKeepTheirTextsWithinTheColumns)
{
    TestListCtrl list;
    list.Fill({});
    list.AddRow({}, 0);
    EXPECT_EQ(list.GetItemCount(), 0) << "a row without texts is not added";
    // The fourth text has no column and is dropped. The index 2 lies beyond the end of the empty
    // list, and the row becomes row 0.
    list.AddRow({QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("beyond")}, 2);
    EXPECT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetItemText(0, 2), QStringLiteral("b"));
    EXPECT_EQ(list.CurrentView()->model()->columnCount(), 3);
    EXPECT_EQ(list.GetColumnCount(), 3);
    EXPECT_EQ(list.GetColumnWidth(1), 100);

    list.SetItemText(0, 1, QStringLiteral("c"));
    // Writing to a column that does not exist changes nothing and, above all, adds no column.
    list.SetItemText(0, 3, QStringLiteral("beyond"));
    EXPECT_EQ(list.GetItemText(0, 1), QStringLiteral("c"));
    EXPECT_EQ(list.CurrentView()->model()->columnCount(), 3);
    list.AddRow({QStringLiteral("2")}, -1);
    list.DeleteItem(0);
    // The row added with -1 came last, so it moves up to row 0 once the first one is deleted.
    EXPECT_EQ(list.GetItemText(0, 0), QStringLiteral("2"));
    list.DeleteAllItems();
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(ListCtrlTest, IconsComeFromTheListsIconNumbers)
{
    // Supplies the numbers through the hook that the list calls for its icons. Filling the list is
    // enough to load them, as the first count shows.
    struct IconList : TestListCtrl
    {
        void GetIcons(QList<IconId> &ids) override { ids = numbers; }
        QList<IconId> numbers = {IconId::ToCarry, IconId::Carried};
    } list;
    list.Fill();
    EXPECT_EQ(list.GetIconCount(), 2);
    list.numbers.clear();
    list.CreateImageLists();
    EXPECT_EQ(list.GetIconCount(), 2) << "no numbers leave the lists as they are";
}

TEST_F(ListCtrlTest, ThePrintKeyComesFromTheListOrItsDialog)
{
    CTqDlg dialog(947);
    dialog.setWindowTitle(QStringLiteral("操作员"));
    // A child of the dialog, which deletes it. The list finds the print key by way of this parent:
    // the dialog's id becomes the key and its window title the title.
    auto *list = new TestListCtrl(&dialog);
    int key = -1;
    QString title;
    ASSERT_TRUE(list->FindPrintKey(&key, &title));
    EXPECT_EQ(key, 947);
    EXPECT_EQ(title, QStringLiteral("操作员"));

    TestListCtrl alone;
    EXPECT_FALSE(alone.FindPrintKey(&key, &title));
    // Both results are written even on failure: the key and title left from the dialog's list are
    // replaced by 0 and an empty text.
    EXPECT_EQ(key, 0);
    EXPECT_TRUE(title.isEmpty());
}

} // namespace
