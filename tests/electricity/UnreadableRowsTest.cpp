// The windows that read their rows as they open, chosen in the menus of
// the started program while the year database cannot be read (another
// workstation holds its file, or the server ended the session or is
// stopped): the code tables, the card books, the supply network and the
// operators do not open after the one notice of the failure, and no next
// code is proposed from a read that failed. The next action opens them
// with their rows and proposes the code after the greatest.
#include "DatabaseOutage.h"
#include "DialogDriver.h"
#include "KeyPress.h"
#include "LastLogin.h"
#include "MenuChoice.h"
#include "MessageRecorder.h"
#include "ScopedProgramFolder.h"
#include "TestText.h"
#include "UnreadableYear.h"
#include "WindowTextFit.h"

#include "db/SqlHelpers.h"
#include "electricity/billing/CDfSumCondDlg.h"
#include "electricity/master/cardbooks/CCardBookEditDlg.h"
#include "electricity/master/codes/CCodeTableEditDlg.h"
#include "electricity/master/module/CDlReportApp.h"
#include "res/CommandIds.h"
#include "shell/admin/COperatorRightsDlg.h"
#include "shell/frame/CTqMainFrm.h"
#include "toolkit/lists/CTqListCtrl.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// A window of the menus: the command that opens it and a code its rows
// show once they are read.
struct MenuWindow
{
    const char *name;
    int command;
    const char *code;
};

const MenuWindow kWindows[] = {
    {"CBranchCoDlg", Cmd::BranchCompanies, "1"},   {"CDepartDlg", Cmd::Departments, "11"},
    {"CUserClassDlg", Cmd::UserClasses, "01"},     {"CPriceClassDlg", Cmd::PriceClasses, "01"},
    {"CCardBookListDlg", Cmd::CardBooks, "11001"}, {"CPowerNetworkDlg", Cmd::PowerNetwork, "01"},
    {"COperatorRightsDlg", Cmd::Operators, "101"},
};

// The program started as the administrator, who holds the rights of the
// code tables, the card books and the network besides his own; each table
// holds one row.
class UnreadableRowsDb : public testing::Test
{
protected:
    explicit UnreadableRowsDb(TestDataSource::Engine engine = TestDataSource::Engine::UnderTest) : source(engine) {}

    void SetUp() override
    {
        QStringList rights;
        for (const char *right : {"0051", "0052", "0053", "0054", "0056", "0061"})
            rights << QStringLiteral("Insert Into PWR Values ('101', '%1')").arg(QLatin1String(right));
        ASSERT_TRUE(PrepareLastLogin(source, rights));
        runner.Answer<CTqDlg>(PressOkToEveryDialog);
        ASSERT_TRUE(app.InitInstance());
        frame = app.MainFrame();
        // The electricity tables are made at the login.
        for (const char *sql : {"Insert Into Dlco(KNO,NA) Values('1','一分公司')",
                                "Insert Into Depart(KNO,NA,ADR) Values('11','城区所','解放路1号')",
                                "Insert Into UserClass(KNO,NA) Values('01','工业')",
                                "Insert Into ElPriceCl(KNO,NA) Values('01','居民')",
                                "Insert Into KBook(KNO,NA) Values('11001','一本')",
                                "Insert Into Depart(KNO,NA,ADR) Values('12','郊区所','建设路2号')",
                                "Insert Into DirSheet Values('0','202406','101')",
                                "Insert Into Elnet(T,KNO,NA) Values('202406','01','城北变')",
                                "Insert Into Elnet(T,KNO,NA) Values('202406','0101','北一线')"})
            ASSERT_TRUE(ExecSql(GetAppDatabase(), u8(sql))) << sql;
        // Every window that opens is recorded with the codes of its lists
        // and cancelled, unless a test answers it itself.
        runner.Answer<CTqDlg>([this](CTqDlg &dialog) {
            const QString name = QString::fromLatin1(dialog.metaObject()->className());
            QStringList codes;
            for (const CTqListCtrl *list : dialog.findChildren<CTqListCtrl *>()) {
                for (int row = 0; row < list->GetItemCount(); ++row)
                    codes << list->GetItemText(row, 0);
            }
            opened.append({name, codes});
            EXPECT_TRUE(CutTexts(&dialog).isEmpty()) << name.toStdString();
            SaveWindowPng(&dialog, QStringLiteral("Unreadable-") + name);
            dialog.hide();
            return int(QDialog::Rejected);
        });
        messages.clear();
    }
    void TearDown() override
    {
        if (!frame)
            return;
        frame->close();
        app.ExitInstance();
    }

