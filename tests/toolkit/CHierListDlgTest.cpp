// The hierarchical list dialog on a three-level code list kept in a year
// database (substations, lines, transformer areas): walking down and up,
// where it opens, choosing, adding, modifying, deleting, cutting and
// pasting within one database and between two, and the progress window.
#include "DialogDriver.h"
#include "MessageRecorder.h"
#include "ScopedProgramFolder.h"
#include "ScopedToolkitHost.h"
#include "TestDataSource.h"
#include "YearDatabaseFixture.h"
#include "db/CAppDatabase.h"
#include "db/CTqDbRd.h"
#include "db/SqlHelpers.h"
#include "db/SqlLiteral.h"
#include "res/CommandIds.h"
#include "toolkit/dialogs/CProgressDlg.h"
#include "toolkit/lists/CHierList.h"
#include "toolkit/lists/ControlClipboardText.h"
#include "toolkit/lists/CHierListDlg.h"
#include "ui/MenuBuilder.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Keys with two hyphens are transformer areas, the lowest level.
class NetworkDlg : public CHierListDlg
{
public:
    NetworkDlg(CDatabase *db, int mode) : CHierListDlg(4800, 1001, db, mode) {}

    // Column 0 must hold the key: Keys() and the selection checks read it from there.
    void SetupList() override
    {
        List()->InsertColumns({QStringLiteral("编号"), QStringLiteral("名称")}, {100, 200});
    }

    // Shows exactly one level. At the top, these are keys without a hyphen; under parent 01, keys
    // like 01-% but not like 01-%-%, so 01-01 is listed and 01-01-01 is not. The old rows go
    // first, because the dialog calls this again whenever the level or its contents change.
    bool FillList() override
    {
        List()->DeleteAllItems();
        const QString like = SqlLikeParameter(QStringLiteral("KNO"));
        QString where = QStringLiteral("Not ") + like;
        QVariantList patterns{QStringLiteral("%-%")};
        if (!m_strParentKey.isEmpty()) {
            // The parent key is escaped so that a wildcard character in it matches only itself.
            // The patterns must stand in the order of the two conditions in the where text.
            const QString parent = SqlLikeEscape(m_strParentKey);
            where = like + QStringLiteral(" And Not ") + like;
            patterns = {parent + QStringLiteral("-%"), parent + QStringLiteral("-%-%")};
        }
        CTqDbRd rd(0, 0, 2, m_pDatabase);
        rd.Open(QStringLiteral("Select KNO,NA From NET Where ") + where + QStringLiteral(" Order By KNO"), patterns);
        for (; !rd.IsEOF(); rd.MoveNext())
            List()->AddRow({rd.m_strValues[0], rd.m_strValues[1]}, -1);
        return true;
    }

    // Lets the dialog tell a real start key from an unknown one: with a key such as zz, which has
    // no row, it opens at the top.
    bool IsValidKey(const QString &key) override
    {
        return ReadLong(m_pDatabase, QStringLiteral("Select Count(*) From NET Where KNO=?"), {key}).value() > 0;
    }
    bool IsLowestLevel(const QString &key) override { return key.count(QLatin1Char('-')) == 2; }
    bool CanOpen(const QString &key) override { return !IsLowestLevel(key); }
    // Tests put command ids in refused to see that the dialog obeys a refusal.
    bool CanDoCommand(int id) override { return !refused.contains(id); }

    // Adds the keys queued in `adds` one by one, or renames to `rename`.
    bool EditItem(QString *key, bool add) override
    {
        if (add) {
            // Returning false ends the adding: the New command keeps asking for another item until
            // the queue is empty.
            if (adds.isEmpty())
                return false;
            *key = adds.takeFirst();
            ExecSql(m_pDatabase, QStringLiteral("Insert Into NET (KNO,NA) Values (?,'新')"), {*key});
            return true;
        }
        // The old key is still in *key here and is needed for the Where, so *key takes the new
        // name only after the update. The caller uses it to select the renamed item.
        ExecSql(m_pDatabase, QStringLiteral("Update NET Set KNO=? Where KNO=?"), {rename, *key});
        *key = rename;
        return true;
    }

    bool CanDelete(const QString &key) override { return key != kept; }
    // Removes the item and everything below it. The hyphen in the pattern keeps key 01 from also
    // taking a key such as 010.
    void DeleteItem(const QString &key) override
    {
        ExecSql(m_pDatabase, QStringLiteral("Delete From NET Where KNO=? Or ") + SqlLikeParameter(QStringLiteral("KNO")),
                {key, SqlLikeEscape(key) + QStringLiteral("-%")});
    }

