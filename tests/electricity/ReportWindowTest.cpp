// Reports reach the operator: the report module's open-report-files dialog
// (the report tree's "用文件对话框打开") shows the chosen file in a report
// window with the report menu; opening it again brings the same window to
// the front; F5 waits for a child table; closing the window gives the main
// frame its own menu back. A read-only report takes a page setup for its
// printing without becoming modified.
#include "DatabaseOutage.h"
#include "GridImage.h"
#include "MessageRecorder.h"
#include "DialogDriver.h"
#include "LastLogin.h"
#include "MenuChoice.h"
#include "PrintTestSupport.h"
#include "ScopedModalRunner.h"
#include "ScopedProgramFolder.h"
#include "WindowTextFit.h"

#include "electricity/master/module/CDlReportApp.h"
#include "report/model/CTqbbDataStore.h"
#include "report/model/CTqbbDoc.h"
#include "report/model/CTqbbDocTemplate.h"
#include "report/module/ApplicationReportAccount.h"
#include "report/module/CBbDataType.h"
#include "report/module/CTqbbFileDialog.h"
#include "report/view/CReportPageSetupDlg.h"
#include "report/view/CTqbbChildFrm.h"
#include "report/view/CTqbbFormatBar.h"
#include "report/view/ReportSplitter.h"
#include "res/CommandIds.h"
#include "shell/frame/CTqMainFrm.h"
#include "shell/frame/CTqTemplateBox.h"
#include "toolkit/dialogs/CTqDlg.h"
#include "ui/View.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QMainWindow>
#include <QStyleOptionToolBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

CTqbbData SmallReport()
{
    CTqbbData image = GridImage(3, 3);
    for (int i = 0; i < 9; ++i)
        image.m_cellTexts.Set(i, i == 0 ? QStringLiteral("报表") : QString::number(i));
    return image;
}

class ReportWindowStartup : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PrepareLastLogin(source));
        runner.Answer<CTqDlg>(PressOkToEveryDialog);
        ASSERT_TRUE(app.InitInstance());
        // The login's own messages (a first password) are not the reports'.
        messages.clear();
        frame = app.MainFrame();
        frame->TemplateBox()->SelectModule(1);
    }
    void TearDown() override
    {
        frame->close();
        app.ExitInstance();
    }
    // Chooses `path` in the open-report-files dialog.
    void OpenWithTheFileDialog(const QString &path)
    {
        int asked = 0;
        runner.Answer<CTqbbFileDialog>([path, &asked](CTqbbFileDialog &dialog) {
            ++asked;
            dialog.selectFile(path);
            return int(QDialog::Accepted);
        });
        CBbDataType::Current()->OpenReportFilesDialog();
        EXPECT_EQ(asked, 1);
    }
    bool ChooseMenuItem(int command) { return ::ChooseMenuItem(frame, command); }
    QStringList MenuTitles() const
    {
        QStringList titles;
        for (QAction *action : frame->menuBar()->actions()) {
            if (action->isVisible())
                titles.append(action->text());
        }
        return titles;
    }

    ScopedProgramFolder folder;
    TestDataSource source;
    MessageRecorder messages;
    ScopedModalRunner runner;
    QTemporaryDir dir;
    CDlReportApp app;
    CTqMainFrm *frame = nullptr;
};

