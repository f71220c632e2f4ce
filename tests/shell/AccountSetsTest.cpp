// Account sets: the tree of sets and years, creating a set or a year (seeded
// or copied from the nearest year), renaming a set, and the year file's
// identity texts.
#include "LoginFixture.h"
#include "YearDatabaseFixture.h"
#include "db/CAccountDb.h"
#include "res/CommandIds.h"
#include "shell/login/CBookDirTree.h"
#include "shell/login/CNewAccountSetDlg.h"
#include "shell/login/CYearFileInfoDlg.h"
#include "ui/ControlIds.h"
#include "ui/MenuBuilder.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

// Runs the account set tree and its dialogs against real databases named wxp, four digits of set,
// four digits of year. Each test creates the databases it needs, drives a tree or dialog through
// its controls, then checks three things: the messages recorded, the names of the databases that
// exist, and values read back by SQL. The recorder is shared by a whole test and keeps adding up,
// so it is cleared before a step whose exact messages matter. The owner declared here only notes
// which command reached it, in order of arrival.
class RecordingOwner : public CBookDirTree::Owner
{
public:
    void OnNewAccountSet() override { calls << QStringLiteral("new"); }
    void OnChangeSetNumber() override { calls << QStringLiteral("modify"); }
    void OnDeleteYearFile() override { calls << QStringLiteral("delete"); }
    void OnDataSource() override { calls << QStringLiteral("source"); }
    void OnOpenYearFile() override { calls << QStringLiteral("open"); }

    QStringList calls;
};

// Adds the prepared application and the helpers for year databases to the login fixture. The
// helpers assert inside themselves, and a failed ASSERT there leaves only the helper, so the test
// that called it still runs on.
class AccountSetsDb : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        app.Prepare();
    }

    // A year database whose SYSTAB names the unit (empty: no name).
    void yearDatabase(const QString &name, const QString &unitName)
    {
        // The year comes from the last four characters: wxp00012013 gives 2013.
        ASSERT_TRUE(YearDatabaseFixture::create(source, name, name.right(4).toInt()));
        // The name is pasted into the statement as it is, so it must hold no apostrophe. An empty
        // one is stored as an empty text, not as Null.
        exec(name, QStringLiteral("Update SYSTAB Set NA='%1'").arg(unitName));
    }

    bool exists(const QString &name) { return source.connect()->databaseExists(name); }

    // The tree as text: each set followed by its years in brackets.
    static QStringList treeText(CBookDirTree &tree)
    {
        // Reads only the first top-level item and the two levels below it, so the tree must have
        // been filled. Set 0001 with two years gives "(0001)甲14 [2013 年,2014 年]".
        QStringList lines;
        QTreeWidgetItem *root = tree.topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i) {
            QStringList years;
            for (int j = 0; j < root->child(i)->childCount(); ++j)
                years << root->child(i)->child(j)->text(0);
            lines << root->child(i)->text(0) + QStringLiteral(" [") + years.join(u',') + u']';
        }
        return lines;
    }

    // Runs the dialog's check with the two numbers typed in.
    int pressOk(CNewAccountSetDlg &dialog, const QString &number, const QString &year)
    {
        // The number is typed in each time, but a null year leaves the year field as the dialog
        // filled it. An empty year that is not null would clear the field. The result is the
        // dialog's code, to be compared with QDialog::Accepted.
        FindControlAs<QLineEdit>(&dialog, 1074)->setText(number);
        if (!year.isNull())
            FindControlAs<QLineEdit>(&dialog, 1075)->setText(year);
        return PressOk(dialog);
    }

    TestApp app;
};