    // Copies the item and everything below it; a cut removes the source.
    bool PasteItem(CDatabase *source, const QString &key, QString *newKey, bool cut) override
    {
        // Recorded before anything else, so an empty list proves that the dialog never got as far
        // as pasting.
        pastedFrom.append(source->GetDatabaseName());
        CTqDbRd rd(0, 0, 2, source);
        rd.Open(QStringLiteral("Select KNO,NA From NET Where KNO=? Or ") + SqlLikeParameter(QStringLiteral("KNO")),
                {key, SqlLikeEscape(key) + QStringLiteral("-%")});
        QStringList rows;
        // The old key at the front is replaced by the new one and the rest is kept: with 01-02
        // pasted as 02-02, row 01-02-01 becomes 02-02 plus -01, that is 02-02-01. The list holds
        // key and name by turns, which is why the insert loop steps by two.
        for (; !rd.IsEOF(); rd.MoveNext())
            rows << *newKey + rd.m_strValues[0].mid(key.size()) << rd.m_strValues[1];
        // All rows are in memory before the reader is closed and the table is changed, so a cut
        // can delete the old rows first and the inserts still have their data.
        rd.Close();
        if (cut)
            DeleteItem(key);
        for (qsizetype i = 0; i < rows.size(); i += 2)
            ExecSql(m_pDatabase, QStringLiteral("Insert Into NET (KNO,NA) Values (?,?)"), {rows[i], rows[i + 1]});
        return true;
    }

    // The base class leaves the chosen key in m_strParentKey, not the level it was chosen on. It
    // is noted before the base class accepts the dialog.
    void OnChoose() override
    {
        chosen = m_strParentKey;
        CHierListDlg::OnChoose();
    }

    QStringList Keys() const
    {
        QStringList keys;
        for (int i = 0; i < List()->GetItemCount(); ++i)
            keys << List()->GetItemText(i, 0);
        return keys;
    }
    QStringList Selected() const
    {
        QStringList keys;
        List()->GetSelectedKeys(keys);
        return keys;
    }
    bool Enabled(int id) const { return List()->IsCommandEnabled(id); }
    void Run(int id) { List()->executeCommand(id); }

    QStringList adds;
    QString rename;
    QString kept;
    QString chosen;
    QStringList pastedFrom;
    QSet<int> refused;
};

const char *const kNetwork[][2] = {
    {"01", "城北变"},         {"01-01", "北一线"},         {"01-01-01", "一号台区"}, {"01-01-02", "二号台区"},
    {"01-02", "北二线"},      {"01-02-01", "三号台区"},    {"02", "城南变"},         {"02-01", "南一线"},
};

class HierListDb : public testing::Test
{
protected:
    void SetUp() override
    {
        // The clipboard is shared by the whole process, so a cut left by an earlier test could
        // otherwise be pasted here.
        QGuiApplication::clipboard()->clear();
        ASSERT_TRUE(Create(db, QStringLiteral("wxp00012024")));
        host.dataSource = &source.source();
    }

    bool Create(CDatabase &database, const QString &name)
    {
        if (!YearDatabaseFixture::create(source, name) || !database.Open(source.source(), name))
            return false;
        ExecSql(&database, QStringLiteral("Create Table NET (KNO varchar(30), NA varchar(40))"));
        // The rows go in as plain literals, which works because none of the names contains a
        // quote. The two-argument arg() fills both places in one pass.
        for (const auto &row : kNetwork)
            ExecSql(&database, QStringLiteral("Insert Into NET (KNO,NA) Values ('%1','%2')")
                                   .arg(QString::fromUtf8(row[0]), QString::fromUtf8(row[1])));
        return true;
    }

    // The start key must be set before InitDialog, which turns it into a level and a selection. No
    // modal loop is run, so the tests call commands directly and see their effect at once.
    std::unique_ptr<NetworkDlg> Open(int mode = 0, const QString &start = QString(), CDatabase *database = nullptr)
    {
        auto dlg = std::make_unique<NetworkDlg>(database ? database : &db, mode);
        dlg->m_strParentKey = start;
        dlg->InitDialog();
        return dlg;
    }