TEST_F(ReportWindowStartup, FileOpenShowsTheReportInItsWindow)
{
    const QString parent = dir.filePath(QStringLiteral("月报.KRZ"));
    ASSERT_TRUE(SmallReport().SaveFile(parent));
    OpenWithTheFileDialog(parent);
    QMdiArea *area = frame->mdiArea();
    ASSERT_EQ(area->subWindowList().size(), 1);
    auto *window = qobject_cast<CTqbbChildFrm *>(area->subWindowList().first());
    ASSERT_NE(window, nullptr);
    auto *doc = qobject_cast<CTqbbDoc *>(window->view()->document());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetCellPart(0, 0, 0), QStringLiteral("报表"));
    EXPECT_EQ(MenuTitles(), QStringList({QStringLiteral("文件(&F)"), QStringLiteral("编辑(&E)"),
                                         QStringLiteral("格式(&O)"), QStringLiteral("填表(&I)"),
                                         QStringLiteral("查看(&V)"), QStringLiteral("窗口(&W)"),
                                         QStringLiteral("帮助(&H)")}));
    EXPECT_FALSE(frame->queryCommand(Cmd::ReportCalc).enabled) << "a parent report is not calculated";
    QCoreApplication::processEvents();
    frame->grab().toImage().save(QCoreApplication::applicationDirPath() + QStringLiteral("/ReportWindow.png"));

    // The same report again: its window, no second one.
    EXPECT_EQ(CBbDataType::OpenReport(parent, false, -1, QString(), false), doc);
    EXPECT_EQ(area->subWindowList().size(), 1);

    // A child table of it can be calculated.
    CTqbbData values;
    values.nRowNum = 3;
    values.nColNum = 3;
    values.m_cellTexts = QStringList(9, QString());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("月报")));
    ASSERT_TRUE(values.SaveFile(dir.filePath(QStringLiteral("月报/1.KRD"))));
    // With a report open the template box is hidden: File > Open shows it.
    ASSERT_TRUE(frame->TemplateBox()->isHidden());
    frame->runCommand(Cmd::FileOpen);
    EXPECT_FALSE(frame->TemplateBox()->isHidden());
    OpenWithTheFileDialog(dir.filePath(QStringLiteral("月报/1.KRD")));
    ASSERT_EQ(area->subWindowList().size(), 2);
    EXPECT_TRUE(frame->queryCommand(Cmd::ReportCalc).enabled);

    for (QMdiSubWindow *open : area->subWindowList())
        open->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area->subWindowList().isEmpty());
    EXPECT_EQ(MenuTitles().first(), QStringLiteral("文件(&F)"));
    EXPECT_EQ(frame->menuBar()->actions().size(), 4) << "the main frame's own popups";
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

TEST_F(ReportWindowStartup, AReadOnlyReportPrintsWithItsNewPageSetup)
{
    if (!HasPopplerTools())
        GTEST_SKIP() << "pdftotext and pdftoppm are needed";
    const QString path = dir.filePath(QStringLiteral("只读.KRZ"));
    CTqbbData image = SmallReport();
    image.rectStatic = {0, 0, 0, 0};
    ASSERT_TRUE(image.SaveFile(path));
    CTqbbDoc *doc = CBbDataType::OpenReport(path, false, -1, QString(), true);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->m_bReadOnly);
    ASSERT_EQ(doc->Image().sizePaper, QSize(2100, 2970));

    int asked = 0;
    runner.Answer<CReportPageSetupDlg>([&asked](CReportPageSetupDlg &dialog) {
        ++asked;
        FindControlAs<QRadioButton>(&dialog, CReportPageSetupDlg::IdLandscape)->click();
        FindControlAs<QDoubleSpinBox>(&dialog, CReportPageSetupDlg::IdLeft)->setValue(35.0);
        dialog.OnOK();
        return dialog.result();
    });
    ASSERT_TRUE(ChooseMenuItem(Cmd::FilePageSetup));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(doc->Image().sizePaper, QSize(2970, 2100)) << "landscape: the page as it lies";
    EXPECT_EQ(doc->Image().rectBound.left, 350);
    EXPECT_FALSE(doc->IsModified()) << "a read-only report is not saved";

    ScopedPdfOutput pdf;
    ASSERT_TRUE(ChooseMenuItem(Cmd::FilePrint));
    ASSERT_TRUE(pdf.exists());
    const QImage page(SavePagePng(pdf.file(), QStringLiteral("ReadOnlyLandscape"), 1));
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height()) << "printed on a landscape sheet";
    EXPECT_TRUE(PdfText(pdf.file()).contains(QStringLiteral("报表")));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// Two child tables and the report itself open in three windows.
