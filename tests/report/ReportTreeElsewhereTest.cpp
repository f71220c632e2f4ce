// The report tree of a workstation while another workstation, or SQL
// maintenance, changes the directory: the tree lists it again when its
// window is activated, and a command on an entry that changed since the
// tree listed it writes nothing, says so and lists the tree again.
#include "StoredChildTable.h"
#include "GridImage.h"
#include "ReportDeskFixture.h"
#include "WindowTextFit.h"

#include "db/SqlHelpers.h"
#include "report/model/BbTreePaste.h"
#include "report/model/CBbDirItem.h"
#include "report/model/CTqbbDataStore.h"
#include "report/module/CBbSaveDlg.h"
#include "res/CommandIds.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QTimer>
#include <QTreeWidgetItem>

#include <algorithm>
#include <functional>

namespace {

// Lets another workstation act while the operator reads a question.
class WhileAsked final : public MessageBoxService
{
public:
    explicit WhileAsked(std::function<void()> meanwhile)
        : m_previous(MessageBoxService::current()), m_meanwhile(std::move(meanwhile))
    {
        install(this);
    }
    ~WhileAsked() override { install(m_previous); }
    int show(const MessageRequest &request) override
    {
        if (request.buttons != MsgButtons::Ok && m_meanwhile)
            std::exchange(m_meanwhile, nullptr)();
        return m_previous->show(request);
    }

private:
    MessageBoxService *m_previous;
    std::function<void()> m_meanwhile;
};

// Reports 3 "年报" and 5 "月报", the latter with child tables 1 "一月" and 2
// "二月", and 2\1 "上旬" below 2. The operator's tree lists them, in the
// active main window; the other workstation has a connection of its own.
class ReportTreeElsewhereDb : public ReportDeskFixture
{
protected:
    void SetUp() override
    {
        ReportDeskFixture::SetUp();
        ASSERT_TRUE(other.Open(source.source(), kYear));
        const CTqbbDataStore store(GetAppDatabase());
        CTqbbData image = GridImage(2, 2);
        for (const auto &[number, name] : {std::pair{3, "年报"}, std::pair{5, "月报"}}) {
            image.sNa = QString::fromUtf8(name);
            ASSERT_TRUE(store.SaveToDb(image, number, QString(), false));
        }
        for (const auto &[subNo, title] : {std::pair{"1", "一月"}, std::pair{"2", "二月"}, std::pair{"2\\1", "上旬"}}) {
            image.m_strTitle = QString::fromUtf8(title);
            ASSERT_TRUE(StoreChildTable(store, image, 5, QString::fromUtf8(subNo)));
        }
        tree = ReportTree();
        ASSERT_TRUE(tree);
        tree->FillTree();
        Reactivate();
        messages.clear();
    }

public:
    using ReportDeskFixture::Press;

    // The operator comes back to the main window from another one.
    void Reactivate()
    {
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(frame);
        QCoreApplication::processEvents();
    }

    void Select(const QStringList &path)
    {
        ASSERT_TRUE(tree->SelectPath(path));
        tree->setFocus();
    }

    // The items below `item`, depth first, indented by two blanks a level.
    static void Outline(const QTreeWidgetItem *item, int depth, QStringList &lines)
    {
        lines.append(QString(depth * 2, u' ') + item->text(0));
        for (int i = 0; i < item->childCount(); ++i)
            Outline(item->child(i), depth + 1, lines);
    }
    QStringList Lines() const
    {
        QStringList lines;
        Outline(tree->topLevelItem(0), 0, lines);
        return lines;
    }
    QString Selected() const { return tree->currentItem() ? tree->currentItem()->text(0) : QString(); }

    // The directory as stored, "number\sub-number name" in order.
    QStringList Stored()
    {
        CBbDirItemArray rows;
        EXPECT_TRUE(CBbDirItem::LoadList(QStringLiteral("Order by nNo,sSubNo"), rows, &other));
        QStringList entries;
        for (const CBbDirItem &row : std::as_const(rows))
            entries.append(QStringLiteral("%1\\%2 %3").arg(row.nNo).arg(row.sSubNo, row.sNa));
        return entries;
    }

