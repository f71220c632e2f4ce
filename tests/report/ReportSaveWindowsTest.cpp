// Saving report windows of one program as the operator does, through the
// frame's menu bar and keys: a child table's window takes in what its
// parent's window saved meanwhile and asks only when it overwrites some of
// it; a report whose child table cannot follow new rows says it was not
// saved and what to do; a new report that was never touched closes without
// a question.
#include "report/module/CBbDataType.h"
#include "GridImage.h"
#include "ReportFrameFixture.h"
#include "ScopedModalRunner.h"
#include "TestImage.h"

#include "report/model/CTqbbDataStore.h"
#include "report/model/CTqbbDocTemplate.h"
#include "report/module/CTqbbTree.h"
#include "report/view/CRowColumnOpDlg.h"
#include "report/view/CTqbbView.h"
#include "res/CommandIds.h"
#include "shell/frame/CTqTemplateBox.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// Report 5 "月报" of 3 x 3 cells headed "标题", and its child table 1
// "一月" holding 7 in the middle cell.
class ReportSaveWindowsDb : public ReportFrameFixture
{
protected:
    void SetUp() override
    {
        ReportFrameFixture::SetUp();
        CTqbbData image = GridImage(3, 3);
        image.sNa = QStringLiteral("月报");
        image.m_cellTexts[0] = QStringLiteral("标题");
        const CTqbbDataStore store(GetAppDatabase());
        ASSERT_TRUE(store.SaveToDb(image, 5, QString(), false));
        image.m_strTitle = QStringLiteral("一月");
        image.m_cellTexts[4] = kSep + kSep + kSep + QStringLiteral("7");
        ASSERT_TRUE(store.SaveToDb(image, 5, QStringLiteral("1"), false));
    }
    static void Write(CTqbbDoc *doc, int state, int cell, const QString &text)
    {
        doc->SetEditState(state);
        ASSERT_TRUE(doc->SetCellText(cell % 3, cell / 3, text));
    }
    static QString Shown(const CTqbbDoc *doc, int part, int cell)
    {
        return CTqbbDoc::GetPartVisibleText(doc->Image().m_cellTexts.value(cell), part);
    }
    static QString Stored(int part, int cell, const QString &sub = QString())
    {
        CTqbbData read;
        EXPECT_TRUE(CTqbbDataStore(GetAppDatabase()).LoadFromDb(read, 5, sub, false));
        return CTqbbDoc::GetPartVisibleText(read.m_cellTexts.value(cell), part);
    }
    // 文件 → 保存 in the window of `doc`.
    void Save(const CTqbbDoc *doc) const
    {
        Activate(doc);
        ASSERT_TRUE(Choose(Cmd::FileSave));
    }
};

TEST_F(ReportSaveWindowsDb, AChildTablesSaveKeepsWhatItsParentsWindowSavedMeanwhile)
{
    CTqbbDoc *parent = Open(5);
    CTqbbDoc *child = Open(5, QStringLiteral("1"));
    ASSERT_TRUE(parent && child);
    Write(child, CTqbbDoc::EditChildText, 5, QStringLiteral("8"));
    Write(parent, CTqbbDoc::EditParentText, 0, QStringLiteral("新标题"));
    Save(parent);
    ASSERT_FALSE(parent->IsModified());
    Save(child);
    EXPECT_EQ(messages.count(), 0) << "nothing the parent's window saved is overwritten: "
                                   << messages.texts().join(u'\n').toStdString();
    EXPECT_FALSE(child->IsModified());
    EXPECT_EQ(Stored(0, 0), QStringLiteral("新标题"));
    EXPECT_EQ(Stored(CTqbbDoc::EditChildText, 5, QStringLiteral("1")), QStringLiteral("8"));
    EXPECT_EQ(Stored(CTqbbDoc::EditChildText, 4, QStringLiteral("1")), QStringLiteral("7"));
    for (const CTqbbDoc *doc : {parent, child})
        EXPECT_EQ(Shown(doc, 0, 0), QStringLiteral("新标题"));
    SaveWindowPng(frame, QStringLiteral("ReportWindows-child-saved-after-its-parent"));

    // Both change the heading: the child's save names it, and overwrites
    // it only when the operator agrees; the parent's other change stays.
    Write(child, CTqbbDoc::EditParentText, 0, QStringLiteral("子表改"));
    Write(parent, CTqbbDoc::EditParentText, 0, QStringLiteral("母表改"));
    Write(parent, CTqbbDoc::EditParentText, 8, QStringLiteral("母"));
    Save(parent);
    messages.queueAnswer(IDNO);
    Save(child);
    EXPECT_EQ(messages.texts(), QStringList(QStringLiteral("该报表在本窗口修改以后已在本机的另一个窗口中保存过。\n\n"
                                                           "存盘将以本窗口的修改覆盖另一个窗口保存的：\n"
                                                           "    单元格 第1行第1栏\n\n覆盖吗？")));
    EXPECT_TRUE(child->IsModified());
    EXPECT_EQ(Stored(0, 0), QStringLiteral("母表改"));
    messages.clear();
    messages.queueAnswer(IDYES);
    Save(child);
    EXPECT_EQ(messages.count(), 1);
    EXPECT_FALSE(child->IsModified());
    EXPECT_EQ(Stored(0, 0), QStringLiteral("子表改"));
    EXPECT_EQ(Stored(0, 8), QStringLiteral("母"));
    EXPECT_EQ(Stored(CTqbbDoc::EditChildText, 5, QStringLiteral("1")), QStringLiteral("8"));
    for (const CTqbbDoc *doc : {parent, child}) {
        EXPECT_EQ(Shown(doc, 0, 0), QStringLiteral("子表改"));
        EXPECT_EQ(Shown(doc, 0, 8), QStringLiteral("母"));
    }
}