// Covers which databases become sets and years, where a set's name comes from, and what a refresh
// does to the selection.
TEST_F(AccountSetsDb, TheTreeNamesEachSetFromItsLatestNamedYear)
{
    yearDatabase(QStringLiteral("wxp00012013"), QStringLiteral("甲13"));
    yearDatabase(QStringLiteral("wxp00012014"), QStringLiteral("甲14"));
    yearDatabase(QStringLiteral("wxp00022013"), QStringLiteral("乙13"));
    yearDatabase(QStringLiteral("wxp00022014"), QString());
    yearDatabase(QStringLiteral("wxp00032020"), QString());
    // Three databases without tables: one with a proper name, one with another prefix, and one
    // whose name is a digit short. Only the first is taken for a year database, and reading it
    // fails.
    source.connect(QStringLiteral("wxp00042020"));
    source.connect(QStringLiteral("abc00012024"));
    source.connect(QStringLiteral("wxp0001201"));

    // Declared before the tree that is given its address, so it outlives the tree.
    CAppDatabase server;
    ASSERT_TRUE(server.OpenEx(settingsFor(QStringLiteral("master")).GetConnectString()));
    CBookDirTree tree;
    tree.SetServer(&server);
    tree.Initialize();
    tree.Fill();
    EXPECT_EQ(tree.topLevelItem(0)->text(0), QStringLiteral("我的账套"));
    // The unnamed year 2014 of set 0002 neither names the set nor appears under it, so the name
    // falls back to 乙13. Set 0003 has only an unnamed year and is left out altogether.
    EXPECT_EQ(treeText(tree), (QStringList{QStringLiteral("(0001)甲14 [2013 年,2014 年]"),
                                           QStringLiteral("(0002)乙13 [2013 年]")}));
    // Exactly one message also shows that the two ill-named databases were passed over without a
    // query.
    ASSERT_EQ(messages.count(), 1) << "wxp00042020 has no SYSTAB";
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("执行下列SQL语句时出错！")));
    QStringList selection;
    // The result tells the depth of the selection: 0 for the root, 1 for a set, 2 for a year, with
    // as many texts in the list for a set or a year. Nothing was selected by the test here, so
    // filling the tree chose the first set.
    EXPECT_EQ(tree.GetSelectedSetYear(selection), 1) << "the first set";
    EXPECT_EQ(selection, QStringList{QStringLiteral("0001")});

    // A refresh keeps the expanded sets and the selected year, or the year
    // of the set that took its place.
    QTreeWidgetItem *first = tree.topLevelItem(0)->child(0);
    // Set 0002 is expanded and year 2014 of set 0001 selected, so that the refresh has both states
    // to carry over.
    tree.topLevelItem(0)->child(1)->setExpanded(true);
    tree.setCurrentItem(first->child(1));
    EXPECT_EQ(tree.GetSelectedSetYear(selection), 2);
    EXPECT_EQ(selection, (QStringList{QStringLiteral("0001"), QStringLiteral("2014")}));
    // Dropping the selected year takes away the set's latest name too: after the refresh the set
    // is called 甲13 and the selection moves to 2013.
    ASSERT_TRUE(source.connect()->dropDatabase(QStringLiteral("wxp00012014")));
    tree.OnRefresh();
    EXPECT_EQ(treeText(tree).first(), QStringLiteral("(0001)甲13 [2013 年]"));
    EXPECT_EQ(tree.GetSelectedSetYear(selection), 2);
    EXPECT_EQ(selection, (QStringList{QStringLiteral("0001"), QStringLiteral("2013")}));
    // The item is looked up afresh by position, as items held from before a refresh should not be
    // relied on.
    EXPECT_TRUE(tree.topLevelItem(0)->child(1)->isExpanded());
    tree.setCurrentItem(tree.topLevelItem(0));
    EXPECT_EQ(tree.GetSelectedSetYear(selection), 0);
}

