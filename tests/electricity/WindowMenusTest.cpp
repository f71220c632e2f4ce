// Every kind of document window answers through its own menu. The program
// starts as a user starts it; each kind is opened through the template box
// and the File menu of the menu bar (the supply-network table, a management
// report, a fee statistic, a card of a row, a report and its child table).
// For each, the menu bar holds that kind's popups, every item enabled or
// greyed by its rule, and every key its items show works; items are chosen
// through the menu bar's actions and keys pressed as the keyboard does. A
// picture of each window with a menu open is saved beside the test binary.
#include "DialogDriver.h"
#include "GridImage.h"
#include "KeyPress.h"
#include "LastLogin.h"
#include "MessageRecorder.h"
#include "MonthlyReportName.h"
#include "PrintTestSupport.h"
#include "ScopedModalRunner.h"
#include "ScopedProgramFolder.h"
#include "TestText.h"

#include "db/SqlHelpers.h"
#include "electricity/billing/CDfSumCondDlg.h"
#include "electricity/billing/CDlReportOpenDlg.h"
#include "electricity/billing/DlStatisticsDocuments.h"
#include "electricity/master/module/CDlDataType.h"
#include "electricity/master/module/CDlReportApp.h"
#include "electricity/master/network/CElnetQueryDlg.h"
#include "forms/properties/CSaveAsTextPage1.h"
#include "forms/properties/CSaveAsTextPage3.h"
#include "forms/properties/CSaveAsTextSheet.h"
#include "forms/properties/CTextColumnList.h"
#include "forms/properties/CTqPublicSheet.h"
#include "report/model/CTqbbDoc.h"
#include "report/module/CBbDataType.h"
#include "report/module/CBbSaveDlg.h"
#include "report/module/CTqbbTree.h"
#include "res/CommandIds.h"
#include "shell/frame/CTqMainFrm.h"
#include "shell/frame/CTqTemplateBox.h"
#include "toolkit/dialogs/CCalculatorDlg.h"
#include "toolkit/lists/CTqListCtrl.h"
#include "toolkit/printing/CFormPageSet.h"
#include "ui/MdiChildFrame.h"
#include "ui/MenuBuilder.h"
#include "ui/View.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QStringList kFormMenu = {"文件(&F)", "编辑(&E)", "查看(&V)", "窗口(&W)", "帮助(&H)"};
const QStringList kReportMenu = {"文件(&F)", "编辑(&E)", "格式(&O)", "填表(&I)", "查看(&V)", "窗口(&W)", "帮助(&H)"};
const QStringList kMainMenu = {"文件(&F)", "设置(&S)", "系统(&X)", "查看(&V)", "帮助(&H)"};

// A command item whose rule the test knows: enabled or greyed.
struct Rule
{
    int command;
    bool enabled;
};

// A report of three rows and columns.
CTqbbData SmallReport()
{
    CTqbbData image = GridImage(3, 3);
    for (int i = 0; i < 9; ++i)
        image.m_cellTexts.Set(i, i == 0 ? QStringLiteral("月报") : QString::number(i));
    return image;
}