    // Reads the table and not a list control, so it shows what was really stored, on all levels
    // together.
    QStringList Stored(CDatabase &database)
    {
        QStringList keys;
        CTqDbRd rd(0, 0, 1, &database);
        rd.Open(QStringLiteral("Select KNO From NET Order By KNO"));
        for (; !rd.IsEOF(); rd.MoveNext())
            keys << rd.m_strValues[0];
        return keys;
    }

    ScopedProgramFolder folder;
    MessageRecorder messages;
    TestDataSource source;
    CDatabase db;
    ScopedToolkitHost host;
};

TEST_F(HierListDb, WalksDownAndBackUpTheLevels)
{
    auto dlg = Open();
    EXPECT_EQ(dlg->Keys(), (QStringList{"01", "02"}));
    EXPECT_EQ(dlg->Selected(), QStringList{"01"});
    EXPECT_FALSE(dlg->Enabled(Cmd::Back)) << "at the top";
    EXPECT_TRUE(dlg->Enabled(Cmd::Forward));

    // Forward opens the selected item, and its key becomes the parent of the level shown.
    dlg->Run(Cmd::Forward);
    EXPECT_EQ(dlg->m_strParentKey, QStringLiteral("01"));
    EXPECT_EQ(dlg->Keys(), (QStringList{"01-01", "01-02"}));
    dlg->Run(Cmd::Forward);
    EXPECT_EQ(dlg->Keys(), (QStringList{"01-01-01", "01-01-02"}));
    EXPECT_EQ(dlg->Selected(), QStringList{"01-01-01"});
    EXPECT_FALSE(dlg->Enabled(Cmd::Forward)) << "the lowest level opens nothing";
    // Row 0 is still selected, so this makes two; Modify needs exactly one.
    dlg->List()->SetItemSelected(1, true);
    EXPECT_FALSE(dlg->Enabled(Cmd::Modify)) << "two selected";

    // Going back selects the item just left, so Forward would lead to the same place again.
    dlg->Run(Cmd::Back);
    EXPECT_EQ(dlg->Keys(), (QStringList{"01-01", "01-02"}));
    EXPECT_EQ(dlg->Selected(), QStringList{"01-01"});
    // The left arrow key does the same as the Back command.
    PressKey(dlg->List()->CurrentView(), Qt::Key_Left);
    EXPECT_TRUE(dlg->m_strParentKey.isEmpty());
    EXPECT_EQ(dlg->Selected(), QStringList{"01"});

    QMenu *menu = dlg->List()->GetContextMenu();
    ASSERT_NE(menu, nullptr);
    QList<int> commands;
    for (QAction *action : menu->actions())
        commands << MenuBuilder::commandOf(action);
    const qsizetype back = commands.indexOf(Cmd::Back);
    ASSERT_GE(back, 0);
    // Only the four entries from Back onwards are compared, so the rest of the menu may change
    // freely.
    EXPECT_EQ(commands.mid(back, 4), (QList<int>{Cmd::Back, Cmd::Forward, 0, Cmd::EditCut}));
}

TEST_F(HierListDb, OpensWhereItsStartKeySaysForItsMode)
{
    // In modes 0 and 2 the start key is selected on its own level. Mode 1 opens the start key and
    // selects its first child, except for a lowest-level key, which is selected under its parent.
    // An unknown key opens the top with the first row selected.
    const struct
    {
        int mode;
        const char *start;
        const char *parent;
        const char *selected;
    } cases[] = {
        {0, "zz", "", "01"},
        {1, "01-01", "01-01", "01-01-01"},
        {1, "01-01-02", "01-01", "01-01-02"},
        {0, "01-02", "01", "01-02"},
        {2, "02", "", "02"},
    };
    for (const auto &c : cases) {
        auto dlg = Open(c.mode, QString::fromUtf8(c.start));
        EXPECT_EQ(dlg->m_strParentKey, QString::fromUtf8(c.parent)) << c.start;
        EXPECT_EQ(dlg->Selected(), QStringList{QString::fromUtf8(c.selected)}) << c.start;
    }
}