// Checks when commands are enabled, then that each one reaches the owner, then the context menu.
TEST_F(AccountSetsDb, TheTreeCommandsGoToItsOwner)
{
    yearDatabase(QStringLiteral("wxp00012024"), QStringLiteral("甲"));
    CAppDatabase server;
    ASSERT_TRUE(server.OpenEx(settingsFor(QStringLiteral("master")).GetConnectString()));
    CBookDirTree tree;
    tree.SetServer(&server);
    tree.Initialize();
    tree.Fill();
    EXPECT_FALSE(tree.IsCommandEnabled(Cmd::New)) << "no owner";

    RecordingOwner owner;
    tree.SetOwner(&owner);
    EXPECT_TRUE(tree.IsCommandEnabled(Cmd::New));
    // Opening and deleting need a year to be selected, while changing the number works on a whole
    // set too.
    EXPECT_FALSE(tree.IsCommandEnabled(Cmd::Open)) << "a set is selected";
    EXPECT_FALSE(tree.IsCommandEnabled(Cmd::Delete));
    EXPECT_TRUE(tree.IsCommandEnabled(Cmd::Modify)) << "no year database is open";
    // From the set down to its only year, which turns Open on before the commands are run.
    tree.setCurrentItem(tree.topLevelItem(0)->child(0)->child(0));
    EXPECT_TRUE(tree.IsCommandEnabled(Cmd::Open));
    // Each command must arrive once and in this order; a command sent to the wrong handler shows
    // as a wrong word in the list.
    for (int command : {Cmd::New, Cmd::Open, Cmd::Modify, Cmd::Delete, Cmd::DataSource})
        tree.executeCommand(command);
    EXPECT_EQ(owner.calls, (QStringList{QStringLiteral("new"), QStringLiteral("open"), QStringLiteral("modify"),
                                        QStringLiteral("delete"), QStringLiteral("source")}));

    // The menu is flattened to command numbers with "-" for a separator, so an entry moved, added
    // or lost fails the comparison.
    QStringList items;
    for (QAction *action : tree.GetContextMenu()->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : QString::number(MenuBuilder::commandOf(action)));
    EXPECT_EQ(items, (QStringList{"43124", "43004", "43005", "43006", "43007", "-", "43112", "-", "57670", "43002"}));
}

