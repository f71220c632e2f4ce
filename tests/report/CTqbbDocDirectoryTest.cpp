// A report window's commands on the report directory, run on the table it
// shows as the menu runs them: who may run which, child tables generated,
// the table copied and pasted as a new report or as a structure, and the
// report-data exchange dialog opened in its mode.
#include "MessageRecorder.h"
#include "ReportYearApp.h"
#include "ScopedModalRunner.h"
#include "ScriptedReportDoc.h"
#include "TestImage.h"

#include "db/CDatabase.h"
#include "db/SqlHelpers.h"
#include "report/model/CBbDirItem.h"
#include "report/model/CTqbbDataStore.h"
#include "report/module/CReportExchangeDlg.h"
#include "res/CommandIds.h"
#include "res/MenuResource.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

// Runs commands on stored reports through their open windows. The fixture fills a year with
// reports 5 and 7 and logs in an operator with limited rights; the tests open documents on those
// numbers and query or execute commands. Results are read back from the database, the recorded
// messages or the exchange dialog's title. Documents work on the application's account database,
// so a login or a new table made mid-test shows in a document that is already open.
constexpr int kDirectoryCommands[] = {Cmd::MakeMonthTables, Cmd::MakeQuarterTables, Cmd::MakeUnitTables,
                                      Cmd::CopyReport,      Cmd::PasteReport,       Cmd::PasteStructure,
                                      Cmd::ExportReports,   Cmd::LoadReports};

// Walks the menu depth first, an entry before its popup. Entries that open a popup are added as
// well, which is harmless because the caller just asks whether a command is contained.
void CollectCommands(const QList<MenuItemResource> &items, QList<int> &commands)
{
    for (const MenuItemResource &item : items) {
        commands << item.command;
        CollectCommands(item.popup, commands);
    }
}

// Puts a report's directory rows into one string, the top row being "|月报" for report 5. The report
// number is left out so that two reports can be compared directly.
QString Entries(int number)
{
    CBbDirItemArray entries;
    EXPECT_TRUE(CBbDirItem::LoadList(QStringLiteral("Where nNo=%1 Order by nNo,sSubNo").arg(number), entries,
                                     GetAppDatabase()));
    QStringList rows;
    for (const CBbDirItem &entry : std::as_const(entries))
        rows << entry.sSubNo + u'|' + entry.sNa;
    return rows.join(u' ');
}

} // namespace

class CTqbbDocDirectoryDb : public testing::Test
{
protected:
    void SetUp() override
    {
        year.Start([](CDatabase &setup) {
            // An operator who may export report data but not load it.
            ASSERT_TRUE(ExecSql(&setup, QStringLiteral("Insert Into OPR Values ('104','王五',NULL)")));
            ASSERT_TRUE(ExecSql(&setup, QStringLiteral("Insert Into PWR(OPNO,PWR) Values ('104','0303')")));
            const CTqbbDataStore store(&setup);
            CTqbbData image = MakeImage(2, 2);
            // The same image is stored under two names, so a paste that also took over the top
            // name would show in report 7.
            image.sNa = QStringLiteral("月报");
            ASSERT_TRUE(store.SaveToDb(image, 5, QString(), false));
            image.sNa = QStringLiteral("年报");
            ASSERT_TRUE(store.SaveToDb(image, 7, QString(), false));
        });
        LogIn(QStringLiteral("104"));
        // The clipboard outlives a test; a report copied earlier would enable the paste commands
        // from the start.
        QGuiApplication::clipboard()->clear();
    }

    // Opens the account database for this operator, then loads the rights. It can be called again
    // to change the operator while documents stay open.
    void LogIn(const QString &operatorCode)
    {
        CTqApp &app = year.app;
        ASSERT_TRUE(app.m_accountDb.Open(&app.m_dsnInfo, kYear, operatorCode, false));
        app.m_accountDb.LoadRights();
    }

    // The stored report `number` as its window shows it.
    void OpenStored(ScriptedReportDoc &doc, int number)
    {
        // The path is empty, so these two fields tell which report to open and must be set before
        // onOpenDocument.
        doc.m_bInDatabase = true;
        doc.nNo = number;
        ASSERT_TRUE(doc.onOpenDocument(QString()));
        doc.SetPathName(QString(), true);
    }

    static bool Enabled(const CTqbbDoc &doc, int command)
    {
        CommandState state(command);
        // The document must claim the command itself; otherwise one that nobody handles would pass
        // for a disabled one.
        EXPECT_TRUE(doc.updateCommand(state)) << command;
        return state.enabled;
    }

    ReportYearApp year;
    MessageRecorder messages;
};

