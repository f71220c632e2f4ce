// The keyboard reaches what the operator works on. While no document
// window is open the template box's list has the focus (after the login,
// after the last window closed), with an entry selected: Down, Return,
// Ctrl+O and File > Open work it. A report window brought to the front, by
// the window menu, Ctrl+Tab or the closing of another, gives its view the
// focus: what is typed lands in the report's cell, not in a box of its
// format bar. The program starts as a user starts it and is driven by key
// presses.
#include "DialogDriver.h"
#include "GridImage.h"
#include "KeyPress.h"
#include "LastLogin.h"
#include "MessageRecorder.h"
#include "ScopedModalRunner.h"
#include "ScopedProgramFolder.h"

#include "db/SqlHelpers.h"
#include "electricity/billing/CDlReportOpenDlg.h"
#include "electricity/billing/DlStatisticsDocuments.h"
#include "electricity/master/module/CDlDataType.h"
#include "electricity/master/module/CDlReportApp.h"
#include "electricity/master/network/CElnetQueryDlg.h"
#include "report/model/CTqbbDoc.h"
#include "report/model/CTqbbDocTemplate.h"
#include "report/module/CBbDataType.h"
#include "report/view/CTqbbChildFrm.h"
#include "report/view/CTqbbFormatBar.h"
#include "res/CommandIds.h"
#include "shell/frame/CTqMainFrm.h"
#include "shell/frame/CTqTemplateBox.h"
#include "toolkit/lists/CTqListCtrl.h"
#include "toolkit/printing/CFormPageSet.h"
#include "ui/View.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The program started on a year with a supply network, logged in as the
// administrator, who holds the rights of the electricity documents and
// the reports; the dialogs of opening are confirmed.
class KeyboardFocusDb : public testing::Test
{
protected:
    void SetUp() override
    {
        QStringList statements;
        for (const char *right : {"1401", "1402", "0301", "0302", "0303", "0304"})
            statements << QStringLiteral("Insert Into PWR Values ('101', '%1')").arg(QLatin1String(right));
        ASSERT_TRUE(PrepareLastLogin(source, statements));
        {
            CDatabase setup;
            ASSERT_TRUE(setup.Open(source.source(), kYear));
            CFormPageSet::CreatePageSetTable(&setup);
            CFormPageSet::CreateFontTable(&setup);
        }
        DlStatisticsForms::install(&documents);
        runner.Answer<CTqDlg>(PressOkToEveryDialog);
        runner.Answer<CElnetQueryDlg>([](CElnetQueryDlg &query) {
            FindControlAs<QComboBox>(&query, 1189)->setCurrentIndex(0);
            query.OnOK();
            return query.result();
        });
        runner.Answer<CDlReportOpenDlg>([](CDlReportOpenDlg &dialog) {
            dialog.OnOK();
            return dialog.result();
        });
        ASSERT_TRUE(app.InitInstance());
        frame = app.MainFrame();
        // The electricity tables are made at the login.
        for (const char *sql : {"Insert Into DirSheet Values('0','202406','101')",
                                "Insert Into Elnet(T,KNO,NA) Values('202406','01','城北变')",
                                "Insert Into Elnet(T,KNO,NA) Values('202406','0101','北一线')"})
            ASSERT_TRUE(ExecSql(GetAppDatabase(), QString::fromUtf8(sql))) << sql;
        messages.clear();
    }
    void TearDown() override
    {
        DlStatisticsForms::install(nullptr);
        if (!frame)
            return;
        frame->mdiArea()->closeAllSubWindows();
        Settle();
        frame->close();
        app.ExitInstance();
    }

    static void Settle()
    {
        QCoreApplication::processEvents();
        for (int round = 0; round < 2; ++round)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Alt with the title's letter opens a popup of the menu bar, then the
    // item's letter chooses in it.
    bool ChooseByKeys(Qt::Key title, Qt::Key item)
    {
        if (!PressKeyInWindow(frame, title, Qt::AltModifier))
            return false;
        auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!popup)
            return false;
        QTest::keyClick(popup, item);
        Settle();
        return true;
    }
    CTqListCtrl *EntryList() const { return qobject_cast<CTqListCtrl *>(GetDlDataType()->m_pModuleWindow); }
    // The selected entries' names.
    QStringList SelectedEntries() const
    {
        QStringList names;
        for (int row = 0; row < EntryList()->GetItemCount(); ++row) {
            if (EntryList()->IsItemSelected(row))
                names << EntryList()->GetItemText(row, 0);
        }
        return names;
    }
    qsizetype Windows() const { return frame->mdiArea()->subWindowList().size(); }

    ScopedProgramFolder folder;
    TestDataSource source;
    MessageRecorder messages;
    ScopedModalRunner runner;
    DlStatisticsDocuments documents;
    CDlReportApp app;
    CTqMainFrm *frame = nullptr;
};