// Goes from the first set on an empty server through the refused numbers to a question answered
// with No.
TEST_F(AccountSetsDb, TheFirstYearOfASetIsSeededAndNumbersAreChecked)
{
    // The empty second argument asks for a new set. With no set on the server the dialog proposes
    // 0001 and the current year.
    CNewAccountSetDlg first(CNewAccountSetDlg::NewSetOrYear, QString());
    first.m_dsnInfo = settingsFor(QString());
    first.InitDialog();
    EXPECT_EQ(FindControlAs<QLineEdit>(&first, 1074)->text(), QStringLiteral("0001"));
    EXPECT_EQ(FindControlAs<QLineEdit>(&first, 1075)->text(), QString::number(QDate::currentDate().year()));
    // The typed 1 is padded to four digits, as the database name in the question shows:
    // wxp00012024.
    ASSERT_EQ(pressOk(first, QStringLiteral("1"), QStringLiteral("2024")), int(QDialog::Accepted));
    // The question was given no queued answer, and the creation went ahead.
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("真的要建立账套“wxp00012024”吗？"),
                                             QStringLiteral(" 账套建立成功！")}));
    EXPECT_EQ(messages.requests().last().icon, MsgIcon::Information) << "a success is no question";
    EXPECT_EQ(first.m_dsnInfo.m_strDatabase, QStringLiteral("wxp00012024"));
    // The fields are joined into one text so that one query checks them together; a Null in one of
    // them would make the whole result Null.
    EXPECT_EQ(scalar(QStringLiteral("wxp00012024"), QStringLiteral("Select NA||'/'||PY||'/'||MM From SYSTAB")),
              QStringLiteral("××单位/2024/0"));
    EXPECT_EQ(scalar(QStringLiteral("wxp00012024"), QStringLiteral("Select Count(*) From OPR Where PSD Is Null")),
              QStringLiteral("2"));
    // In group 4, entry 13 is the end day of December, here the last day of the calendar year
    // 2024.
    EXPECT_EQ(scalar(QStringLiteral("wxp00012024"), QStringLiteral("Select CsVal From SysCsTab Where Cs=4 And CsN=13")),
              QStringLiteral("20241231"));

    struct Case
    {
        const char *number;
        const char *year;
        const char *message;
    } refusals[] = {
        {"0", "2024", "账套序号超界！"},
        {"", "2024", "账套序号超界！"},
        {"0001", "2024", "该账套已存在！"},
        {"2", "1899", "年度超界！"},
        {"2", "0", "年度超界！"},
    };
    // A new dialog for each case, so nothing typed before carries over. Set 0001 exists by now,
    // hence the proposed 0002. The single message expected means that the refusal comes before the
    // question whether to create the set.
    for (const Case &c : refusals) {
        messages.clear();
        CNewAccountSetDlg dialog(CNewAccountSetDlg::NewSetOrYear, QString());
        dialog.m_dsnInfo = settingsFor(QString());
        dialog.InitDialog();
        EXPECT_EQ(FindControlAs<QLineEdit>(&dialog, 1074)->text(), QStringLiteral("0002"));
        EXPECT_NE(pressOk(dialog, QLatin1String(c.number), QLatin1String(c.year)), int(QDialog::Accepted)) << c.number;
        // The expected texts are Chinese and are read as UTF-8; the numbers are plain digits, for
        // which Latin-1 is enough.
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.message)}) << c.number << "/" << c.year;
    }

    messages.clear();
    // One answer is queued for two presses. The first press takes the No and creates nothing; the
    // second finds the queue empty and goes ahead.
    messages.queueAnswer(IDNO);
    CNewAccountSetDlg declined(CNewAccountSetDlg::NewSetOrYear, QString());
    declined.m_dsnInfo = settingsFor(QString());
    declined.InitDialog();
    EXPECT_NE(pressOk(declined, QStringLiteral("12"), QStringLiteral("2024")), int(QDialog::Accepted));
    // The padded number stays in the field after the refusal, and the same dialog can be used
    // again. A number need not be the next free one: 12 is taken though 0002 is free.
    EXPECT_EQ(FindControlAs<QLineEdit>(&declined, 1074)->text(), QStringLiteral("0012"));
    EXPECT_FALSE(exists(QStringLiteral("wxp00122024")));
    EXPECT_EQ(pressOk(declined, QStringLiteral("12"), QStringLiteral("2024")), int(QDialog::Accepted));
    EXPECT_TRUE(exists(QStringLiteral("wxp00122024")));
}

// A creation that breaks off after the database was made must remove it again, or the next attempt
// would be told that the set exists.
TEST_F(AccountSetsDb, AFailedCreationLeavesNoSetBehind)
{
    // The seeding finds no operator table, as on a disk that fails half-way.
    app.module->prepareStatements = {QStringLiteral("Drop Table OPR")};
    CNewAccountSetDlg dialog(CNewAccountSetDlg::NewSetOrYear, QString());
    dialog.m_dsnInfo = settingsFor(QString());
    dialog.InitDialog();
    EXPECT_NE(pressOk(dialog, QStringLiteral("1"), QStringLiteral("2024")), int(QDialog::Accepted));
    // At least three messages: the question, the failed statement, and the closing failure text.
    // More statements may fail in between, so only the second and the last are looked at.
    ASSERT_GE(messages.count(), 3);
    EXPECT_TRUE(messages.texts()[1].startsWith(QStringLiteral("执行下列SQL语句时出错！")));
    EXPECT_EQ(messages.texts().last(), QStringLiteral("建立账套失败！"));
    EXPECT_FALSE(messages.texts().contains(QStringLiteral(" 账套建立成功！")));
    EXPECT_FALSE(exists(QStringLiteral("wxp00012024"))) << "what the creation made is gone";

    // With the statement removed the same dialog tries once more. The exact two messages that
    // follow show that nothing of the first attempt is in its way.
    app.module->prepareStatements.clear();
    messages.clear();
    ASSERT_EQ(pressOk(dialog, QStringLiteral("1"), QStringLiteral("2024")), int(QDialog::Accepted))
        << "the retry is not refused";
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("真的要建立账套“wxp00012024”吗？"),
                                             QStringLiteral(" 账套建立成功！")}));
    EXPECT_EQ(scalar(QStringLiteral("wxp00012024"), QStringLiteral("Select Count(*) From OPR")), QStringLiteral("2"));

    // A further year copied from one whose SYSTAB is gone fails alike.
    exec(QStringLiteral("wxp00012024"), QStringLiteral("Drop Table SYSTAB"));
    messages.clear();
    // A set number as the second argument asks for a further year of that set, which is filled
    // from an existing year instead of being seeded.
    CNewAccountSetDlg next(CNewAccountSetDlg::NewSetOrYear, QStringLiteral("0001"));
    next.m_dsnInfo = settingsFor(QString());
    next.InitDialog();
    EXPECT_NE(pressOk(next, QStringLiteral("0001"), QStringLiteral("2025")), int(QDialog::Accepted));
    EXPECT_EQ(messages.texts().last(), QStringLiteral("建立账套失败！"));
    EXPECT_FALSE(exists(QStringLiteral("wxp00012025")));
}

