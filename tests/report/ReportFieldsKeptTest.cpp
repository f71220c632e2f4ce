// Every field of a report is data as its cells are: the save dialog
// stores the names and reporting numbers it shows, and a report window
// writes a field only where it changed it, keeping what the report tree,
// SQL maintenance or a client outside the program changed meanwhile.
#include "GridImage.h"
#include "OutsideClient.h"
#include "MonthReportFixture.h"

#include "db/CDatabase.h"
#include "db/SqlHelpers.h"
#include "report/model/CBbDirItem.h"
#include "report/model/CTqbbDataStore.h"
#include "report/module/CBbSaveDlg.h"
#include "report/module/CTqbbTree.h"
#include "report/view/CRowColumnOpDlg.h"
#include "res/CommandIds.h"
#include "shell/admin/CSqlBatch.h"
#include "shell/frame/CTqTemplateBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

class ReportFieldsKeptDb : public MonthReportFixture
{
protected:
    // The directory row, "name/reporting number"; "" when there is none.
    static QString Entry(int number, const QString &subNo = QString())
    {
        CBbDirItem entry;
        return entry.ReadEntryRow(number, subNo, GetAppDatabase()) == true ? entry.sNa + u'/' + entry.srptNo : QString();
    }
    static QString Signature(int number)
    {
        return ReadString(GetAppDatabase(), QStringLiteral("Select sCopyRight From bbInfo Where nNo=?"), {number})
            .value_or(QStringLiteral("?"));
    }
    // 文件 → 另存为 in the window of `doc`, its dialog given these fields.
    void SaveAs(const CTqbbDoc *doc, const QList<std::pair<int, QString>> &fields, QStringList *shown = nullptr)
    {
        runner.Answer<CBbSaveDlg>([&](CBbSaveDlg &dialog) {
            for (int id : {CBbSaveDlg::IdName, CBbSaveDlg::IdReportingNo, CBbSaveDlg::IdChildName,
                           CBbSaveDlg::IdChildReportingNo}) {
                if (shown)
                    shown->append(FindControlAs<QLineEdit>(&dialog, id)->text());
            }
            for (const auto &[id, text] : fields)
                FindControlAs<QLineEdit>(&dialog, id)->setText(text);
            FindControlAs<QAbstractButton>(&dialog, DlgId::Ok)->click();
            return dialog.result();
        });
        Activate(doc);
        ASSERT_TRUE(Choose(Cmd::FileSaveAs));
    }
    // 修改 in the tree's right-button menu on the entry, its dialog given
    // the fields.
    void ModifyInTree(const QStringList &path, const QList<std::pair<int, QString>> &fields)
    {
        CTqbbTree *tree = ReportTree();
        ASSERT_TRUE(tree);
        tree->FillTree();
        ASSERT_TRUE(tree->SelectPath(path));
        runner.Answer<CBbSaveDlg>([&](CBbSaveDlg &dialog) {
            for (const auto &[id, text] : fields)
                FindControlAs<QLineEdit>(&dialog, id)->setText(text);
            FindControlAs<QAbstractButton>(&dialog, DlgId::Ok)->click();
            return dialog.result();
        });
        bool chosen = false;
        QTimer::singleShot(0, [&chosen] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction *action : menu->actions()) {
                if (action->data().toInt() == Cmd::Modify && action->isEnabled()) {
                    menu->setActiveAction(action);
                    chosen = true;
                }
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
        tree->ShowContextMenu(tree->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::processEvents();
        ASSERT_TRUE(chosen);
    }
    // SQL maintenance on another workstation, kept.
    void Maintain(const QString &sql)
    {
        CDatabase theirs;
        ASSERT_TRUE(theirs.Open(source.source(), kYear));
        CSqlBatch batch(&theirs);
        int count = 0;
        ASSERT_TRUE(batch.Begin() && batch.Run(sql, count) && batch.Commit());
    }
};

// 另存为 of a report and of a child table, and the first save of a new
// report: the dialog shows the window's name and reporting numbers, and
// what it shows when OK is pressed is stored.
TEST_F(ReportFieldsKeptDb, TheSaveDialogStoresTheNamesAndReportingNumbersItShows)
{
    ASSERT_TRUE(CTqbbDataStore(GetAppDatabase()).WriteEntry(5, QString(), QStringLiteral("月报"), QStringLiteral("P5")));
    CTqbbDoc *report = Open(5);
    ASSERT_TRUE(report);
    QStringList shown;
    SaveAs(report,
           {{CBbSaveDlg::IdNumber, QStringLiteral("2")},
            {CBbSaveDlg::IdName, QStringLiteral("月报乙")},
            {CBbSaveDlg::IdReportingNo, QStringLiteral("02")}},
           &shown);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(shown, QStringList({QStringLiteral("月报"), QStringLiteral("P5"), QString(), QString()}));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(Entry(2), QStringLiteral("月报乙/02"));
    EXPECT_EQ(Entry(5), QStringLiteral("月报/P5")) << "the report saved from stays as it was";
    EXPECT_EQ(report->title(), QStringLiteral("(2)月报乙"));
    // The window's next save keeps it.
    Type(report, CTqbbDoc::EditParentText, 8, QStringLiteral("乙"));
    Activate(report);
    ASSERT_TRUE(Press(Qt::Key_S, Qt::ControlModifier));
    EXPECT_EQ(Entry(2), QStringLiteral("月报乙/02"));

    CTqbbDoc *child = Open(5, QStringLiteral("1"));
    ASSERT_TRUE(child);
    shown.clear();
    SaveAs(child,
           {{CBbSaveDlg::IdNumber, QStringLiteral("7")},
            {CBbSaveDlg::IdName, QStringLiteral("季报")},
            {CBbSaveDlg::IdReportingNo, QStringLiteral("07")},
            {CBbSaveDlg::IdSubNo, QStringLiteral("1")},
            {CBbSaveDlg::IdChildName, QStringLiteral("一季")},
            {CBbSaveDlg::IdChildReportingNo, QStringLiteral("071")}},
           &shown);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(shown, QStringList({QStringLiteral("月报"), QString(), QStringLiteral("一月"), QString()}));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(Entry(7), QStringLiteral("季报/07"));
    EXPECT_EQ(Entry(7, QStringLiteral("1")), QStringLiteral("一季/071"));
    EXPECT_EQ(Stored(CTqbbDoc::EditChildText, 4, QStringLiteral("1"), 7), QStringLiteral("7"));
    SaveWindowPng(frame, QStringLiteral("ReportFields-saved-as"));
}

// While this program's windows hold report 5 and its child table 1, the
// tree changes their reporting numbers and the child table's name, and SQL
// maintenance and a client outside the program change the signature and
// the name: each window's save of one typed cell keeps every one of them.
TEST_F(ReportFieldsKeptDb, ASaveOfATypedCellKeepsTheFieldsChangedElsewhere)
{
    CTqbbDoc *report = Open(5);
    CTqbbDoc *child = Open(5, QStringLiteral("1"));
    ASSERT_TRUE(report && child);
    Type(report, CTqbbDoc::EditParentText, 8, QStringLiteral("我的C3"));
    Type(child, CTqbbDoc::EditChildText, 5, QStringLiteral("8"));

    ModifyInTree({QStringLiteral("5")}, {{CBbSaveDlg::IdReportingNo, QStringLiteral("P5")}});
    ModifyInTree({QStringLiteral("5"), QStringLiteral("1")},
                 {{CBbSaveDlg::IdChildName, QStringLiteral("一月改")}, {CBbSaveDlg::IdChildReportingNo, QStringLiteral("51")}});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Entry(5), QStringLiteral("月报/P5"));
    ASSERT_EQ(Entry(5, QStringLiteral("1")), QStringLiteral("一月改/51"));
    Maintain(QStringLiteral("Update bbInfo Set sCopyRight='新签' Where nNo=5"));
    ASSERT_FALSE(HasFatalFailure());
    messages.clear();

    Activate(report);
    ASSERT_TRUE(Press(Qt::Key_S, Qt::ControlModifier));
    Activate(child);
    ASSERT_TRUE(Press(Qt::Key_S, Qt::ControlModifier));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    EXPECT_FALSE(report->IsModified());
    EXPECT_FALSE(child->IsModified());
    EXPECT_EQ(Stored(0, 8), QStringLiteral("我的C3"));
    EXPECT_EQ(Stored(CTqbbDoc::EditChildText, 5, QStringLiteral("1")), QStringLiteral("8"));
    EXPECT_EQ(Entry(5), QStringLiteral("月报/P5"));
    EXPECT_EQ(Entry(5, QStringLiteral("1")), QStringLiteral("一月改/51"));
    EXPECT_EQ(Signature(5), QStringLiteral("新签"));
    EXPECT_EQ(report->Image().srptNo, QStringLiteral("P5")) << "the window shows the report as stored";
    EXPECT_EQ(child->Image().m_strTitle, QStringLiteral("一月改"));

    // A client outside the program: no stamp, no mark moved.
    {
        OutsideClient outside(source, kYear);
        ASSERT_TRUE(outside.Exec(QStringLiteral("Update bbInfo Set sCopyRight='外签' Where nNo=5;"
                                                "Update bbInfo7 Set srptNo='Q5' Where nNo=5 And sSubNo=''")));
    }
    Type(report, CTqbbDoc::EditParentText, 7, QStringLiteral("我的B3"));
    Activate(report);
    ASSERT_TRUE(Press(Qt::Key_S, Qt::ControlModifier));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(Stored(0, 7), QStringLiteral("我的B3"));
    EXPECT_EQ(Signature(5), QStringLiteral("外签"));
    EXPECT_EQ(Entry(5), QStringLiteral("月报/Q5"));
}

// A client outside the program changes the signature, a reporting number
// and a cell, and SQL maintenance (its mark moved) another cell, while this
// window inserts a row: its save writes the report's groups anew, and each
// meets what the window read, so nothing changed elsewhere is lost; the
// changed cells follow the row inserted.
TEST_F(ReportFieldsKeptDb, ASaveAfterAnInsertedRowKeepsWhatWasChangedElsewhere)
{
    CTqbbDoc *report = Open(5);
    ASSERT_TRUE(report);
    {
        OutsideClient outside(source, kYear);
        ASSERT_TRUE(outside.Exec(QStringLiteral("Update bbInfo Set sCopyRight='外签' Where nNo=5;"
                                                "Update bbInfo7 Set srptNo='Q5' Where nNo=5 And sSubNo='';"
                                                "Update bbInfo5 Set sValue='外改' Where nNo=5 And sValue='标题'")));
    }
    Maintain(QStringLiteral("Insert Into bbInfo5(nNo,sFlg,nx,ny,sValue) Values(5,'0',3,3,'修C3')"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(InsertRows(report, 1));
    ASSERT_EQ(report->Image().nRowNum, 4);
    Type(report, CTqbbDoc::EditParentText, 0, QStringLiteral("新行"));
    ASSERT_TRUE(Press(Qt::Key_S, Qt::ControlModifier));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    EXPECT_FALSE(report->IsModified());
    EXPECT_EQ(Signature(5), QStringLiteral("外签"));
    EXPECT_EQ(Entry(5), QStringLiteral("月报/Q5"));
    EXPECT_EQ(Stored(0, 0), QStringLiteral("新行"));
    EXPECT_EQ(Stored(0, 3), QStringLiteral("外改")) << "A1 changed outside, one row down";
    EXPECT_EQ(Stored(0, 11), QStringLiteral("修C3")) << "C3 repaired, one row down";
    EXPECT_EQ(Stored(CTqbbDoc::EditChildText, 7, QStringLiteral("1")), QStringLiteral("7"))
        << "the child table followed";
    EXPECT_EQ(CTqbbDoc::GetPartVisibleText(report->Image().m_cellTexts.value(3), 0), QStringLiteral("外改"));
}

// Report 9 of 6 x 6 cells: a window that types 35 of them has its save
// write the cell texts whole. A client outside the program changed the
// 36th, A1, meanwhile, and the signature: the whole write meets the cells
// as the window read them, finds A1 otherwise, and takes it in.
TEST_F(ReportFieldsKeptDb, AWholeWriteMeetsWhatWasRead)
{
    CTqbbData image = GridImage(6, 6);
    image.sNa = QStringLiteral("大表");
    ASSERT_TRUE(CTqbbDataStore(GetAppDatabase()).SaveToDb(image, 9, QString(), false));
    CTqbbDoc *report = Open(9);
    ASSERT_TRUE(report);
    {
        OutsideClient outside(source, kYear);
        ASSERT_TRUE(outside.Exec(QStringLiteral("Update bbInfo Set sCopyRight='外签' Where nNo=9;"
                                                "Insert Into bbInfo5(nNo,sFlg,nx,ny,sValue) Values(9,'0',1,1,'外改')")));
    }
    report->SetEditState(CTqbbDoc::EditParentText);
    for (int cell = 1; cell < 36; ++cell)
        ASSERT_TRUE(report->SetCellText(cell % 6, cell / 6, QStringLiteral("格%1").arg(cell)));
    Activate(report);
    ASSERT_TRUE(Press(Qt::Key_S, Qt::ControlModifier));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    EXPECT_FALSE(report->IsModified());
    EXPECT_EQ(Stored(0, 0, QString(), 9), QStringLiteral("外改"));
    EXPECT_EQ(Stored(0, 35, QString(), 9), QStringLiteral("格35"));
    EXPECT_EQ(Signature(9), QStringLiteral("外签"));
}

// SQL maintenance repairs the heading A1 with a batch whose rows a count
// of the changes it reports may miss (a statement returning its rows; on
// PostgreSQL a data-modifying With, a block, a function), while a window
// holds the report: the window inserts a row, and its save keeps the
// repair, one row down.
class RepairsKeptDb : public ReportFieldsKeptDb, public testing::WithParamInterface<std::pair<const char *, const char *>>
{
};

TEST_P(RepairsKeptDb, ARepairOfSqlMaintenanceStaysThroughAnInsertedRow)
{
    const QString batch = QString::fromUtf8(GetParam().second);
    if (batch.startsWith(QStringLiteral("pg:")) && !TestDataSource::usesPostgres())
        GTEST_SKIP() << "PostgreSQL's own statement";
    CTqbbDoc *report = Open(5);
    ASSERT_TRUE(report);
    Maintain(QString(batch).remove(QStringLiteral("pg:")));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(InsertRows(report, 1));
    ASSERT_TRUE(Press(Qt::Key_S, Qt::ControlModifier));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    EXPECT_FALSE(report->IsModified());
    EXPECT_EQ(Stored(0, 3), QStringLiteral("修"));
    EXPECT_EQ(Stored(0, 0), QString());
}

INSTANTIATE_TEST_SUITE_P(
    , RepairsKeptDb,
    testing::Values(
        std::pair{"Returning", "Update bbInfo5 Set sValue='修' Where nNo=5 And sValue='标题' Returning nNo"},
        std::pair{"With", "pg:With u As (Update bbInfo5 Set sValue='修' Where nNo=5 And sValue='标题' Returning nNo) "
                          "Select count(*) From u"},
        std::pair{"Do", "pg:Do $$ Begin Update bbInfo5 Set sValue='修' Where nNo=5 And sValue='标题'; End $$"},
        std::pair{"Function", "pg:Create Function pg_temp.fix() Returns int Language sql As "
                              "$$ Update bbInfo5 Set sValue='修' Where nNo=5 And sValue='标题' Returning 1 $$; "
                              "Select pg_temp.fix()"}),
    [](const testing::TestParamInfo<std::pair<const char *, const char *>> &info) {
        return std::string(info.param.first);
    });

// The same field changed here and elsewhere is asked about like a cell,
// with both values.
TEST_F(ReportFieldsKeptDb, AFieldChangedOnBothSidesIsAskedWithBothValues)
{
    CTqbbDoc *child = Open(5, QStringLiteral("1"));
    ASSERT_TRUE(child);
    child->NameNewChild(QStringLiteral("一月甲"), QString());
    ModifyInTree({QStringLiteral("5"), QStringLiteral("1")}, {{CBbSaveDlg::IdChildName, QStringLiteral("一月乙")}});
    ASSERT_FALSE(HasFatalFailure());
    messages.clear();
    messages.queueAnswer(IDCANCEL);
    Activate(child);
    ASSERT_TRUE(Press(Qt::Key_S, Qt::ControlModifier));
    EXPECT_EQ(messages.texts(),
              QStringList(QStringLiteral("该报表在打开以后已被其他工作站保存过，覆盖吗？\n\n本窗口的修改将覆盖其他工作站保存的：\n"
                                         "    子表名称：现为“一月乙”，本窗口为“一月甲”\n\n"
                                         "是：覆盖；否：保留其他工作站保存的，只存入本窗口的其他修改；取消：不存盘。")));
    EXPECT_EQ(Entry(5, QStringLiteral("1")), QStringLiteral("一月乙/"));
    messages.queueAnswer(IDYES);
    ASSERT_TRUE(Press(Qt::Key_S, Qt::ControlModifier));
    EXPECT_EQ(Entry(5, QStringLiteral("1")), QStringLiteral("一月甲/"));
}

} // namespace