// The program started on a year with a supply network, its operator 102
// holding the rights of the electricity documents and the reports; every
// dialog not answered otherwise is confirmed, and its class recorded.
class WindowMenusDb : public testing::Test
{
protected:
    void SetUp() override
    {
        QStringList statements = {QStringLiteral("Insert Into OPR Values ('102', '张三', NULL)")};
        for (const char *right : {"1401", "1402", "1403", "1404", "1405", "1406", "1407", "0301", "0302", "0303",
                                  "0304"})
            statements << QStringLiteral("Insert Into PWR Values ('102', '%1')").arg(QLatin1String(right));
        ASSERT_TRUE(PrepareLastLogin(source, statements));
        {
            CDatabase setup;
            ASSERT_TRUE(setup.Open(source.source(), kYear));
            CFormPageSet::CreatePageSetTable(&setup);
            CFormPageSet::CreateFontTable(&setup);
        }
        DlStatisticsForms::install(&documents);
        runner.Answer<CTqDlg>([this](CTqDlg &dialog) {
            shown << QString::fromLatin1(dialog.metaObject()->className());
            return PressOkToEveryDialog(dialog);
        });
        runner.Answer<CElnetQueryDlg>([this](CElnetQueryDlg &query) {
            shown << QStringLiteral("CElnetQueryDlg");
            FindControlAs<QComboBox>(&query, 1189)->setCurrentIndex(0);
            query.OnOK();
            return query.result();
        });
        ASSERT_TRUE(app.InitInstance());
        frame = app.MainFrame();
        // The electricity tables are made at the login.
        for (const char *sql : {"Insert Into DirSheet Values('0','202406','101')",
                                "Insert Into Elnet(T,KNO,NA) Values('202406','01','城北变')",
                                "Insert Into Elnet(T,KNO,NA) Values('202406','0101','北一线')",
                                "Insert Into Elnet(T,KNO,NA) Values('202406','02','城南变')"})
            ASSERT_TRUE(ExecSql(GetAppDatabase(), u8(sql))) << sql;
        ASSERT_TRUE(app.m_accountDb.Open(&app.m_dsnInfo, kYear, QStringLiteral("102"), false));
        app.m_accountDb.LoadRights();
        frame->OnUpdateFrameTitle();
        for (const auto &module : app.Modules())
            module->RefreshModuleWindow();
        messages.clear();
    }
    void TearDown() override
    {
        DlStatisticsForms::install(nullptr);
        if (!frame)
            return;
        frame->mdiArea()->closeAllSubWindows();
        for (int round = 0; round < 2; ++round)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frame->close();
        app.ExitInstance();
    }

    // The titles of the popups the menu bar shows.
    QStringList MenuTitles() const
    {
        QStringList titles;
        for (QAction *action : frame->menuBar()->actions()) {
            if (action->isVisible())
                titles << action->text();
        }
        return titles;
    }
    QList<QMenu *> ShownPopups() const
    {
        QList<QMenu *> popups;
        for (QAction *action : frame->menuBar()->actions()) {
            if (action->isVisible() && action->menu())
                popups << action->menu();
        }
        return popups;
    }
    // Opens the popup below its title, as a click on the title does; its
    // items follow their rules then.
    void OpenPopup(QMenu *popup) const
    {
        QMenuBar *bar = frame->menuBar();
        popup->popup(bar->mapToGlobal(bar->actionGeometry(popup->menuAction()).bottomLeft()));
    }
    // The item of the command in the shown popups (nested ones included),
    // with its popup.
    std::pair<QMenu *, QAction *> FindItem(int command) const
    {
        QList<QMenu *> popups = ShownPopups();
        for (qsizetype i = 0; i < popups.size(); ++i) {
            for (QAction *action : popups[i]->actions()) {
                if (action->menu())
                    popups << action->menu();
                else if (MenuBuilder::commandOf(action) == command)
                    return {popups[i], action};
            }
        }
        return {nullptr, nullptr};
    }
    // Chooses the command's item: its popup opens, the item is clicked.
    // False when the menu bar shows no such item or it is greyed.
    bool Choose(int command)
    {
        // What the window loop does before the user's click.
        QCoreApplication::processEvents();
        auto [popup, item] = FindItem(command);
        if (!item)
            return false;
        OpenPopup(popup);
        const bool enabled = item->isEnabled();
        popup->hide();
        if (enabled)
            item->trigger();
        QCoreApplication::processEvents();
        return enabled;
    }
    // Chooses File > New or Open; the first brings the hidden template box
    // back, as it does for a user, then the second opens.
    bool ChooseInTemplateBox(int command)
    {
        if (!IsTemplateBoxVisible() && !Choose(command))
            return false;
        return Choose(command);
    }
    void SelectModule(int index) const { frame->TemplateBox()->Tabs()->setCurrentIndex(index); }
    CTqListCtrl *EntryList() const { return qobject_cast<CTqListCtrl *>(GetDlDataType()->m_pModuleWindow); }
    // Opens the electricity entry of that name from the template box: File
    // > Open while no window is open, else (File > Open of a form asks
    // the form's own question again) Enter in the box's list, which Alt+2
    // shows.
    MdiChildFrame *OpenEntry(const QString &name)
    {
        const qsizetype before = frame->mdiArea()->subWindowList().size();
        if (!IsTemplateBoxVisible()) {
            EXPECT_TRUE(PressKeyInWindow(frame, Qt::Key_2, Qt::AltModifier));
            EXPECT_TRUE(IsTemplateBoxVisible());
        }
        SelectModule(0);
        CTqListCtrl *list = EntryList();
        for (int row = 0; row < list->GetItemCount(); ++row)
            list->SetItemSelected(row, list->GetItemText(row, 0) == name);
        if (frame->activeChild()) {
            list->CurrentView()->setFocus();
            EXPECT_TRUE(PressKeyInWindow(frame, Qt::Key_Return));
        } else {
            EXPECT_TRUE(Choose(Cmd::FileOpen));
        }
        return NewestWindow(before);
    }
    MdiChildFrame *NewestWindow(qsizetype before) const
    {
        const QList<QMdiSubWindow *> windows = frame->mdiArea()->subWindowList(QMdiArea::CreationOrder);
        if (windows.size() != before + 1)
            return nullptr;
        return qobject_cast<MdiChildFrame *>(windows.last());
    }