TEST_F(KeyboardFocusDb, TheTemplateBoxTakesTheKeysWhileNoDocumentIsOpen)
{
    const QString network = QStringLiteral("供电网络表");
    const QString byOffice = QStringLiteral("用电营业管理报表(按营业机构)");
    // After the login.
    ASSERT_EQ(frame->TemplateBox()->SelectedModule(), 0);
    EXPECT_EQ(frame->focusWidget(), EntryList()->CurrentView());
    EXPECT_EQ(SelectedEntries(), QStringList{network});
    QCoreApplication::processEvents();
    frame->grab().toImage().save(QCoreApplication::applicationDirPath() + QStringLiteral("/TemplateBoxFocused.png"));
    // The details view lists one entry a line.
    EntryList()->executeCommand(Cmd::ViewDetails);

    ASSERT_TRUE(PressKeyInWindow(frame, Qt::Key_Down));
    EXPECT_EQ(SelectedEntries(), QStringList{byOffice});
    ASSERT_TRUE(PressKeyInWindow(frame, Qt::Key_Return));
    ASSERT_EQ(Windows(), 1) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(frame->activeDocument()->title(), byOffice);

    // The last window closed (File > Close): the list again, its entry
    // kept, which Ctrl+O opens.
    ASSERT_TRUE(ChooseByKeys(Qt::Key_F, Qt::Key_C));
    ASSERT_EQ(Windows(), 0);
    EXPECT_EQ(frame->focusWidget(), EntryList()->CurrentView());
    EXPECT_EQ(SelectedEntries(), QStringList{byOffice});
    ASSERT_TRUE(PressKeyInWindow(frame, Qt::Key_O, Qt::ControlModifier));
    ASSERT_EQ(Windows(), 1);
    EXPECT_EQ(frame->activeDocument()->title(), byOffice);

    ASSERT_TRUE(ChooseByKeys(Qt::Key_F, Qt::Key_C));
    ASSERT_EQ(Windows(), 0);
    EXPECT_EQ(frame->focusWidget(), EntryList()->CurrentView());
    ASSERT_TRUE(PressKeyInWindow(frame, Qt::Key_Up));
    EXPECT_EQ(SelectedEntries(), QStringList{network});
    ASSERT_TRUE(ChooseByKeys(Qt::Key_F, Qt::Key_O));
    ASSERT_EQ(Windows(), 1) << "File > Open opens the entry";
    EXPECT_EQ(frame->activeDocument()->title(), network);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// Two reports; each way of bringing one to the front, then "3" typed.
TEST_F(KeyboardFocusDb, TypingAfterSwitchingWindowsGoesIntoTheReport)
{
    frame->TemplateBox()->SelectModule(1);
    QTemporaryDir dir;
    QList<CTqbbDoc *> docs;
    QList<CTqbbChildFrm *> windows;
    for (const char *name : {"甲.KRZ", "乙.KRZ"}) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        ASSERT_TRUE(GridImage(3, 3).SaveFile(path));
        docs << CBbDataType::OpenReport(path, false, -1, QString(), false);
        ASSERT_NE(docs.last(), nullptr);
        windows << qobject_cast<CTqbbChildFrm *>(frame->activeChild());
        ASSERT_NE(windows.last(), nullptr);
    }
    const struct
    {
        const char *route;
        std::function<bool()> bringToFront;
        int window;
        bool closes;
    } routes[] = {
        {"窗口 > 1", [this] { return ChooseByKeys(Qt::Key_W, Qt::Key_1); }, 0, false},
        {"窗口 > 2", [this] { return ChooseByKeys(Qt::Key_W, Qt::Key_2); }, 1, false},
        {"Ctrl+Tab", [this] { return PressKeyInWindow(frame, Qt::Key_Tab, Qt::ControlModifier); }, 0, false},
        {"Ctrl+Tab", [this] { return PressKeyInWindow(frame, Qt::Key_Tab, Qt::ControlModifier); }, 1, false},
        {"文件 > 关闭", [this] { return ChooseByKeys(Qt::Key_F, Qt::Key_C); }, 0, true},
    };
    for (const auto &route : routes) {
        SCOPED_TRACE(route.route);
        // The report closed was typed into: it is not kept.
        if (route.closes)
            messages.queueAnswer(IDNO);
        ASSERT_TRUE(route.bringToFront());
        Settle();
        ASSERT_EQ(frame->activeChild(), windows[route.window]);
        CTqbbDoc *doc = docs[route.window];
        const QString before = doc->GetCellPart(doc->Cursor().column, doc->Cursor().row, 0);
        CTqbbFormatBar *bar = windows[route.window]->FormatBar();
        const QString face = bar->FontNameBox()->currentText();
        const QString size = bar->FontSizeBox()->currentText();
        ASSERT_TRUE(PressKeyInWindow(frame, Qt::Key_3));
        EXPECT_EQ(doc->GetCellPart(doc->Cursor().column, doc->Cursor().row, 0), before + u'3');
        EXPECT_EQ(bar->FontNameBox()->currentText(), face);
        EXPECT_EQ(bar->FontSizeBox()->currentText(), size);
    }
    // Nor is the other.
    messages.queueAnswer(IDNO);
}

} // namespace