// The two source years differ in name and dates, so the results tell which of them was copied.
TEST_F(AccountSetsDb, ANewYearIsCopiedFromTheNearestYearOfItsSet)
{
    // For 2014 the start day is 2013 * 10000 + 1226 = 20131226 and the end day 20141225; for 2013
    // both lie a year earlier.
    for (int year : {2013, 2014}) {
        const QString name = QStringLiteral("wxp0001%1").arg(year);
        yearDatabase(name, QStringLiteral("甲%1").arg(year % 100));
        exec(name, QStringLiteral("Insert Into SysCsTab Values (4, 1, '一月起始日', '%1')").arg((year - 1) * 10000 + 1226));
        exec(name, QStringLiteral("Insert Into SysCsTab Values (4, 13, '十二月结束日', '%1')").arg(year * 10000 + 1225));
        // Groups 9000 and 6 must stay behind in the copy, while group 7 must arrive with its
        // apostrophe intact.
        exec(name, QStringLiteral("Insert Into SysCsTab Values (9000, 1, '', 'x')"));
        exec(name, QStringLiteral("Insert Into SysCsTab Values (6, 1, '', 'y')"));
        exec(name, QStringLiteral("Insert Into SysCsTab Values (7, 1, '', 'it''s')"));
    }
    CNewAccountSetDlg next(CNewAccountSetDlg::NewSetOrYear, QStringLiteral("0001"));
    next.m_dsnInfo = settingsFor(QString());
    next.InitDialog();
    EXPECT_EQ(FindControlAs<QLineEdit>(&next, 1075)->text(), QStringLiteral("2015")) << "after the latest year";
    // The null year keeps the proposed 2015.
    ASSERT_EQ(pressOk(next, QStringLiteral("0001"), QString()), int(QDialog::Accepted));
    const QString made = QStringLiteral("wxp00012015");
    EXPECT_EQ(next.m_dsnInfo.m_strDatabase, made);
    // The name comes from 2014, the nearest year, while the year itself is the new one and MM is
    // 0.
    EXPECT_EQ(scalar(made, QStringLiteral("Select NA||'/'||PY||'/'||MM From SYSTAB")), QStringLiteral("甲14/2015/0"));
    // Three operators are those of the source year; a seeded year has two.
    EXPECT_EQ(scalar(made, QStringLiteral("Select Count(*) From OPR")), QStringLiteral("3"));
    // Both days move on by one year with the copy: 20131226 becomes 20141226, and 20141225 becomes
    // 20151225.
    EXPECT_EQ(scalar(made, QStringLiteral("Select CsVal From SysCsTab Where Cs=4 And CsN=1")), QStringLiteral("20141226"));
    EXPECT_EQ(scalar(made, QStringLiteral("Select CsVal From SysCsTab Where Cs=4 And CsN=13")), QStringLiteral("20151225"));
    EXPECT_EQ(scalar(made, QStringLiteral("Select Count(*) From SysCsTab Where Cs In (9000, 6)")), QStringLiteral("0"));
    EXPECT_EQ(scalar(made, QStringLiteral("Select CsVal From SysCsTab Where Cs=7")), QStringLiteral("it's"));

    // The key now holds a set and a year. The year typed decides the source, not the one in the
    // key: 2012 is copied from 2013, although 2014 was given.
    CNewAccountSetDlg earlier(CNewAccountSetDlg::NewSetOrYear, QStringLiteral("00012014"));
    earlier.m_dsnInfo = settingsFor(QString());
    earlier.InitDialog();
    ASSERT_EQ(pressOk(earlier, QStringLiteral("0001"), QStringLiteral("2012")), int(QDialog::Accepted));
    EXPECT_EQ(scalar(QStringLiteral("wxp00012012"), QStringLiteral("Select NA||'/'||PY From SYSTAB")),
              QStringLiteral("甲13/2012")) << "the earliest year after it";
    // The shift works backwards too: 2013 starts on 20121226, so 2012 starts on 20111226.
    EXPECT_EQ(scalar(QStringLiteral("wxp00012012"), QStringLiteral("Select CsVal From SysCsTab Where Cs=4 And CsN=1")),
              QStringLiteral("20111226"));
}