TEST_F(ReportWindowStartup, WindowsOfThisWorkstationDoNotCountAsAnotherWorkstation)
{
    CTqbbData stored = SmallReport();
    for (int i = 1; i < 9; ++i)
        stored.m_cellTexts.Set(i, QString());
    const CTqbbDataStore store(GetAppDatabase());
    stored.sNa = QStringLiteral("月报");
    const QString titles[] = {QStringLiteral("月报"), QStringLiteral("一月"), QStringLiteral("二月")};
    for (int sub = 0; sub < 3; ++sub) {
        stored.m_strTitle = titles[sub];
        ASSERT_TRUE(store.SaveToDb(stored, 5, sub == 0 ? QString() : QString::number(sub), false));
    }
    const auto open = [](const QString &sub) {
        return CBbDataType::OpenReport(QString(), true, 5, sub, false);
    };
    CTqbbDoc *parent = open(QString());
    CTqbbDoc *first = open(QStringLiteral("1"));
    CTqbbDoc *second = open(QStringLiteral("2"));
    ASSERT_TRUE(parent && first && second);
    ASSERT_EQ(frame->mdiArea()->subWindowList().size(), 3);
    const auto write = [](CTqbbDoc *doc, int state, int cell, const QString &text) {
        doc->SetEditState(state);
        ASSERT_TRUE(doc->SetCellText(cell % 3, cell / 3, text));
    };
    const auto shown = [](const CTqbbDoc *doc, int part, int cell) {
        return CTqbbDoc::GetPartVisibleText(doc->Image().m_cellTexts.value(cell), part);
    };

    // Values of the second, then of the first: no question.
    write(second, CTqbbDoc::EditChildText, 4, QStringLiteral("22"));
    ASSERT_TRUE(second->DoFileSave());
    write(first, CTqbbDoc::EditChildText, 4, QStringLiteral("11"));
    ASSERT_TRUE(first->DoFileSave());
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();

    // A heading changed in a child table's window: the windows without
    // changes show it, each with its own values.
    write(first, CTqbbDoc::EditParentText, 0, QStringLiteral("新标题"));
    ASSERT_TRUE(first->DoFileSave());
    for (CTqbbDoc *doc : {parent, second}) {
        EXPECT_EQ(shown(doc, 0, 0), QStringLiteral("新标题"));
        EXPECT_FALSE(doc->IsModified());
    }
    EXPECT_EQ(shown(second, CTqbbDoc::EditChildText, 4), QStringLiteral("22"));
    EXPECT_EQ(second->Image().m_strTitle, QStringLiteral("二月")) << "its own name";
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();

    // A window with changes of its own keeps them and takes in what another
    // window saved meanwhile, asking before it overwrites any of that.
    write(parent, CTqbbDoc::EditParentText, 8, QStringLiteral("母"));
    write(parent, CTqbbDoc::EditParentText, 0, QStringLiteral("母标题"));
    write(second, CTqbbDoc::EditParentText, 0, QStringLiteral("再改"));
    write(second, CTqbbDoc::EditParentText, 2, QStringLiteral("二"));
    ASSERT_TRUE(second->DoFileSave());
    EXPECT_EQ(shown(parent, 0, 0), QStringLiteral("母标题"));
    EXPECT_TRUE(parent->IsModified());
    messages.queueAnswer(IDCANCEL);
    EXPECT_FALSE(parent->DoFileSave());
    EXPECT_EQ(messages.texts(), QStringList(QStringLiteral("该报表在本窗口修改以后已在本机的另一个窗口中保存过，覆盖吗？\n\n"
                                                           "本窗口的修改将覆盖另一个窗口保存的：\n"
                                                           "    单元格 A1：现为“再改”，本窗口为“母标题”\n\n"
                                                           "是：覆盖；否：保留另一个窗口保存的，只存入本窗口的其他修改；"
                                                           "取消：不存盘。")));
    messages.clear();
    messages.queueAnswer(IDYES);
    ASSERT_TRUE(parent->DoFileSave());
    CTqbbData read;
    ASSERT_TRUE(ReportRows(GetAppDatabase()).LoadFromDb(read, 5, QStringLiteral("2"), false));
    EXPECT_EQ(CTqbbDoc::GetPartVisibleText(read.m_cellTexts.at(0), 0), QStringLiteral("母标题"));
    EXPECT_EQ(CTqbbDoc::GetPartVisibleText(read.m_cellTexts.at(2), 0), QStringLiteral("二"));
    EXPECT_EQ(CTqbbDoc::GetPartVisibleText(read.m_cellTexts.at(8), 0), QStringLiteral("母"));
    EXPECT_EQ(CTqbbDoc::GetPartVisibleText(read.m_cellTexts.at(4), CTqbbDoc::EditChildText), QStringLiteral("22"));

    // Another workstation's save is still one: a save over it asks when
    // both changed the same cell.
    CTqbbDoc elsewhere;
    elsewhere.SetAccount(&ApplicationReportAccount::Instance());
    elsewhere.m_bInDatabase = true;
    elsewhere.nNo = 5;
    elsewhere.sSubNo = QStringLiteral("2");
    ASSERT_TRUE(elsewhere.onOpenDocument(QString()));
    write(&elsewhere, CTqbbDoc::EditParentText, 0, QStringLiteral("他处"));
    ASSERT_TRUE(elsewhere.DoFileSave());
    messages.clear();
    write(first, CTqbbDoc::EditParentText, 0, QStringLiteral("一处"));
    messages.queueAnswer(IDCANCEL);
    EXPECT_FALSE(first->DoFileSave());
    EXPECT_EQ(messages.texts(), QStringList(QStringLiteral("该报表在打开以后已被其他工作站保存过，覆盖吗？\n\n"
                                                           "本窗口的修改将覆盖其他工作站保存的：\n"
                                                           "    单元格 A1：现为“他处”，本窗口为“一处”\n\n"
                                                           "是：覆盖；否：保留其他工作站保存的，只存入本窗口的其他修改；"
                                                           "取消：不存盘。")));
}

