// The report tree: the directory shown level by level in numeric order,
// the remembered path selected again after a fill, which commands the
// operator finds enabled, and where the selection goes after a delete.
#include "MessageRecorder.h"
#include "ReportYearApp.h"

#include "db/SqlHelpers.h"
#include "report/model/BbTreePath.h"
#include "report/module/CTqbbTree.h"
#include "res/CommandIds.h"

#include <QTreeWidgetItem>

#include <gtest/gtest.h>

namespace {

// The items below `item`, depth first, indented by two blanks a level.
void Outline(const QTreeWidgetItem *item, int depth, QStringList &lines)
{
    // Uses the text of column 0 and puts the item before its children, so the list reads from top
    // to bottom like the fully opened tree.
    lines.append(QString(depth * 2, u' ') + item->text(0));
    for (int i = 0; i < item->childCount(); ++i)
        Outline(item->child(i), depth + 1, lines);
}

// A directory of two reports, where report 5 has three months and one of those months has two
// child tables of its own. The months are inserted as 10, 2, 1, so neither insertion order nor
// text order gives the expected tree.
class CTqbbTreeDb : public testing::Test
{
protected:
    void SetUp() override
    {
        year.Start([](CDatabase &db) {
            // A backslash in the sub number divides the levels: 2\1 is child 1 of child 2. An
            // empty sub number is the report itself.
            for (const char *row : {"3,'','年报'", "5,'','月报'", "5,'10','十月'", "5,'2','二月'", "5,'1','一月'",
                                    "5,'2\\1','上旬'", "5,'2\\2','下旬'"})
                ASSERT_TRUE(ExecSql(&db, QStringLiteral("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(%1,'')")
                                             .arg(QString::fromUtf8(row))));
            for (const char *row : {"3,'年报'", "5,'月报'"})
                ASSERT_TRUE(ExecSql(&db, QStringLiteral("Insert Into bbInfo(nNo,sNa,sWritePsd,nRowNum,nColNum) "
                                                        "Values(%1,'',1,1)")
                                             .arg(QString::fromUtf8(row))));
        });
        // 102 is an ordinary operator. The command test logs in as 101 to get the administrator.
        LogInAs(QStringLiteral("102"));
    }

    // Rights are read once, at login. A test that changes the rights table has to call this again
    // before the tree can see the change.
    void LogInAs(const QString &code)
    {
        ASSERT_TRUE(year.app.m_accountDb.Open(&year.app.m_dsnInfo, kYear, code, false));
        year.app.m_accountDb.LoadRights();
    }

    QStringList Lines() const
    {
        QStringList lines;
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            Outline(tree.topLevelItem(i), 0, lines);
        return lines;
    }

    QString Selected() const { return tree.currentItem() ? tree.currentItem()->text(0) : QString(); }

    // Only notes the path. The selection moves when the tree is next filled or SelectPath is
    // called, so call this before FillTree.
    void Remember(int number, const QString &subNo)
    {
        QStringList path;
        BbTreePath::MakePath(path, number, subNo);
        tree.RememberPath(path);
    }