    bool choose(int command)
    {
        QCoreApplication::processEvents();
        const bool chosen = ChooseMenuItem(frame, command);
        QCoreApplication::processEvents();
        return chosen;
    }

    ScopedProgramFolder folder;
    TestDataSource source;
    MessageRecorder messages;
    ScopedModalRunner runner;
    CDlReportApp app;
    CTqMainFrm *frame = nullptr;
    // Each window that opened: its class and the codes its lists showed.
    QList<std::pair<QString, QStringList>> opened;
};

// Chosen while the year cannot be read, each window tells that alone and
// does not open; chosen again in the next action it opens with its rows.
TEST_F(UnreadableRowsDb, AWindowWhoseRowsCannotBeReadDoesNotOpen)
{
    for (const MenuWindow &w : kWindows) {
        SCOPED_TRACE(w.name);
        {
            UnreadableYear unreadable(source, GetAppDatabase()->engine());
            ASSERT_TRUE(choose(w.command));
            EXPECT_EQ(messages.texts(), QStringList{DatabaseOutage::Notice()})
                << messages.texts().join(u'|').toStdString();
            EXPECT_TRUE(opened.isEmpty()) << opened.value(0).first.toStdString() << " opened with "
                                          << opened.value(0).second.join(u' ').toStdString();
        }
        EndOfAction();
        messages.clear();
        opened.clear();
        ASSERT_TRUE(choose(w.command));
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].first, QLatin1String(w.name));
        EXPECT_TRUE(opened[0].second.contains(QLatin1String(w.code))) << opened[0].second.join(u' ').toStdString();
        EndOfAction();
        messages.clear();
        opened.clear();
    }
}

// The fee statistics' conditions offer the banks as they open: while the
// year cannot be read they tell that alone and do not open with no bank to
// choose; in the next action they open with the bank.
TEST_F(UnreadableRowsDb, TheFeeStatisticsConditionsWhoseBanksCannotBeReadDoNotOpen)
{
    ASSERT_TRUE(ExecSql(GetAppDatabase(), u8("Insert Into glBank(KNO,NA) Values('01','工商银行')")));
    QStringList banks;
    runner.Answer<CDfSumCondDlg>([&banks](CDfSumCondDlg &dialog) {
        const QComboBox *bank = FindControlAs<QComboBox>(&dialog, CDfSumCondDlg::IdBank);
        for (int i = 0; i < bank->count(); ++i)
            banks << bank->itemText(i);
        return int(QDialog::Rejected);
    });
    const auto open = [] { return CDfSumCondDlg(GetAppDatabase(), 0, QStringList(7, QString())).DoModal(); };
    {
        UnreadableYear unreadable(source, GetAppDatabase()->engine());
        EXPECT_EQ(open(), int(QDialog::Rejected));
        EXPECT_EQ(messages.texts(), QStringList{DatabaseOutage::Notice()}) << messages.texts().join(u'|').toStdString();
        EXPECT_TRUE(banks.isEmpty()) << "opened with " << banks.join(u' ').toStdString();
    }
    EndOfAction();
    messages.clear();
    open();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(banks, (QStringList{QStringLiteral("全部"), QStringLiteral("01 工商银行")}));
}

// A list whose new row needs the next code: the code of the one row a
// table holds, and the code proposed after it.
struct NextCodeCase
{
    int command;
    const char *proposed;
};