// A key of four digits renames every year of a set, one of eight digits a single year.
TEST_F(AccountSetsDb, RenamingASetRenamesItsYears)
{
    yearDatabase(QStringLiteral("wxp00012013"), QStringLiteral("甲"));
    yearDatabase(QStringLiteral("wxp00012014"), QStringLiteral("甲"));
    yearDatabase(QStringLiteral("wxp00022014"), QStringLiteral("乙"));
    CNewAccountSetDlg rename(CNewAccountSetDlg::RenameSet, QStringLiteral("0001"));
    rename.m_dsnInfo = settingsFor(QString());
    rename.InitDialog();
    // The year cannot be edited when renaming, so the presses below pass a null year.
    EXPECT_FALSE(FindControlAs<QLineEdit>(&rename, 1075)->isEnabled());
    // Set 0002 holds only 2014, yet its number is refused for the whole of set 0001.
    EXPECT_NE(pressOk(rename, QStringLiteral("0002"), QString()), int(QDialog::Accepted));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("该账套已存在！")});
    ASSERT_EQ(pressOk(rename, QStringLiteral("3"), QString()), int(QDialog::Accepted));
    // After the rename the settings name master rather than one of the renamed databases.
    EXPECT_EQ(rename.m_dsnInfo.m_strDatabase, QStringLiteral("master"));
    // Both years of the set moved to 0003, and set 0002 is untouched.
    for (const char *name : {"wxp00032013", "wxp00032014", "wxp00022014"})
        EXPECT_TRUE(exists(QLatin1String(name))) << name;
    EXPECT_FALSE(exists(QStringLiteral("wxp00012013")));
    EXPECT_FALSE(exists(QStringLiteral("wxp00012014")));
    // The contents went along with the new name.
    EXPECT_EQ(scalar(QStringLiteral("wxp00032014"), QStringLiteral("Select NA From SYSTAB")), QStringLiteral("甲"));

    CNewAccountSetDlg oneYear(CNewAccountSetDlg::RenameSet, QStringLiteral("00032014"));
    oneYear.m_dsnInfo = settingsFor(QString());
    oneYear.InitDialog();
    EXPECT_EQ(FindControlAs<QLineEdit>(&oneYear, 1075)->text(), QStringLiteral("2014"));
    EXPECT_EQ(pressOk(oneYear, QStringLiteral("0003"), QString()), int(QDialog::Accepted)) << "unchanged: nothing to do";
    // Only 2014 moves to set 0004; 2013 stays behind, so the set is split in two.
    ASSERT_EQ(pressOk(oneYear, QStringLiteral("4"), QString()), int(QDialog::Accepted));
    EXPECT_TRUE(exists(QStringLiteral("wxp00042014")));
    EXPECT_TRUE(exists(QStringLiteral("wxp00032013")));

    // Cleared because the renames above left messages, and the next check compares the full list.
    messages.clear();
    CNewAccountSetDlg none(CNewAccountSetDlg::RenameSet, QStringLiteral("0009"));
    none.m_dsnInfo = settingsFor(QString());
    none.InitDialog();
    // The target 0008 is free, so the refusal is due to set 0009 having no database to rename.
    EXPECT_NE(pressOk(none, QStringLiteral("0008"), QString()), int(QDialog::Accepted));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("该账套无数据库文件！")});
}