// The same on the engine under test.
class ReportWindowStartupDb : public ReportWindowStartup
{
};

// Another workstation writes the report (on SQLite the year) while the
// operator saves it: the save waits in a box that says why and has him
// stop it; stopped, the save says that the database is busy and writes
// nothing, and the window keeps its change for the save once the other
// workstation is done.
TEST_F(ReportWindowStartupDb, ASaveThatWaitsForAnotherWorkstationCanBeStopped)
{
    CTqbbData stored = SmallReport();
    stored.sNa = QStringLiteral("月报");
    ASSERT_TRUE(CTqbbDataStore(GetAppDatabase()).SaveToDb(stored, 5, QString(), false));
    CTqbbDoc *doc = CBbDataType::OpenReport(QString(), true, 5, QString(), false);
    ASSERT_TRUE(doc);
    doc->SetEditState(CTqbbDoc::EditParentText);
    ASSERT_TRUE(doc->SetCellText(1, 1, QStringLiteral("改")));
    const auto storedText = [] {
        CTqbbData read;
        EXPECT_TRUE(ReportRows(GetAppDatabase()).LoadFromDb(read, 5, QString(), false));
        return CTqbbDoc::GetPartVisibleText(read.m_cellTexts.value(4), 0);
    };
    auto workstation = source.connect(kYear);
    ASSERT_TRUE(workstation->begin());
    ASSERT_TRUE(workstation->lockForWriting({}, QStringLiteral("report 5")));
    ASSERT_TRUE(workstation->exec(QStringLiteral("SELECT 1")));

    QStringList boxTexts;
    QTimer operatorsHand;
    operatorsHand.setInterval(50);
    QObject::connect(&operatorsHand, &QTimer::timeout, [&boxTexts] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QDialog *>(window);
            if (!box || !box->isVisible() || !box->isModal() || !boxTexts.isEmpty())
                continue;
            for (const QLabel *label : box->findChildren<QLabel *>())
                boxTexts << label->text();
            SaveWindowPng(box, QStringLiteral("CLockWaitBox"));
            box->findChild<QDialogButtonBox *>()->buttons().value(0)->click();
        }
    });
    operatorsHand.start();
    EXPECT_TRUE(ChooseMenuItem(Cmd::FileSave));
    operatorsHand.stop();
    ASSERT_EQ(boxTexts.size(), 2);
    EXPECT_EQ(boxTexts[0], QStringLiteral("数据库正被其他工作站使用，正在等待……"));
    EXPECT_TRUE(boxTexts[1].startsWith(QStringLiteral("已等待 "))) << boxTexts[1].toStdString();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("数据库正被其他工作站使用，请稍后再试！")});
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(storedText(), QStringLiteral("4"));

    ASSERT_TRUE(workstation->rollback());
    EndOfAction();
    EXPECT_TRUE(ChooseMenuItem(Cmd::FileSave));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(storedText(), QStringLiteral("改"));
    EXPECT_EQ(messages.count(), 1);
}

// In report files a child table's save writes the parent report file too:
// the parent's window shows what it changed.
TEST_F(ReportWindowStartup, AChildTablesFileSaveReachesTheParentsWindow)
{
    CTqbbData stored = SmallReport();
    for (int i = 1; i < 9; ++i)
        stored.m_cellTexts.Set(i, QString());
    const QString parentPath = dir.filePath(QStringLiteral("月报.KRZ"));
    ASSERT_TRUE(stored.SaveFile(parentPath));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("月报")));
    CTqbbDoc *parent = CBbDataType::OpenReport(parentPath, false, -1, QString(), false);
    CTqbbDoc *child = CBbDataType::OpenReport(dir.filePath(QStringLiteral("月报/1.KRD")), false, -1,
                                                          QString(), false);
    ASSERT_TRUE(parent && child);
    child->SetEditState(CTqbbDoc::EditParentText);
    ASSERT_TRUE(child->SetCellText(0, 0, QStringLiteral("新标题")));
    child->SetEditState(CTqbbDoc::EditChildText);
    ASSERT_TRUE(child->SetCellText(1, 1, QStringLiteral("7")));
    ASSERT_TRUE(child->DoFileSave());
    EXPECT_EQ(CTqbbDoc::GetPartVisibleText(parent->Image().m_cellTexts.at(0), 0), QStringLiteral("新标题"));
    EXPECT_TRUE(CTqbbDoc::GetPartVisibleText(parent->Image().m_cellTexts.at(4), CTqbbDoc::EditChildText).isEmpty());
    EXPECT_FALSE(parent->IsModified());
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// Drags a tool bar by its handle to a point of the screen, as the mouse
// does; false when it did not dock.
bool DragToolBar(QToolBar *bar, QPoint target)
{
    QStyleOptionToolBar option;
    option.initFrom(bar);
    option.features = QStyleOptionToolBar::Movable;
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    const QRect handle = bar->style()->subElementRect(QStyle::SE_ToolBarHandle, &option, bar);
    const QPoint start = bar->mapToGlobal(handle.center());
    // Once it leaves its place the bar is a window of its own: each step
    // is given in its coordinates of the moment.
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, bar->mapFromGlobal(start));
    constexpr int kSteps = 20;
    for (int step = 1; step <= kSteps; ++step)
        QTest::mouseMove(bar, bar->mapFromGlobal(start + (target - start) * step / kSteps));
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, bar->mapFromGlobal(target));
    return QTest::qWaitFor([bar] { return !bar->isFloating(); });
}