TEST_F(HierListDb, EnterChoosesInThePickingModesAndOpensOtherwise)
{
    // Mode 1 opens inside 01, where 01-01 is selected. That is not a lowest-level key, so the
    // first OnOK goes down one level and only the second one, on 01-01-01, chooses.
    auto pick = Open(1, QStringLiteral("01"));
    pick->OnOK();
    EXPECT_EQ(pick->m_strParentKey, QStringLiteral("01-01")) << "a line is not chosen in mode 1: it opens";
    EXPECT_EQ(pick->Keys(), (QStringList{"01-01-01", "01-01-02"}));
    EXPECT_TRUE(pick->chosen.isEmpty());
    pick->OnOK();
    EXPECT_EQ(pick->chosen, QStringLiteral("01-01-01"));
    EXPECT_EQ(pick->result(), QDialog::Accepted);

    // Mode 2 chooses an item of any level: 02 has a line below it and would be opened in the other
    // modes.
    auto any = Open(2, QStringLiteral("02"));
    PressKey(any->List()->CurrentView(), Qt::Key_Return);
    EXPECT_EQ(any->chosen, QStringLiteral("02"));

    auto keep = Open(0);
    // In mode 0 Enter stands for the Open command, so refusing that command leaves the dialog at
    // the top.
    keep->refused = {Cmd::Open};
    keep->OnOK();
    EXPECT_TRUE(keep->m_strParentKey.isEmpty()) << "the dialog refused the open";
}

TEST_F(HierListDb, AddsUntilTheEditStopsAndModifiesTheSelectedItem)
{
    auto dlg = Open(0, QStringLiteral("02-01"));
    // Queued in reverse order, so the sorted result shows that the list was read again from the
    // table after adding.
    dlg->adds = {QStringLiteral("02-03"), QStringLiteral("02-02")};
    dlg->Run(Cmd::New);
    EXPECT_EQ(dlg->Keys(), (QStringList{"02-01", "02-02", "02-03"}));
    EXPECT_TRUE(dlg->Selected().contains(QStringLiteral("02-02")));

    // Refilling drops the selection left by the adding. Otherwise 02-03 could be one of several
    // selected items and Modify would be disabled.
    dlg->FillList();
    dlg->List()->SelectItemByText(QStringLiteral("02-03"), false);
    dlg->rename = QStringLiteral("02-09");
    dlg->Run(Cmd::Modify);
    EXPECT_EQ(dlg->Keys(), (QStringList{"02-01", "02-02", "02-09"}));
    EXPECT_EQ(dlg->Selected(), QStringList{"02-09"});
}

TEST_F(HierListDb, DeletingAWholeLevelGoesBackToItsParent)
{
    auto dlg = Open(0, QStringLiteral("01-01-01"));
    dlg->kept = QStringLiteral("01-01-02");
    // Both areas are selected but CanDelete refuses the second, so only the first goes. The
    // question comes once for the whole selection, and with no answer queued the deletion goes
    // ahead.
    dlg->List()->OnSelectAll();
    dlg->Run(Cmd::Delete);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("真的要删除吗？")});
    EXPECT_EQ(dlg->Keys(), QStringList{"01-01-02"});
    EXPECT_EQ(dlg->Selected(), QStringList{"01-01-02"}) << "the key kept stays selected";

    dlg->kept.clear();
    // The answer serves for one question: this Delete does nothing, and the next one goes through.
    messages.queueAnswer(IDNO);
    dlg->Run(Cmd::Delete);
    EXPECT_EQ(dlg->Keys(), QStringList{"01-01-02"});
    // The last item of the level goes, so there is nothing left to show and the dialog moves up to
    // 01 with the emptied line selected.
    dlg->Run(Cmd::Delete);
    EXPECT_EQ(dlg->m_strParentKey, QStringLiteral("01"));
    EXPECT_EQ(dlg->Selected(), QStringList{"01-01"});
}

TEST_F(HierListDb, CutAndPasteMovesAnItemWithEverythingBelowIt)
{
    auto dlg = Open(0, QStringLiteral("01-02"));
    dlg->Run(Cmd::EditCut);
    dlg->Run(Cmd::Back);
    // Back has selected 01. It must be deselected before 02 is selected, so that Forward has the
    // one item to open.
    dlg->List()->SetItemSelected(0, false);
    dlg->List()->SelectItemByText(QStringLiteral("02"), false);
    dlg->Run(Cmd::Forward);
    ASSERT_EQ(dlg->m_strParentKey, QStringLiteral("02"));
    ASSERT_TRUE(dlg->Enabled(Cmd::EditPaste));
    dlg->Run(Cmd::EditPaste);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    // The line gets the next number under its new parent, 02-02 after 02-01, since its old key
    // belongs to the level it came from.
    EXPECT_EQ(dlg->Keys(), (QStringList{"02-01", "02-02"}));
    EXPECT_EQ(dlg->Selected(), QStringList{"02-02"});
    // Still eight rows: 01-02 and 01-02-01 have turned into 02-02 and 02-02-01.
    EXPECT_EQ(Stored(db), (QStringList{"01", "01-01", "01-01-01", "01-01-02", "02", "02-01", "02-02", "02-02-01"}));
    EXPECT_FALSE(dlg->Enabled(Cmd::EditPaste)) << "a cut is pasted once";
}