    // The menu bar shows the kind's popups; each item is enabled or greyed
    // as the active window's rules say, the ones in `rules` as given; no
    // two items of a popup share an access letter; and every key an item
    // shows runs its command (but those the view reads itself). Then a
    // picture with the popup `open` open.
    void ExpectMenuOfKind(const QString &kind, const QStringList &titles, const QList<Rule> &rules,
                          const QString &open, const QStringList &viewKeys = {})
    {
        SCOPED_TRACE(kind.toStdString());
        EXPECT_EQ(MenuTitles(), titles);
        if (MdiChildFrame *child = frame->activeChild()) {
            QWidget *focus = frame->focusWidget();
            EXPECT_TRUE(child->isAncestorOf(focus))
                << "the window's keys answer only with the focus in it, not in "
                << (focus ? focus->metaObject()->className() : "nothing");
        }
        int enabled = 0;
        QList<QMenu *> popups = ShownPopups();
        for (qsizetype i = 0; i < popups.size(); ++i) {
            OpenPopup(popups[i]);
            QSet<int> letters;
            for (QAction *action : popups[i]->actions()) {
                if (action->menu())
                    popups << action->menu();
                const std::string item = (popups[i]->title() + u'/' + action->text()).toStdString();
                const QKeySequence letter = QKeySequence::mnemonic(action->text());
                if (!letter.isEmpty()) {
                    EXPECT_FALSE(letters.contains(letter[0].key())) << item << ": another item has its letter";
                    letters.insert(letter[0].key());
                }
                const int command = MenuBuilder::commandOf(action);
                if (command == 0)
                    continue;
                EXPECT_EQ(action->isEnabled(), frame->queryCommand(command).enabled) << item;
                enabled += action->isEnabled() ? 1 : 0;
                for (const Rule &rule : rules) {
                    if (rule.command == command) {
                        EXPECT_EQ(action->isEnabled(), rule.enabled) << item;
                    }
                }
                ExpectKeyWorks(action, command, viewKeys);
            }
            popups[i]->hide();
        }
        ExpectMnemonicsOpenTheirPopups();
        EXPECT_GT(enabled, 0) << "a menu greyed all through";
        SaveWithMenuOpen(open, QStringLiteral("WindowMenu-") + kind);
    }
    // Alt with the underlined letter of a title opens that popup, also
    // where the frame's own menu, hidden, has a title with the letter.
    void ExpectMnemonicsOpenTheirPopups() const
    {
        for (QMenu *popup : ShownPopups()) {
            const QKeySequence mnemonic = QKeySequence::mnemonic(popup->title());
            EXPECT_FALSE(mnemonic.isEmpty()) << popup->title().toStdString() << ": no letter opens it";
            if (mnemonic.isEmpty())
                continue;
            ASSERT_TRUE(PressKeyInWindow(frame, mnemonic[0].key(), Qt::AltModifier));
            QCoreApplication::processEvents();
            EXPECT_TRUE(popup->isVisible()) << popup->title().toStdString();
            if (QMenu *open = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
                open->hide();
            frame->menuBar()->setActiveAction(nullptr);
        }
    }
    void ExpectKeyWorks(const QAction *action, int command, const QStringList &viewKeys) const
    {
        const QString hint = action->text().section(u'\t', 1);
        if (hint.isEmpty() || viewKeys.contains(hint))
            return;
        const QKeySequence keys = QKeySequence::fromString(hint, QKeySequence::PortableText);
        ASSERT_FALSE(keys.isEmpty()) << hint.toStdString();
        const QList<Accelerator> &active = frame->activeAccelerators();
        const bool runs = std::any_of(active.begin(), active.end(), [&](const Accelerator &accelerator) {
            return accelerator.keys == keys && accelerator.command == command;
        });
        EXPECT_TRUE(runs) << action->text().toStdString();
    }
    // The main frame with the popup of that title open over it.
    void SaveWithMenuOpen(const QString &title, const QString &name)
    {
        QCoreApplication::processEvents();
        QImage picture = frame->grab().toImage();
        for (QMenu *popup : ShownPopups()) {
            if (popup->title() != title)
                continue;
            OpenPopup(popup);
            QCoreApplication::processEvents();
            QPainter painter(&picture);
            painter.drawPixmap(popup->pos() - frame->mapToGlobal(QPoint(0, 0)), popup->grab());
            popup->hide();
        }
        picture.save(QCoreApplication::applicationDirPath() + u'/' + name + QStringLiteral(".png"));
    }

    ScopedProgramFolder folder;
    TestDataSource source;
    MessageRecorder messages;
    ScopedModalRunner runner;
    DlStatisticsDocuments documents;
    QStringList shown;
    CDlReportApp app;
    CTqMainFrm *frame = nullptr;
};

// The main frame's menu, then the forms of the electricity module and a
// card: the completed form menu, its save as text, properties, preview and
// the calculator's key.
TEST_F(WindowMenusDb, FormWindowsAndTheirCardShowTheFormMenu)
{
    ExpectMenuOfKind(QStringLiteral("main"), kMainMenu,
                     {{Cmd::Login, true}, {Cmd::Operators, false}, {Cmd::SystemParameters, false}, {Cmd::Calculator, true}},
                     QStringLiteral("查看(&V)"));
    const QList<Rule> formRules = {
        {Cmd::Login, false},           {Cmd::SaveAsText, true},      {Cmd::ShowCard, true},
        {Cmd::FilePrintPreview, true}, {Cmd::DocProperties, true},   {Cmd::EditUndo, false},
        {Cmd::WindowCascade, true},    {Cmd::Calculator, true},
    };
    const QStringList viewKeys = {QStringLiteral("Delete")};

    MdiChildFrame *network = OpenEntry(QStringLiteral("供电网络表"));
    ASSERT_NE(network, nullptr) << messages.texts().join(u'\n').toStdString();
    EXPECT_TRUE(frame->windowTitle().endsWith(QStringLiteral("(%1) - [供电网络表]").arg(kYear)))
        << "the maximised window's title once: " << frame->windowTitle().toStdString();
    ExpectMenuOfKind(QStringLiteral("network-table"), kFormMenu, formRules, QStringLiteral("文件(&F)"), viewKeys);

    runner.Answer<CDlReportOpenDlg>([this](CDlReportOpenDlg &dialog) {
        shown << QStringLiteral("CDlReportOpenDlg");
        dialog.OnOK();
        return dialog.result();
    });
    MdiChildFrame *report = OpenEntry(QStringLiteral("用电营业管理报表(按营业机构)"));
    ASSERT_NE(report, nullptr) << messages.texts().join(u"\n").toStdString() << shown.join(u" ").toStdString();
    ExpectMenuOfKind(QStringLiteral("management-report"), kFormMenu, formRules, QStringLiteral("编辑(&E)"), viewKeys);

    MdiChildFrame *statistics = OpenEntry(QStringLiteral("电量电费统计报表(按卡本)"));
    ASSERT_NE(statistics, nullptr) << messages.texts().join(u'\n').toStdString();
    ExpectMenuOfKind(QStringLiteral("fee-statistics"), kFormMenu, formRules, QStringLiteral("查看(&V)"), viewKeys);

    // A row's card, from the form's File menu: the same menu, without save
    // as text.
    frame->mdiArea()->setActiveSubWindow(network);
    const qsizetype before = frame->mdiArea()->subWindowList().size();
    ASSERT_TRUE(Choose(Cmd::ShowCard));
    MdiChildFrame *card = NewestWindow(before);
    ASSERT_NE(card, nullptr);
    ExpectMenuOfKind(QStringLiteral("card"), kFormMenu, {{Cmd::SaveAsText, false}, {Cmd::ShowCard, false}},
                     QStringLiteral("文件(&F)"), viewKeys);

    // Save as text, properties and the preview through the menu bar.
    frame->mdiArea()->setActiveSubWindow(network);
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("网络.txt"));
    runner.Answer<CSaveAsTextSheet>([&](CSaveAsTextSheet &wizard) {
        for (int row = 0; row < 2; ++row)
            wizard.Page1()->Grid()->SetCheck(row, true);
        wizard.OnNext();
        wizard.OnNext();
        FindControlAs<QLineEdit>(&wizard, CSaveAsTextPage3::IdFileName)->setText(text);
        FindControlAs<QComboBox>(&wizard, CSaveAsTextPage3::IdEncoding)->setCurrentIndex(CSaveAsTextPage3::Utf8);
        wizard.OnOK();
        return wizard.result();
    });
    ASSERT_TRUE(Choose(Cmd::SaveAsText));
    QFile written(text);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "save as text wrote no file";
    EXPECT_TRUE(QString::fromUtf8(written.readAll()).contains(QStringLiteral("北一线")));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("保存完毕！")});
    messages.clear();

    int sheets = 0;
    runner.Answer<CTqPublicSheet>([&](CTqPublicSheet &sheet) {
        ++sheets;
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("文档属性"));
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(Choose(Cmd::DocProperties));
    EXPECT_EQ(sheets, 1);
    {
        ScopedPdfOutput pdf;
        ASSERT_TRUE(Choose(Cmd::FilePrintPreview));
        EXPECT_EQ(pdf.previews, 1);
    }
    shown.clear();
    ASSERT_TRUE(PressKeyInWindow(frame, Qt::Key_F12));
    EXPECT_EQ(shown, QStringList{QStringLiteral("CCalculatorDlg")});
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// A report and its child table show the report menu; switching to a form
// window from the window list switches to its menu and back; F12 opens
// the calculator in a report window; cascading gives every window room;
// the main frame's menu comes back with the last window gone.
TEST_F(WindowMenusDb, ReportWindowsShowTheReportMenuAndTheWindowMenuFindsEveryWindow)
{
    // A new report from the report module's page, saved as report 1.
    SelectModule(1);
    CTqbbTree *tree = CBbDataType::Current()->Tree();
    ASSERT_NE(tree, nullptr);
    tree->setCurrentItem(tree->topLevelItem(0));
    qsizetype before = frame->mdiArea()->subWindowList().size();
    ASSERT_TRUE(Choose(Cmd::FileNew));
    MdiChildFrame *report = NewestWindow(before);
    ASSERT_NE(report, nullptr) << messages.texts().join(u"\n").toStdString() << shown.join(u" ").toStdString();
    auto *doc = qobject_cast<CTqbbDoc *>(report->view()->document());
    ASSERT_NE(doc, nullptr);
    doc->LoadImage(SmallReport());
    runner.Answer<CBbSaveDlg>(NameMonthlyReport);
    ASSERT_TRUE(Choose(Cmd::FileSave));
    ASSERT_EQ(doc->nNo, 1) << messages.texts().join(u'\n').toStdString();
    ExpectMenuOfKind(QStringLiteral("report"), kReportMenu,
                     {{Cmd::ReportCalc, false}, {Cmd::ReportSummary, false}, {Cmd::FilePrintPreview, true},
                      {Cmd::SaveReportAsText, true}, {Cmd::InsertRowsColumns, true}, {Cmd::Calculator, true},
                      {Cmd::WindowCascade, true}},
                     QStringLiteral("填表(&I)"));

    // Its first child table, from the report chosen in the tree.
    before = frame->mdiArea()->subWindowList().size();
    ASSERT_TRUE(ChooseInTemplateBox(Cmd::FileNew));
    MdiChildFrame *child = NewestWindow(before);
    ASSERT_NE(child, nullptr) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(qobject_cast<CTqbbDoc *>(child->view()->document())->sSubNo, QStringLiteral("1"));
    ExpectMenuOfKind(QStringLiteral("child-table"), kReportMenu, {{Cmd::ReportCalc, true}, {Cmd::Calculator, true}},
                     QStringLiteral("编辑(&E)"));

    MdiChildFrame *network = OpenEntry(QStringLiteral("供电网络表"));
    ASSERT_NE(network, nullptr);
    EXPECT_EQ(MenuTitles(), kFormMenu);
    frame->mdiArea()->setActiveSubWindow(child);
    EXPECT_EQ(MenuTitles(), kReportMenu);

    // F12 in the report window.
    shown.clear();
    ASSERT_TRUE(PressKeyInWindow(frame, Qt::Key_F12));
    EXPECT_EQ(shown, QStringList{QStringLiteral("CCalculatorDlg")});

    // The window list names the three windows, the active one checked;
    // choosing the network table switches to the form menu, and back.
    auto [windows, cascade] = FindItem(Cmd::WindowCascade);
    ASSERT_NE(windows, nullptr);
    OpenPopup(windows);
    QStringList listed;
    QAction *networkItem = nullptr;
    for (QAction *action : windows->actions()) {
        if (action->isSeparator() || MenuBuilder::commandOf(action) != 0)
            continue;
        listed << action->text() + (action->isChecked() ? QStringLiteral(" ✓") : QString());
        if (action->text().endsWith(network->windowTitle()))
            networkItem = action;
    }
    windows->hide();
    EXPECT_EQ(listed, QStringList({u8("&1 ") + report->windowTitle(), u8("&2 ") + child->windowTitle() + u8(" ✓"),
                                   u8("&3 ") + network->windowTitle()}));
    ASSERT_NE(networkItem, nullptr);
    networkItem->trigger();
    EXPECT_EQ(frame->activeChild(), network);
    EXPECT_EQ(MenuTitles(), kFormMenu);
    frame->mdiArea()->setActiveSubWindow(report);
    EXPECT_EQ(MenuTitles(), kReportMenu);

    // Cascaded, every window lies inside the area with room for its grid.
    ASSERT_TRUE(Choose(Cmd::WindowCascade));
    const QRect area = frame->mdiArea()->viewport()->rect();
    for (QMdiSubWindow *window : frame->mdiArea()->subWindowList()) {
        const std::string name = window->windowTitle().toStdString();
        EXPECT_FALSE(window->isMaximized()) << name;
        EXPECT_TRUE(area.contains(window->geometry())) << name;
        EXPECT_GE(window->height(), area.height() / 2) << name;
        EXPECT_GE(window->width(), area.width() / 2) << name;
    }
    EXPECT_EQ(frame->activeChild(), report);
    EXPECT_EQ(frame->focusWidget(), report->view()) << "typing goes on into the report, not into its bars";
    EXPECT_TRUE(frame->windowTitle().endsWith(QStringLiteral(" - (1)月报"))) << frame->windowTitle().toStdString();
    SaveWithMenuOpen(QStringLiteral("窗口(&W)"), QStringLiteral("WindowMenu-cascaded"));

    // All closed: the main frame's own menu and keys.
    messages.queueAnswer(IDNO);
    messages.queueAnswer(IDNO);
    frame->mdiArea()->closeAllSubWindows();
    for (int round = 0; round < 2; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(frame->mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(MenuTitles(), kMainMenu);
    EXPECT_EQ(frame->activeAccelerators().size(), GlobalAccelerators().size());
}

} // namespace