const NextCodeCase kNextCodes[] = {
    {Cmd::BranchCompanies, "2"}, {Cmd::Departments, "13"}, {Cmd::UserClasses, "02"},
    {Cmd::PriceClasses, "02"},   {Cmd::CardBooks, "002"},
};

// New (Ctrl+N in the list) while the year cannot be read says that alone
// and opens no edit dialog with a code guessed from nothing; the next
// Ctrl+N proposes the code after the greatest.
TEST_F(UnreadableRowsDb, NoNextCodeIsProposedFromAReadThatFailed)
{
    for (const NextCodeCase &c : kNextCodes) {
        SCOPED_TRACE(c.command);
        QStringList proposed;
        std::optional<QStringList> whileUnreadable;
        runner.Answer<CTqDlg>([&](CTqDlg &dialog) {
            CTqListCtrl *list = dialog.findChild<CTqListCtrl *>();
            for (int row = 0; row < list->GetItemCount(); ++row)
                list->SetItemSelected(row, false);
            {
                UnreadableYear unreadable(source, GetAppDatabase()->engine());
                PressKey(list->CurrentView(), Qt::Key_N, QString(), Qt::ControlModifier);
                whileUnreadable = messages.texts();
                EXPECT_TRUE(proposed.isEmpty()) << proposed.join(u' ').toStdString();
            }
            EndOfAction();
            messages.clear();
            PressKey(list->CurrentView(), Qt::Key_N, QString(), Qt::ControlModifier);
            EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
            return int(QDialog::Rejected);
        });
        runner.Answer<CCodeTableEditDlg>([&proposed](CCodeTableEditDlg &edit) {
            proposed << edit.findChildren<QLineEdit *>().value(0)->text();
            return int(QDialog::Rejected);
        });
        runner.Answer<CCardBookEditDlg>([&proposed](CCardBookEditDlg &edit) {
            proposed << FindControlAs<QLineEdit>(&edit, CCardBookEditDlg::IdNumber)->text();
            return int(QDialog::Rejected);
        });
        ASSERT_TRUE(choose(c.command));
        ASSERT_TRUE(whileUnreadable.has_value()) << "the list opened";
        EXPECT_EQ(*whileUnreadable, QStringList{DatabaseOutage::Notice()}) << whileUnreadable->join(u'|').toStdString();
        EXPECT_EQ(proposed, QStringList{QLatin1String(c.proposed)});
        EndOfAction();
        messages.clear();
    }
}

// A window and a choice made in it that reads other rows: what the window
// shows of it.
struct Choice
{
    int command;
    std::function<void(CTqDlg &)> choose;
    std::function<QString(CTqDlg &)> shown;
};

QString ListCodes(const CTqListCtrl *list)
{
    QStringList codes;
    for (int row = 0; row < list->GetItemCount(); ++row)
        codes << list->GetItemText(row, 0) + (list->IsItemSelected(row) ? QStringLiteral("*") : QString());
    return codes.join(u' ');
}