// The check for a usable data source belongs to the start of the dialog, so this test runs DoModal
// instead of preparing the dialog and pressing OK.
TEST_F(AccountSetsDb, NoDataSourceEndsTheDialogAtOnce)
{
    CNewAccountSetDlg dialog(CNewAccountSetDlg::NewSetOrYear, QString());
    dialog.m_dsnInfo = settingsFor(QString());
    dialog.m_dsnInfo.m_strDsn = QStringLiteral("NOSUCH");
    // Nothing here presses a button, so the call returns only because the dialog ends itself.
    EXPECT_EQ(dialog.DoModal(), int(QDialog::Rejected));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("未选择正确的数据库连接！")});
}

// Follows the OK button through the edits, then checks that the database and the open account both
// hold the new texts.
TEST_F(AccountSetsDb, TheYearFileTextsChangeTogetherWithSystab)
{
    const QString name = QStringLiteral("wxp00012024");
    ASSERT_TRUE(YearDatabaseFixture::create(source, name));
    // Declared before the account that is given its address, so it outlives the account.
    CDsnInfo settings = settingsFor(QString());
    CAccountDb account;
    ASSERT_TRUE(account.Open(&settings, name, QStringLiteral("101"), true));
    CYearFileInfoDlg dialog(&account);
    dialog.InitDialog();
    auto *ok = FindControlAs<QPushButton>(&dialog, 1);
    auto *unitName = FindControlAs<QLineEdit>(&dialog, 1105);
    auto *supervisor = FindControlAs<QLineEdit>(&dialog, 1150);
    EXPECT_EQ(FindControlAs<QLabel>(&dialog, 1148)->text(), QStringLiteral("2024"));
    EXPECT_EQ(FindControlAs<QLabel>(&dialog, 1147)->text(), name);
    EXPECT_EQ(unitName->text(), QStringLiteral("测试单位"));
    // OK needs two things, a text that was changed and a supervisor that is not empty; the steps
    // below switch them one at a time.
    EXPECT_FALSE(ok->isEnabled()) << "nothing changed";
    unitName->setText(QStringLiteral("新单位甲"));
    EXPECT_TRUE(ok->isEnabled());
    supervisor->clear();
    EXPECT_FALSE(ok->isEnabled()) << "the supervisor is needed";
    supervisor->setText(QStringLiteral("新主管"));
    FindControlAs<QLineEdit>(&dialog, 1151)->setText(QStringLiteral("ID9"));
    ASSERT_EQ(PressOk(dialog), int(QDialog::Accepted));
    // T1 was not edited and must come through the update as it was.
    EXPECT_EQ(scalar(name, QStringLiteral("Select NA||'/'||KJ||'/'||AN||'/'||T1 From SYSTAB")),
              QStringLiteral("新单位甲/新主管/ID9/法人"));
    // The account object is not opened again: its own copies of the texts must have changed along
    // with the row in SYSTAB.
    EXPECT_EQ(account.GetUnitName(), QStringLiteral("新单位甲"));
    EXPECT_EQ(account.GetSupervisor(), QStringLiteral("新主管"));
    EXPECT_EQ(account.GetIdentCode(), QStringLiteral("ID9"));
    EXPECT_EQ(account.GetSystabT13(), QStringLiteral("T13"));
    // The whole change runs without a question or an error.
    EXPECT_EQ(messages.count(), 0);
}

} // namespace