TEST_F(HierListDb, RefusesToCutAnItemIntoItselfOrBackIntoItsParent)
{
    // In turn: an item into itself, into its own child, and into the parent it already stands
    // under. The first two would delete the target along with the source.
    const struct
    {
        const char *cut;
        const char *into;
    } cases[] = {{"01", "01"}, {"01", "01-01"}, {"01-01", "01"}};
    for (const auto &c : cases) {
        messages.clear();
        // Mode 0 selects the item to be cut on its own level, while the target is opened in mode
        // 1, which goes inside the key. The refusal must come before PasteItem is reached.
        auto dlg = Open(0, QString::fromUtf8(c.cut));
        dlg->Run(Cmd::EditCut);
        auto target = Open(1, QString::fromUtf8(c.into));
        ASSERT_EQ(target->m_strParentKey, QString::fromUtf8(c.into));
        target->Run(Cmd::EditPaste);
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("不能剪切：") + QString::fromUtf8(c.cut)}) << c.into;
        EXPECT_TRUE(target->pastedFrom.isEmpty());
    }
    EXPECT_EQ(Stored(db).size(), 8);
}

TEST_F(HierListDb, ACutPastedIntoAnotherYearDatabaseIsACopy)
{
    CDatabase other;
    ASSERT_TRUE(Create(other, QStringLiteral("wxp00012023")));
    // The other year loses 02 and its line, so the pasted item can take the key 02 there.
    ExecSql(&other, QStringLiteral("Delete From NET Where KNO Like '02%'"));

    auto from = Open(0, QStringLiteral("02"));
    from->Run(Cmd::EditCut);
    auto to = Open(0, QString(), &other);
    to->Run(Cmd::EditPaste);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    // The source is found by the database name that travelled with the cut, not by the dialog that
    // made it.
    EXPECT_EQ(to->pastedFrom, QStringList{"wxp00012024"});
    EXPECT_EQ(to->Keys(), (QStringList{"01", "02"}));
    EXPECT_EQ(to->Selected(), QStringList{"02"});
    EXPECT_TRUE(Stored(other).contains(QStringLiteral("02-01")));
    EXPECT_EQ(Stored(db).size(), 8) << "the source keeps its items";
}

TEST_F(HierListDb, AClipboardNamingNoDatabaseOfTheDataSourcePastesNothing)
{
    auto dlg = Open();
    // One well-formed name that does not exist, and two that contain the real name with something
    // added. None may lead to a database, although key 01 exists in the real one.
    for (const char *identity : {"wxp00099999", "../wxp00012024", "wxp00012024}"}) {
        ControlClipboardText text;
        text.identity = QString::fromUtf8(identity);
        text.lines = QStringList{QStringLiteral("01")};
        // Put under the list's own clipboard format, so the paste command takes it for a cut or
        // copy of its own.
        ASSERT_TRUE(text.Put(dlg->List()->GetClipboardFormat(), dlg.get()));
        dlg->Run(Cmd::EditPaste);
        EXPECT_TRUE(dlg->pastedFrom.isEmpty()) << identity;
    }
    EXPECT_EQ(Stored(db).size(), 8);
}

TEST(CProgressDlg, StepsThroughItsRangeShowingThePercentageDone)
{
    // A third is 33.3 percent and shows as 33, with the full-width percent sign.
    EXPECT_EQ(CProgressDlg::PercentText(1, 3), QStringLiteral("33％"));
    EXPECT_EQ(CProgressDlg::PercentText(3, 3), QStringLiteral("100％"));
    CProgressDlg progress;
    ASSERT_TRUE(progress.Create(2, nullptr));
    progress.Show();
    EXPECT_TRUE(progress.isVisible());
    // Equal minimum and maximum sizes fix the size of the window.
    EXPECT_EQ(progress.minimumSize(), progress.maximumSize()) << "resizable: a sizing handle under the bar";
    progress.StepIt();
    progress.StepIt();
    // One step more than the range of 2; the position must stay at the end.
    progress.StepIt();
    EXPECT_EQ(progress.Position(), 2) << "never beyond the range";
    progress.Hide();
    EXPECT_FALSE(progress.isVisible());
}

} // namespace