// The report window's two tool bars open at the top, the report bar above
// the format bar, and the mouse docks each on any side of the report; the
// format bar hidden and shown again ("对话栏") stays where it was put, its
// boxes at work.
TEST_F(ReportWindowStartupDb, TheReportWindowsToolBarsDockOnEverySide)
{
    CTqbbData stored = SmallReport();
    stored.sNa = QStringLiteral("月报");
    ASSERT_TRUE(CTqbbDataStore(GetAppDatabase()).SaveToDb(stored, 5, QString(), false));
    ASSERT_TRUE(CBbDataType::OpenReport(QString(), true, 5, QString(), false));
    auto *window = qobject_cast<CTqbbChildFrm *>(frame->mdiArea()->subWindowList().value(0));
    ASSERT_TRUE(window);
    QCoreApplication::processEvents();
    CTqbbFormatBar *format = window->FormatBar();
    auto *dock = qobject_cast<QMainWindow *>(format->parentWidget());
    ASSERT_TRUE(dock) << "the bars stand in a frame of their own";
    for (QToolBar *bar : {window->ReportBar(), static_cast<QToolBar *>(format)}) {
        EXPECT_EQ(dock->toolBarArea(bar), Qt::TopToolBarArea);
        EXPECT_TRUE(bar->isMovable());
        EXPECT_EQ(bar->allowedAreas(), Qt::AllToolBarAreas);
    }
    EXPECT_LT(window->ReportBar()->y(), format->y()) << "one above the other";

    const QRect panes = window->Splitter()->geometry();
    const struct
    {
        QPoint at;
        Qt::ToolBarArea area;
        Qt::Orientation orientation;
    } sides[] = {
        {QPoint(panes.left() + 5, panes.center().y()), Qt::LeftToolBarArea, Qt::Vertical},
        {QPoint(panes.right() - 5, panes.center().y()), Qt::RightToolBarArea, Qt::Vertical},
        {QPoint(panes.center().x(), panes.bottom() - 5), Qt::BottomToolBarArea, Qt::Horizontal},
    };
    for (const auto &side : sides) {
        SCOPED_TRACE(side.area);
        EXPECT_TRUE(DragToolBar(format, dock->mapToGlobal(side.at)));
        EXPECT_EQ(dock->toolBarArea(format), side.area);
        EXPECT_EQ(format->orientation(), side.orientation);
    }
    EXPECT_TRUE(DragToolBar(window->ReportBar(), dock->mapToGlobal(QPoint(5, panes.center().y()))));
    EXPECT_EQ(dock->toolBarArea(window->ReportBar()), Qt::LeftToolBarArea);
    SaveWindowPng(frame, QStringLiteral("ReportWindowBarsDocked"));

    ASSERT_TRUE(ChooseMenuItem(Cmd::FormatBar));
    EXPECT_TRUE(format->isHidden());
    ASSERT_TRUE(ChooseMenuItem(Cmd::FormatBar));
    EXPECT_EQ(dock->toolBarArea(format), Qt::BottomToolBarArea);
    // 200%: index i of the list is (i + 1) x 25 percent.
    format->ZoomBox()->setCurrentIndex(7);
    Q_EMIT format->ZoomBox()->activated(7);
    EXPECT_EQ(qobject_cast<CTqbbDoc *>(window->view()->document())->Image().nScrFact, 200);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

} // namespace