    // Chooses the command in the tree's right-button menu.
    void ChooseInMenu(int command)
    {
        QTimer::singleShot(0, [command] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu);
            for (QAction *action : menu->actions()) {
                if (action->data().toInt() == command && action->isEnabled())
                    menu->setActiveAction(action);
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
        tree->ShowContextMenu(tree->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::processEvents();
    }

    // Changes of the other workstation: through the program's own
    // operations, or as SQL maintenance writes.
    void Renumber(int from, int to, const QString &name)
    {
        ASSERT_TRUE(CBbDirItem(to, QString(), name, QString()).Modify(CBbDirItem(from, QString(), QString(), QString()),
                                                                    &other));
    }
    void RenumberChild(const QString &from, const QString &to)
    {
        CBbDirItem entry;
        ASSERT_TRUE(entry.ReadEntry(5, from, &other));
        CBbDirItem moved = entry;
        moved.sSubNo = to;
        ASSERT_TRUE(moved.Modify(entry, &other));
    }
    void Maintain(const QString &sql) { ASSERT_TRUE(ExecSql(&other, sql)); }

    CDatabase other;
    CTqbbTree *tree = nullptr;
};

TEST_F(ReportTreeElsewhereDb, ActivatingTheWindowListsWhatChangedElsewhereAndOnlyThen)
{
    Select({QStringLiteral("5"), QStringLiteral("2")});
    tree->currentItem()->setExpanded(true);
    const QStringList listed = Lines();
    const QTreeWidgetItem *item = tree->currentItem();
    Reactivate();
    EXPECT_EQ(tree->currentItem(), item) << "nothing changed: the items stay";

    Renumber(3, 4, QStringLiteral("年度报表"));
    Maintain(QStringLiteral("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(5,'3','三月','')"));
    EXPECT_EQ(Lines(), listed) << "not before the window is activated";
    Reactivate();
    EXPECT_EQ(Lines(), QStringList({"我的报表", "  (4)年度报表", "  (5)月报", "    (1)一月", "    (2)二月", "      (1)上旬",
                                    "    (3)三月"}));
    EXPECT_EQ(Selected(), QStringLiteral("(2)二月"));
    EXPECT_TRUE(tree->currentItem()->isExpanded()) << "what was expanded stays so";
    SaveWindowPng(frame, QStringLiteral("report-tree-listed-again-on-activation"));

    // A directory that cannot be read leaves the tree as it is, and a
    // window's activation tells nothing.
    Maintain(QStringLiteral("Alter Table bbInfo7 Rename To bbInfo7x"));
    Reactivate();
    Maintain(QStringLiteral("Alter Table bbInfo7x Rename To bbInfo7"));
    EXPECT_EQ(Lines().size(), 7);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
}

// A command of the operator after, or while, the other workstation changed
// the directory, the operator's window active all along.
struct ElsewhereCase
{
    const char *name;
    QStringList path;
    // Before the command, or while its question or its dialog is up.
    std::function<void(ReportTreeElsewhereDb &)> before;
    std::function<void(ReportTreeElsewhereDb &)> meanwhile;
    std::function<void(ReportTreeElsewhereDb &)> command;
    // The command's last message.
    QString message;
    // A stored entry, "number\sub-number name", and whether it is there
    // after the command.
    const char *stored;
    bool present;
    // An item of the tree after the command.
    const char *listed;
};

void PrintTo(const ElsewhereCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReportTreeCommandElsewhereDb : public ReportTreeElsewhereDb, public testing::WithParamInterface<ElsewhereCase>
{
protected:
    void Meanwhile()
    {
        if (GetParam().meanwhile && !m_bMeanwhileDone) {
            m_bMeanwhileDone = true;
            GetParam().meanwhile(*this);
        }
    }

private:
    bool m_bMeanwhileDone = false;
};

QString Refusal(const char *shown, const char *action)
{
    return QStringLiteral("报表树中的“%1”在列出以后已被改动，没有%2。\n报表树已重新列出，请看清后再操作。")
        .arg(QString::fromUtf8(shown), QString::fromUtf8(action));
}

void PressDelete(ReportTreeElsewhereDb &t)
{
    ASSERT_TRUE(t.Press(Qt::Key_Delete));
}

void PressCtrl(ReportTreeElsewhereDb &t, Qt::Key key)
{
    ASSERT_TRUE(t.Press(key, Qt::ControlModifier));
}

const ElsewhereCase kCases[] = {
    {"ReportRenamedThenDeleted", {"3"},
     [](ReportTreeElsewhereDb &t) { t.Maintain(QStringLiteral("Update bbInfo7 Set sNa='旧年报' Where nNo=3")); },
     nullptr, PressDelete, Refusal("(3)年报", "删除"), "3\\ 旧年报", true, "(3)旧年报"},
    {"ChildTableAddedBelowThenDeleted", {"5", "2"},
     [](ReportTreeElsewhereDb &t) {
         t.Maintain(QStringLiteral("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(5,'2\\2','下旬','')"));
     },
     nullptr, PressDelete, Refusal("(5)月报\\(2)二月", "删除"), "5\\2\\2 下旬", true, "(2)下旬"},
    {"ChildTableRenamedWhileAsked", {"5", "2"}, nullptr,
     [](ReportTreeElsewhereDb &t) {
         t.Maintain(QStringLiteral("Update bbInfo7 Set sNa='二月份' Where nNo=5 And sSubNo='2'"));
     },
     PressDelete, Refusal("(5)月报\\(2)二月", "删除"), "5\\2 二月份", true, "(2)二月份"},
    {"ReportReplacedThenModified", {"5"},
     [](ReportTreeElsewhereDb &t) {
         ASSERT_TRUE(CBbDirItem::Delete(5, QString(), &t.other));
         CTqbbData image = GridImage(2, 2);
         image.sNa = QStringLiteral("季报");
         ASSERT_TRUE(CTqbbDataStore(&t.other).SaveToDb(image, 5, QString(), false));
     },
     nullptr, [](ReportTreeElsewhereDb &t) { PressCtrl(t, Qt::Key_M); }, Refusal("(5)月报", "修改"), "5\\ 季报", true,
     "(5)季报"},
    {"ReportRenumberedWhileItsDialogIsUp", {"3"}, nullptr,
     [](ReportTreeElsewhereDb &t) { t.Renumber(3, 6, QStringLiteral("年报")); },
     [](ReportTreeElsewhereDb &t) { PressCtrl(t, Qt::Key_M); }, Refusal("(3)年报", "修改"), "6\\ 年报", true,
     "(6)年报"},
    {"ChildTableRenumberedThenMonthTablesMade", {"5", "1"},
     [](ReportTreeElsewhereDb &t) { t.RenumberChild(QStringLiteral("1"), QStringLiteral("4")); }, nullptr,
     [](ReportTreeElsewhereDb &t) { t.ChooseInMenu(Cmd::MakeMonthTables); }, Refusal("(5)月报\\(1)一月", "产生子表"),
     "5\\4\\1 月", false, "(4)一月"},
    {"ChildTableAddedThenAStructurePastedOver", {"3"},
     [](ReportTreeElsewhereDb &t) {
         t.Maintain(QStringLiteral("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(3,'1','上半年','')"));
         ASSERT_TRUE(BbTreePaste::Copy({QStringLiteral("5")}, GetAppDatabase(), nullptr));
     },
     nullptr, [](ReportTreeElsewhereDb &t) { t.ChooseInMenu(Cmd::PasteStructure); }, Refusal("(3)年报", "粘贴"),
     "3\\2 二月", false, "(1)上半年"},
    {"ChildTableAddedThenANewOne", {"5"},
     [](ReportTreeElsewhereDb &t) {
         t.Maintain(QStringLiteral("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(5,'3','三月','')"));
     },
     nullptr, [](ReportTreeElsewhereDb &t) { PressCtrl(t, Qt::Key_N); }, Refusal("(5)月报", "新增子表"), "5\\3 三月",
     true, "(3)三月"},
    {"AnotherReportRenamedThenDeleted", {"3"},
     [](ReportTreeElsewhereDb &t) { t.Maintain(QStringLiteral("Update bbInfo7 Set sNa='旬报' Where nNo=5")); },
     nullptr, PressDelete, QStringLiteral("真的要删除此表吗？"), "3\\ 年报", false, "(5)旬报"},
};

TEST_P(ReportTreeCommandElsewhereDb, WritesNothingOnAnEntryChangedSinceTheTreeListedIt)
{
    const ElsewhereCase &c = GetParam();
    Select(c.path);
    if (c.before)
        c.before(*this);
    WhileAsked asked([this] { Meanwhile(); });
    // Ctrl+M's dialog: a new name typed, OK pressed.
    runner.Answer<CBbSaveDlg>([this](CBbSaveDlg &dialog) {
        Meanwhile();
        FindControlAs<QLineEdit>(&dialog, CBbSaveDlg::IdName)->setText(QStringLiteral("改名"));
        dialog.OnOK();
        return dialog.result();
    });
    c.command(*this);
    ASSERT_FALSE(messages.texts().isEmpty());
    EXPECT_EQ(messages.texts().last(), c.message);
    EXPECT_EQ(Stored().contains(QString::fromUtf8(c.stored)), c.present) << Stored().join(u'|').toStdString();
    EXPECT_FALSE(Stored().join(u'|').contains(QStringLiteral("改名")));
    EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty()) << "no window opened";
    QStringList listed;
    for (const QString &line : Lines())
        listed.append(line.trimmed());
    EXPECT_TRUE(listed.contains(QString::fromUtf8(c.listed))) << listed.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Commands, ReportTreeCommandElsewhereDb, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ElsewhereCase> &info) { return info.param.name; });

} // namespace