// In an open window, another office, operator or network level whose rows
// cannot be read is not gone to: the notice alone, and the window shows
// what it showed. The same choice in the next action is made.
TEST_F(UnreadableRowsDb, AChoiceWhoseRowsCannotBeReadIsNotMade)
{
    const Choice choices[] = {
        {Cmd::CardBooks,
         [](CTqDlg &dialog) { PressKey(dialog.findChild<QComboBox *>(), Qt::Key_Down); },
         [](CTqDlg &dialog) {
             return dialog.findChild<QComboBox *>()->currentText() + u'|'
                    + ListCodes(dialog.findChild<CTqListCtrl *>());
         }},
        {Cmd::Operators,
         [](CTqDlg &dialog) {
             PressKey(FindControlAs<CTqListCtrl>(&dialog, COperatorRightsDlg::IdOperators)->CurrentView(),
                      Qt::Key_Down);
         },
         [](CTqDlg &dialog) {
             return FindControlAs<QLabel>(&dialog, COperatorRightsDlg::IdCaption)->text() + u'|'
                    + ListCodes(FindControlAs<CTqListCtrl>(&dialog, COperatorRightsDlg::IdOperators));
         }},
        {Cmd::PowerNetwork,
         [](CTqDlg &dialog) { PressKey(dialog.findChild<CTqListCtrl *>()->CurrentView(), Qt::Key_Right); },
         [](CTqDlg &dialog) { return ListCodes(dialog.findChild<CTqListCtrl *>()); }},
    };
    for (const Choice &c : choices) {
        SCOPED_TRACE(c.command);
        QStringList shown;
        QStringList told;
        runner.Answer<CTqDlg>([&](CTqDlg &dialog) {
            shown << c.shown(dialog);
            {
                UnreadableYear unreadable(source, GetAppDatabase()->engine());
                c.choose(dialog);
                told = messages.texts();
            }
            shown << c.shown(dialog);
            EndOfAction();
            messages.clear();
            c.choose(dialog);
            shown << c.shown(dialog);
            told << messages.texts();
            return int(QDialog::Rejected);
        });
        ASSERT_TRUE(choose(c.command));
        ASSERT_EQ(shown.size(), 3);
        EXPECT_EQ(told, QStringList{DatabaseOutage::Notice()}) << told.join(u'|').toStdString();
        EXPECT_EQ(shown[1], shown[0]);
        EXPECT_NE(shown[2], shown[0]) << shown[2].toStdString();
        EndOfAction();
        messages.clear();
    }
}

// On a server of its own, which the test stops.
class UnreadableRowsServerDb : public UnreadableRowsDb, public testing::WithParamInterface<DatabaseOutage::Kind>
{
protected:
    UnreadableRowsServerDb() : UnreadableRowsDb(TestDataSource::Engine::OwnServer) {}
};

// The branch companies chosen while the server is gone: the loss alone,
// no list. With the server back the list shows the company there, new
// proposes the next code and stores it.
TEST_P(UnreadableRowsServerDb, TheBranchCompaniesWithoutTheirServerTellTheLossAlone)
{
    if (!TestDataSource::usesPostgres())
        GTEST_SKIP() << "an embedded database has no server to lose";
    {
        DatabaseOutage outage(source, GetAppDatabase()->engine(), kYear, GetParam());
        outage.Start();
        ASSERT_TRUE(choose(Cmd::BranchCompanies));
        EXPECT_EQ(messages.texts(), QStringList{DatabaseOutage::Notice()})
            << messages.texts().join(u'|').toStdString();
        EXPECT_TRUE(opened.isEmpty());
    }
    EndOfAction();
    messages.clear();
    QStringList shown;
    runner.Answer<CTqDlg>([&](CTqDlg &dialog) {
        CTqListCtrl *list = dialog.findChild<CTqListCtrl *>();
        for (int row = 0; row < list->GetItemCount(); ++row)
            shown << list->GetItemText(row, 0);
        PressKey(list->CurrentView(), Qt::Key_N, QString(), Qt::ControlModifier);
        return int(QDialog::Rejected);
    });
    // The edit dialog runs again after each row it saved: the second run
    // is cancelled.
    QStringList proposed;
    runner.Answer<CCodeTableEditDlg>([&proposed](CCodeTableEditDlg &edit) {
        proposed << edit.findChildren<QLineEdit *>().value(0)->text();
        if (proposed.size() > 1)
            return int(QDialog::Rejected);
        edit.findChildren<QLineEdit *>().value(1)->setText(QStringLiteral("二分公司"));
        edit.OnOK();
        return edit.result();
    });
    ASSERT_TRUE(choose(Cmd::BranchCompanies));
    EXPECT_EQ(shown, QStringList{QStringLiteral("1")});
    EXPECT_EQ(proposed, (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(ReadString(GetAppDatabase(), QStringLiteral("Select NA From Dlco Where KNO='2'")),
              QStringLiteral("二分公司"));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, UnreadableRowsServerDb, testing::ValuesIn(DatabaseOutage::Kinds()),
                         OutageKindName);

} // namespace