TEST_F(ReportSaveWindowsDb, ANewReportAsksToBeSavedOnlyOnceSomethingWasTypedIntoIt)
{
    CTqbbTree *tree = CBbDataType::Current()->Tree();
    ASSERT_TRUE(tree);
    frame->TemplateBox()->SelectModule(0);
    const auto makeNew = [&] {
        tree->setCurrentItem(tree->topLevelItem(0));
        ASSERT_TRUE(Choose(Cmd::FileNew));
        ASSERT_EQ(Windows(), 1);
    };
    makeNew();
    auto *view = frame->mdiArea()->subWindowList().first()->findChild<CTqbbView *>();
    ASSERT_TRUE(view);
    PressKey(view, Qt::Key_3, QStringLiteral("3"));
    messages.queueAnswer(IDCANCEL);
    ASSERT_TRUE(Choose(Cmd::FileClose));
    EXPECT_EQ(Windows(), 1) << "Cancel keeps it open";
    messages.queueAnswer(IDNO);
    ASSERT_TRUE(Choose(Cmd::FileClose));
    EXPECT_EQ(Windows(), 0);
    EXPECT_EQ(messages.texts(), QStringList(2, QStringLiteral("新建报表存盘吗？")));

    // Untouched, it closes without a question (the No queued here would
    // answer one).
    messages.clear();
    makeNew();
    SaveWindowPng(frame, QStringLiteral("ReportWindows-new-report"));
    messages.queueAnswer(IDNO);
    ASSERT_TRUE(Choose(Cmd::FileClose));
    EXPECT_EQ(Windows(), 0);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// A report file of 2 rows whose child table's data file holds 3.
class ReportFileWindows : public ReportFrameFixture
{
protected:
    void SetUp() override
    {
        ReportFrameFixture::SetUp();
        parent = dir.filePath(QStringLiteral("月报.KRZ"));
        data = dir.filePath(QStringLiteral("月报/1.KRD"));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("月报")));
        ASSERT_TRUE(GridImage(2, 3).SaveFile(parent));
        CTqbbData values;
        values.nRowNum = 3;
        values.nColNum = 3;
        values.m_cellTexts = QStringList(9, QStringLiteral("1"));
        ASSERT_TRUE(values.SaveFile(data));
    }
    static int Rows(const QString &path)
    {
        CTqbbData image;
        return image.OpenFile(path) ? image.nRowNum : -1;
    }

    QTemporaryDir dir;
    QString parent;
    QString data;
    ScopedModalRunner runner;
};

TEST_F(ReportFileWindows, AChildThatCannotTakeTheNewRowsSaysTheReportWasNotSavedAndWhatToDo)
{
    CTqbbDoc *doc = CBbDataType::OpenReport(parent, false, -1, QString(), false);
    ASSERT_TRUE(doc);
    runner.Answer<CRowColumnOpDlg>([](CRowColumnOpDlg &dialog) {
        FindControlAs<QLineEdit>(&dialog, CRowColumnOpDlg::IdRowCount)->setText(QStringLiteral("2"));
        FindControlAs<QLineEdit>(&dialog, CRowColumnOpDlg::IdColumnCount)->setText(QStringLiteral("0"));
        FindControlAs<QAbstractButton>(&dialog, DlgId::Ok)->click();
        return dialog.result();
    });
    ASSERT_TRUE(Choose(Cmd::InsertRowsColumns));
    ASSERT_EQ(doc->Image().nRowNum, 4);
    ASSERT_TRUE(Choose(Cmd::FileSave));
    EXPECT_EQ(messages.texts(),
              QStringList(data + QStringLiteral("\n\n该表和母表的栏、行数目不相等，修改失败！\n\n报表没有存盘。请用“编辑→撤消”"
                                                "撤回增加或删除的行、栏，或删除该子表的数据文件，然后再存盘。")));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(Rows(parent), 2);
    SaveWindowPng(frame, QStringLiteral("ReportWindows-restructuring-refused"));

    // What the message names works: undone, the report saves.
    messages.clear();
    ASSERT_TRUE(Choose(Cmd::EditUndo));
    ASSERT_TRUE(Choose(Cmd::FileSave));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    EXPECT_TRUE(doc->RowColChanges().isEmpty());
    EXPECT_EQ(Rows(parent), 2);
    EXPECT_EQ(Rows(data), 3);
}

} // namespace