TEST_F(CTqbbDocDirectoryDb, TheReportWindowsMenuOffersTheCommandsToThoseWhoMayRunThem)
{
    QList<int> menu;
    CollectCommands(FindMenuResource(304)->popups, menu);
    for (int command : kDirectoryCommands)
        EXPECT_TRUE(menu.contains(command)) << command;

    ScriptedReportDoc unsaved;
    ASSERT_TRUE(unsaved.onNewDocument());
    ScriptedReportDoc stored;
    OpenStored(stored, 5);
    // An unsaved report has no directory entry to work on, so exporting is the one command it
    // offers.
    const struct
    {
        int command;
        bool onUnsaved;
        bool onStored;
    } cases[] = {
        {Cmd::MakeMonthTables, false, true},
        {Cmd::MakeQuarterTables, false, true},
        {Cmd::MakeUnitTables, false, false}, // no table PM
        {Cmd::CopyReport, false, true},
        {Cmd::PasteReport, false, false}, // nothing copied
        {Cmd::PasteStructure, false, false},
        {Cmd::ExportReports, true, true},
        {Cmd::LoadReports, false, false}, // no right 0304
    };
    for (const auto &expected : cases) {
        EXPECT_EQ(Enabled(unsaved, expected.command), expected.onUnsaved) << expected.command;
        EXPECT_EQ(Enabled(stored, expected.command), expected.onStored) << expected.command;
    }

    // States are worked out at each query: the open document offers the unit tables once PM
    // exists, even without rows.
    ASSERT_TRUE(ExecSql(GetAppDatabase(), QStringLiteral("Create Table PM (KNO Char(10))")));
    EXPECT_TRUE(Enabled(stored, Cmd::MakeUnitTables));
    ASSERT_TRUE(stored.executeCommand(Cmd::CopyReport));
    EXPECT_TRUE(Enabled(stored, Cmd::PasteReport));
    EXPECT_TRUE(Enabled(stored, Cmd::PasteStructure));
    EXPECT_FALSE(Enabled(unsaved, Cmd::PasteStructure)) << "no table to paste under";

    // PM exists and a report is copied by now, so it is the operator who makes the difference
    // here.
    LogIn(QStringLiteral("101"));
    for (int command : kDirectoryCommands)
        EXPECT_FALSE(Enabled(stored, command)) << "the administrator: " << command;
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

TEST_F(CTqbbDocDirectoryDb, CommandsWorkOnTheTableTheWindowShows)
{
    ScriptedReportDoc monthly;
    OpenStored(monthly, 5);
    ASSERT_TRUE(monthly.executeCommand(Cmd::MakeMonthTables));
    EXPECT_EQ(ReadLong(GetAppDatabase(), QStringLiteral("Select Count(*) From bbInfo7 Where nNo=5 And sNa='月'")),
              12);
    // Refused because the month tables already hang under the report; the test relies on the
    // message, not on the return value.
    monthly.executeCommand(Cmd::MakeQuarterTables);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("该表已有子表！")});
    messages.clear();

    // The copied report pasted into its own year: a second one, which
    // the window then opens (no report template in this program).
    ASSERT_TRUE(monthly.executeCommand(Cmd::CopyReport));
    ASSERT_TRUE(monthly.executeCommand(Cmd::PasteReport));
    EXPECT_EQ(ReadString(GetAppDatabase(), QStringLiteral("Select sNa From bbInfo7 Where nNo=8 And sSubNo=''")),
              QStringLiteral("复件_月报"));
    // The copy got 8, the number after the highest in use. It has the report's own row and its 12
    // month tables, 13 in all.
    EXPECT_EQ(ReadLong(GetAppDatabase(), QStringLiteral("Select Count(*) From bbInfo7 Where nNo=8")), 13);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("没有安装报表处理模块！")});
    messages.clear();

    // The same copy as a structure under report 7: its directory rows only.
    ScriptedReportDoc yearly;
    OpenStored(yearly, 7);
    ASSERT_TRUE(yearly.executeCommand(Cmd::PasteStructure));
    // Report 7 takes over the child rows but keeps its own name. The replacement touches the top
    // row alone, since the month rows end in "|月".
    EXPECT_EQ(Entries(7), Entries(5).replace(QStringLiteral("|月报"), QStringLiteral("|年报")));
    EXPECT_EQ(ReadLong(GetAppDatabase(), QStringLiteral("Select Count(*) From bbInfo6 Where nNo=7")), 0);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

TEST_F(CTqbbDocDirectoryDb, TheExchangeCommandOpensTheDialogInItsMode)
{
    ScriptedReportDoc doc;
    OpenStored(doc, 5);
    ScopedModalRunner runner;
    QStringList titles;
    // Answers the modal dialog, which would otherwise block the test; its title tells the mode.
    runner.Answer<CReportExchangeDlg>([&](CReportExchangeDlg &dialog) {
        titles << dialog.windowTitle();
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(doc.executeCommand(Cmd::ExportReports));
    EXPECT_EQ(titles, QStringList{QStringLiteral("导出报表")});
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}