    ReportYearApp year;
    MessageRecorder messages;
    // Declared after year so that it is destroyed first, while the application and its database
    // still exist.
    CTqbbTree tree;
};

TEST_F(CTqbbTreeDb, ReportsAndChildTablesAppearLevelByLevelInNumericOrder)
{
    tree.FillTree();
    // The root counts as depth 0, so reports are indented by two blanks and months by four. Month
    // 10 comes after 2, which sorting the numbers as text would get wrong.
    EXPECT_EQ(Lines(), QStringList({"我的报表", "  (3)年报", "  (5)月报", "    (1)一月", "    (2)二月", "      (1)上旬",
                                    "      (2)下旬", "    (10)十月"}));
    EXPECT_EQ(tree.GetClipboardFormat().isEmpty(), false);
    EXPECT_EQ(tree.GetTreeIdentity(), kYear);
}

TEST_F(CTqbbTreeDb, TheRememberedPathIsSelectedOrElseTheNextSiblingOrTheLast)
{
    // The result says whether the path itself was found, while something is selected in either
    // case. For 2\7 the siblings are 1 and 2, none is greater than 7, and so the last one is
    // taken.
    const struct
    {
        int number;
        const char *subNo;
        bool exact;
        const char *selected;
        bool found;
    } cases[] = {
        {5, "2\\2", false, "(2)下旬", true},
        {5, "", false, "(5)月报", true},
        {5, "3", false, "(10)十月", false},  // gone: the first greater number
        {5, "11", false, "(10)十月", false}, // gone: the last
        {4, "", false, "(5)月报", false},
        {5, "10", true, "(10)十月", true},
        {5, "2\\7", true, "(2)下旬", false},
    };
    for (const auto &c : cases) {
        Remember(c.number, QString::fromUtf8(c.subNo));
        tree.FillTree();
        EXPECT_EQ(tree.SelectPath(c.exact), c.found) << c.number << " " << c.subNo;
        EXPECT_EQ(Selected(), QString::fromUtf8(c.selected)) << c.number << " " << c.subNo;
    }
    QStringList path;
    // The last case left child table 2\2 of report 5 selected, and a null item stands for that
    // current item. Its path has three parts, 5, 2 and 2, so the root is not counted.
    ASSERT_EQ(tree.GetItemPath(path, nullptr), 3);
    int number = 0;
    QString subNo;
    BbTreePath::ParsePath(path, number, subNo);
    EXPECT_EQ(number, 5);
    EXPECT_EQ(subNo, QStringLiteral("2\\2"));
    // An empty path gives -1 as the number, which callers can tell from a real report.
    BbTreePath::ParsePath({}, number, subNo);
    EXPECT_EQ(number, -1);
}

TEST_F(CTqbbTreeDb, CommandsFollowTheSelectionTheRightsAndTheAdministrator)
{
    tree.FillTree();
    tree.setCurrentItem(nullptr);
    EXPECT_FALSE(tree.CanDoCommand(Cmd::New)) << "nothing selected";
    tree.setCurrentItem(tree.topLevelItem(0));
    EXPECT_TRUE(tree.CanDoCommand(Cmd::New));
    for (int command : {Cmd::Open, Cmd::Modify, Cmd::Delete, Cmd::EditCopy, Cmd::MakeMonthTables})
        EXPECT_FALSE(tree.CanDoCommand(command)) << command << " on the root";
    // The second child of the root is report 5, which sits at index 1 because the children are
    // ordered by number.
    tree.setCurrentItem(tree.topLevelItem(0)->child(1));
    for (int command : {Cmd::Open, Cmd::Modify, Cmd::Delete, Cmd::EditCopy, Cmd::MakeMonthTables})
        EXPECT_TRUE(tree.CanDoCommand(command)) << command << " on a report";
    EXPECT_FALSE(tree.CanDoCommand(Cmd::EditCut));
    EXPECT_FALSE(tree.CanDoCommand(Cmd::MakeUnitTables)) << "no table PM";
    EXPECT_FALSE(tree.CanDoCommand(Cmd::EditReportGroups)) << "no right 0301";
    // The right is added to the table after login, hence the second login before the command is
    // asked about again.
    ASSERT_TRUE(ExecSql(GetAppDatabase(), QStringLiteral("Insert Into PWR Values('102','0301')")));
    LogInAs(QStringLiteral("102"));
    EXPECT_TRUE(tree.CanDoCommand(Cmd::EditReportGroups));
    EXPECT_FALSE(tree.CanDoCommand(Cmd::EditGroupFormats));

    // A report is still selected here, so it is the operator and not the selection that turns
    // these commands off.
    LogInAs(QStringLiteral("101"));
    for (int command : {Cmd::New, Cmd::Open, Cmd::Delete, Cmd::OpenReportFiles, Cmd::EditReportGroups})
        EXPECT_FALSE(tree.CanDoCommand(command)) << command << " for the administrator";
    for (int command : {Cmd::RefreshTree, Cmd::Help, Cmd::Calculator})
        EXPECT_TRUE(tree.CanDoCommand(command)) << command << " for the administrator";
}

TEST_F(CTqbbTreeDb, DeletingASiblingSelectsTheNextOrTheNewLastAndNoTemplateRefusesToOpen)
{
    Remember(5, QStringLiteral("2"));
    tree.FillTree();
    // The answer has to be queued before OnDelete, which asks its question before it returns.
    messages.queueAnswer(IDYES);
    tree.OnDelete();
    EXPECT_EQ(messages.texts(), QStringList{"真的要删除此表吗？"});
    EXPECT_EQ(Selected(), QStringLiteral("(10)十月"));
    // The pattern matches 2, 2\1 and 2\2 and no other sub number of the test data, so zero proves
    // that the children went too.
    EXPECT_EQ(ReadLong(GetAppDatabase(), QStringLiteral("Select Count(*) From bbInfo7 Where sSubNo Like '2%'")), 0)
        << "with its own child tables";
    messages.queueAnswer(IDYES);
    tree.OnDelete();
    // Item 10 was the last sibling, so there is no next one and the selection falls back to the
    // month that is now last.
    EXPECT_EQ(Selected(), QStringLiteral("(1)一月"));
    messages.queueAnswer(IDNO);
    tree.OnDelete();
    EXPECT_EQ(Selected(), QStringLiteral("(1)一月")) << "No keeps it";

    messages.clear();
    // Nothing here registers a module that handles reports, so opening must end in this one
    // message.
    tree.OnOpen();
    EXPECT_EQ(messages.texts(), QStringList{"没有安装报表处理模块！"});
}

TEST_F(CTqbbTreeDb, GeneratedChildTablesAndAPastedCopyShowInTheTree)
{
    Remember(3, QString());
    tree.FillTree();
    // No SelectPath is needed, as FillTree itself selects the remembered path.
    ASSERT_EQ(Selected(), QStringLiteral("(3)年报"));
    tree.executeCommand(Cmd::MakeQuarterTables);
    EXPECT_EQ(tree.currentItem()->childCount(), 4);
    EXPECT_EQ(tree.currentItem()->child(3)->text(0), QStringLiteral("(4)季"));

    tree.OnCopy();
    tree.OnPaste();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'\n').toStdString();
    // The numbers in use are 3 and 5. The copy gets 6, not the gap at 4.
    EXPECT_EQ(Selected(), QStringLiteral("(6)复件_年报")) << "a free number after the largest";
}

} // namespace
