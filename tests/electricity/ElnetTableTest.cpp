// The supply-network table opened from the module's template list: the
// query dialog's checks and its node picker, the rows of a line's subtree
// and of the whole network with their cells, the node code proposed again,
// the column heads of the default form for the column choices, and the
// view: its notes on screen and paper (a PNG beside the test binary and a
// PDF read back), its menu, the refresh, and finding a text from the keys;
// the operator's own form kept when it cannot be read as the table opens.
#include "DatabaseOutage.h"
#include "DialogDriver.h"
#include "FailedRead.h"
#include "KeyPress.h"
#include "LastLogin.h"
#include "MessageRecorder.h"
#include "PrintTestSupport.h"
#include "ScopedModalRunner.h"
#include "ScopedProgramFolder.h"
#include "TestText.h"
#include "WindowTextFit.h"

#include "db/CTqDbRd.h"
#include "db/SqlHelpers.h"
#include "electricity/master/module/CDlDataType.h"
#include "electricity/master/module/CDlReportApp.h"
#include "electricity/master/network/CElnetDoc.h"
#include "electricity/master/network/CElnetQueryDlg.h"
#include "electricity/master/network/CElnetView.h"
#include "electricity/master/network/CPowerNetworkDlg.h"
#include "forms/view/CFormChildFrm.h"
#include "forms/view/CFormFindDlg.h"
#include "res/CommandIds.h"
#include "shell/frame/COutBox.h"
#include "shell/frame/CTqMainFrm.h"
#include "toolkit/lists/CHierList.h"
#include "toolkit/lists/CTqListCtrl.h"
#include "toolkit/printing/CFormPageSet.h"
#include "ui/MenuBuilder.h"
#include "ui/View.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QStatusBar>

#include <gtest/gtest.h>

namespace {

// What the query dialog is given: the period item to select (-1: none,
// as typed nothing) and the node code.
struct QueryInput
{
    // The box lists the older period first: with the seeded network 0 is 202401 and 1 is 202406,
    // although the dialog starts on 202406.
    int period;
    // Read as Latin-1 by fill, so plain digits; empty asks for the whole network.
    const char *code;
};

// The program started with the operator "101" logged in. Periods 202401
// (older, node 01 alone) and 202406:
//   01 城北变 ─ 0101 北一线 ─ 010101 (S9, 315 kVA), 010102 (model 09
//            │                 unknown, 12345 kVA), 010103 (no capacity)
//            └ 0102 北二线
//   02 城南变
class ElnetTableDb : public testing::Test
{
protected:
    void SetUp() override
    {
        // The operator may open the table.
        ASSERT_TRUE(PrepareLastLogin(source, {QStringLiteral("Insert Into PWR Values ('101','1401')")}));
        {
            // These tables are made over a connection of their own, which ends with this block,
            // before the program starts and opens the year database itself.
            CDatabase setup;
            ASSERT_TRUE(setup.Open(source.source(), kYear));
            CFormPageSet::CreatePageSetTable(&setup);
            CFormPageSet::CreateFontTable(&setup);
        }
        // Has to be in place before InitInstance, because a dialog run during the start would
        // otherwise wait for a user.
        runner.Answer<CTqDlg>(PressOkToEveryDialog);
        ASSERT_TRUE(app.InitInstance());
        // Drops what the start itself reported, so that the tests can compare the recorded
        // messages exactly.
        messages.clear();
        frame = app.MainFrame();
    }
    void TearDown() override
    {
        frame->mdiArea()->closeAllSubWindows();
        // Deletions put off with deleteLater wait for an event loop, and none is running here.
        // Sending them by hand frees the closed windows while the frame and the application still
        // exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frame->close();
        app.ExitInstance();
    }

    // A failing ASSERT leaves just this helper: the test is marked failed, but its next statements
    // still run.
    static void exec(const QString &sql) { ASSERT_TRUE(ExecSql(GetAppDatabase(), sql)) << sql.toStdString(); }
    // A model marks the node as a transformer: it then also gets a maker and a date of
    // manufacture, which stay empty for substations and lines.
    static void addNode(const char *period, const char *code, const char *name, const char *model = "",
                        int capacity = 0)
    {
        // The code goes in twice, as KNO and at the end of the address: 010101 with model 01 and
        // 315 becomes 地址010101, 01, 315, 某厂, 20200101. The first arg call fills %1 to %4 together,
        // and the later calls take the lowest numbers left, so their order matters.
        exec(QStringLiteral("Insert Into Elnet(T,KNO,NA,ADR,SPE,RONL,SCC,T0) "
                            "Values('%1','%2','%3','地址%2','%4',%5,'%6','%7')")
                 .arg(QLatin1String(period), QLatin1String(code), u8(name), QLatin1String(model))
                 .arg(capacity)
                 .arg(*model ? u8("某厂") : QString(), *model ? QStringLiteral("20200101") : QString()));
    }
    static void seedNetwork()
    {
        // The second and third values are what the period box shows, as in "202406 101". Without
        // such a row a period cannot be chosen, whatever Elnet holds.
        exec(QStringLiteral("Insert Into DirSheet Values('0','202401','101')"));
        exec(QStringLiteral("Insert Into DirSheet Values('0','202406','101')"));
        // Translates the model code stored in a node into the name the table shows, 01 into S9.
        // Code 09 gets no row on purpose, for the transformer with an unknown model.
        exec(QStringLiteral("Insert Into Byq(KNO,NA) Values('01','S9')"));
        addNode("202401", "01", "旧城北变");
        addNode("202406", "01", "城北变");
        addNode("202406", "0101", "北一线");
        addNode("202406", "010101", "一号变", "01", 315);
        addNode("202406", "010102", "二号变", "09", 12345);
        addNode("202406", "010103", "三号变", "01", 0);
        addNode("202406", "0102", "北二线");
        addNode("202406", "02", "城南变");
    }

    // Opens the table through the module's template list; the query dialog
    // is answered by `answer`. The document, null when none opened.
    CElnetDoc *open(const std::function<int(CElnetQueryDlg &)> &answer)
    {
        // The answer is registered before the document is opened, because OpenDocument runs the
        // query dialog inside its call and returns after it has closed.
        ScopedModalRunner scoped;
        scoped.Answer<CElnetQueryDlg>(answer);
        CDlDataType *module = GetDlDataType();
        auto *list = qobject_cast<CTqListCtrl *>(module->m_pModuleWindow);
        if (!list)
            return nullptr;
        // Sets the selection of each row, so that 供电网络表 is the one selected whatever was selected
        // before.
        for (int row = 0; row < list->GetItemCount(); ++row)
            list->SetItemSelected(row, list->GetItemText(row, 0) == QStringLiteral("供电网络表"));
        module->OpenDocument();
        // The last window is taken for the new one. Close earlier windows before opening again:
        // after a refused query this would otherwise return the old document instead of null.
        const QList<QMdiSubWindow *> windows = frame->mdiArea()->subWindowList();
        auto *child = windows.isEmpty() ? nullptr : qobject_cast<CFormChildFrm *>(windows.last());
        return child ? qobject_cast<CElnetDoc *>(child->view()->document()) : nullptr;
    }
    CElnetDoc *open(QueryInput input)
    {
        return open([input](CElnetQueryDlg &query) { return fill(query, input); });
    }
    // Serves both as the answer to a running dialog and for a dialog the test has built itself.
    static int fill(CElnetQueryDlg &query, QueryInput input)
    {
        FindControlAs<QComboBox>(&query, 1189)->setCurrentIndex(input.period);
        FindControlAs<QLineEdit>(&query, 1190)->setText(QLatin1String(input.code));
        // OnOK makes the dialog's checks. When one refuses, the dialog is not accepted and
        // result() still has the value a QDialog starts with, Rejected.
        query.OnOK();
        return query.result();
    }
    // The cells are node, name, address, capacity, model, maker and date, so an empty row reads as
    // six bars. A row past the end gives an empty text instead of an out-of-range access.
    static QString rowText(const CElnetDoc &doc, int row) { return doc.Rows().value(row).join(u'|'); }
    // Looks at the first window and uses the document just as a null check, so it gives the right
    // view only while a single table is open.
    CElnetView *view(CElnetDoc *doc) const
    {
        auto *child = qobject_cast<CFormChildFrm *>(frame->mdiArea()->subWindowList().value(0));
        return child && doc ? qobject_cast<CElnetView *>(child->view()) : nullptr;
    }
    // The notes as the view fills them, "name=text" in form order.
    static QString noteTexts(CElnetView &view)
    {
        QStringList texts;
        // Each note is taken by value, since FillNoteText writes the text into the note it is
        // given and the form's own notes are not to change.
        for (CFormHeadNote note : view.FormCopy().m_headNotes) {
            view.FillNoteText(note);
            texts << note.sNote + u'=' + note.sWords;
        }
        return texts.join(u'|');
    }

    // The stored form of a kind, every table's rows in order.
    static QString storedForm(int kind)
    {
        // Each select joins its columns into one text, because the loop reads one value per row.
        // Sorting by that text makes two calls comparable whatever order the database returns the
        // rows in.
        QStringList all;
        const QString where = QStringLiteral(" Where nFlag=%1").arg(kind);
        for (const char *select : {"Select RTrim(sFna)||'/'||nOpen||'/'||nTopNum From TqFormList",
                                   "Select nCol||'/'||nType||'/'||nFact||'/'||RTrim(sFormula) From TqFormFormula",
                                   "Select nCol1||'/'||nRow1||'/'||RTrim(sWords) From TqFormTopWord",
                                   "Select bIsTail||'/'||nRow||'/'||RTrim(sNote)||'/'||RTrim(sWords) From TqFormHeadNote"}) {
            QStringList rows;
            CTqDbRd rd(0, 0, 1, GetAppDatabase());
            for (rd.Open(QLatin1String(select) + where + QStringLiteral(" Order By 1")); rd.IsOpen() && !rd.IsEOF();
                 rd.MoveNext())
                rows << rd.m_strValues[0];
            all << rows.join(u' ');
        }
        return all.join(u'\n');
    }
    // Call this between two openings in one test, as open takes the last window for the new one.
    // Document and view pointers from before must not be used afterwards.
    void closeAll()
    {
        frame->mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Members are destroyed in reverse order, so the application goes first, while the folder, the
    // data source and the message recorder it works with still exist.
    ScopedProgramFolder folder;
    TestDataSource source;
    MessageRecorder messages;
    ScopedModalRunner runner;
    CDlReportApp app;
    CTqMainFrm *frame = nullptr;
};

TEST_F(ElnetTableDb, TheQueryRefusesCodesThatNameNoSubstationOrLineOfThePeriod)
{
    seedNetwork();
    // The cases follow the order of the checks: a period must be chosen, then the code must be
    // empty or have 2 or 4 digits, then it must exist in that period. So "010" fails for its
    // length, while "09" gets as far as the search.
    const struct
    {
        QueryInput input;
        const char *message; // "" for an accepted query
        const char *period;
    } cases[] = {
        {{-1, ""}, "未选择启用时间！", ""},
        {{1, "0"}, "网络节点代码长度应为 2 或 4", ""},
        {{1, "010"}, "网络节点代码长度应为 2 或 4", ""},
        {{1, "09"}, "网络节点代码“09”不存在！", ""},
        {{0, "0101"}, "网络节点代码“0101”不存在！", ""}, // not in the older period
        {{0, "01"}, "", "202401"},
        {{1, "0101"}, "", "202406"},
        {{1, ""}, "", "202406"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input.code);
        messages.clear();
        // A new dialog for each case, so that neither a refused entry nor an earlier result
        // carries over.
        CElnetQueryDlg query(GetAppDatabase(), QString());
        query.InitDialog();
        EXPECT_EQ(FindControlAs<QComboBox>(&query, 1189)->currentText(), QStringLiteral("202406 101"))
            << "the latest period first";
        const int result = fill(query, c.input);
        EXPECT_EQ(messages.texts().join(u'\n'), u8(c.message));
        // The expected result follows from the message: a case without one must be accepted.
        EXPECT_EQ(result, *c.message ? QDialog::Rejected : QDialog::Accepted);
        if (result == QDialog::Accepted) {
            // The period comes back without the operator code that the box shows after it: "202406
            // 101" gives 202406.
            EXPECT_EQ(query.Period(), QLatin1String(c.period));
        }
    }
}

TEST_F(ElnetTableDb, WithoutANetworkPeriodTheQueryClosesAndNothingOpens)
{
    // The network is not seeded, so there is no period to offer. The exact comparison below also
    // rules out a second message, such as the one for a period not chosen.
    EXPECT_EQ(open(QueryInput{-1, ""}), nullptr);
    EXPECT_EQ(messages.texts(), QStringList{u8("未定义供电网络表！\n请先在菜单“设置”→“供电网络”中定义供电网络。")})
        << "names the entry that defines it";
    EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty());
}

// Return in the period or in the node opens the query at once, as 确定
// (the default button) does: a clerk with nothing to type presses it
// once. A node that is not there keeps the box, the node to be typed again.
TEST_F(ElnetTableDb, ReturnInThePeriodOrTheNodeOpensTheQuery)
{
    seedNetwork();
    for (const int field : {1189, 1190}) {
        SCOPED_TRACE(field);
        int presses = 0;
        // The dialog is shown and active before a key is sent, so that Return takes the way it
        // takes for a user: from the field to the default button.
        CElnetDoc *doc = open([&](CElnetQueryDlg &query) {
            query.show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&query));
            EXPECT_TRUE(FindControlAs<QPushButton>(&query, DlgId::Ok)->isDefault());
            EXPECT_EQ(CutTexts(&query), QStringList{});
            SaveWindowPng(&query, QStringLiteral("ElnetQuery"));
            QWidget *focus = FindControl(&query, field);
            focus->setFocus();
            // The limit of three ends the loop when Return does not close the box; the count
            // checked below then fails instead of the test hanging.
            while (query.isVisible() && presses < 3) {
                QTest::keyClick(focus, Qt::Key_Return);
                ++presses;
            }
            return query.result();
        });
        ASSERT_NE(doc, nullptr);
        // One press with nothing typed is enough because the dialog already stands on the latest
        // period, and an empty node means the whole network.
        EXPECT_EQ(presses, 1);
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
        closeAll();
    }
    // Both entries are made in one run of the dialog: 09 has to leave it open, so that 0102 can be
    // typed into the same box.
    CElnetDoc *line = open([&](CElnetQueryDlg &query) {
        query.show();
        auto *code = FindControlAs<QLineEdit>(&query, 1190);
        code->setText(QStringLiteral("09"));
        QTest::keyClick(code, Qt::Key_Return);
        EXPECT_TRUE(query.isVisible());
        // Asks the dialog for its focus widget rather than the field for hasFocus, which would
        // also need the window to be active.
        EXPECT_EQ(query.focusWidget(), code);
        code->setText(QStringLiteral("0102"));
        QTest::keyClick(code, Qt::Key_Return);
        return query.result();
    });
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->NodeName(), u8("北二线"));
    EXPECT_EQ(messages.texts(), QStringList{u8("网络节点代码“09”不存在！")});
}

TEST_F(ElnetTableDb, ThePickerSetsTheNodeAndItsPeriod)
{
    seedNetwork();
    CElnetQueryDlg query(GetAppDatabase(), QStringLiteral("0102"));
    query.InitDialog();
    // The older period has no node 0101. Picking that line therefore has to move the period to
    // 202406 as well, which the last check expects.
    FindControlAs<QComboBox>(&query, 1189)->setCurrentIndex(0);
    ScopedModalRunner scoped;
    QString startedAt;
    scoped.Answer<CPowerNetworkDlg>([&](CPowerNetworkDlg &network) {
        // Read inside the answer, because the picker is open just while the click below is being
        // handled.
        startedAt = network.ChosenCode();
        CTqListCtrl *list = network.List();
        for (int row = 0; row < list->GetItemCount(); ++row)
            list->SetItemSelected(row, list->GetItemText(row, 0) == QStringLiteral("0101"));
        network.OnOK();
        return network.result();
    });
    FindControlAs<QPushButton>(&query, 1191)->click();
    EXPECT_EQ(startedAt, QStringLiteral("01")) << "opened at the line typed";
    EXPECT_EQ(FindControlAs<QLineEdit>(&query, 1190)->text(), QStringLiteral("0101"));
    EXPECT_EQ(FindControlAs<QComboBox>(&query, 1189)->currentText(), QStringLiteral("202406 101"));
}

TEST_F(ElnetTableDb, ALineListsItselfAndItsTransformersAndIsProposedAgain)
{
    seedNetwork();
    CElnetDoc *doc = open(QueryInput{1, "0101"});
    ASSERT_NE(doc, nullptr) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(doc->NodeName(), u8("北一线"));
    EXPECT_EQ(doc->Period(), QStringLiteral("202406"));
    // Just the label is compared, since the date after it depends on the day of the run.
    EXPECT_TRUE(doc->PrintDate().startsWith(u8("打印日期： ")));
    // The line and the three nodes whose codes begin with 0101; its substation 01 and its
    // neighbour 0102 stay out.
    ASSERT_EQ(doc->Rows().size(), 4);
    // A line has no capacity, model, maker or date, hence the four empty cells at the end.
    EXPECT_EQ(rowText(*doc, 0), u8("0101|北一线|地址0101||||"));
    EXPECT_EQ(rowText(*doc, 1), u8("010101|一号变|地址010101|315|S9|某厂|20200101"));
    EXPECT_EQ(rowText(*doc, 2), u8("010102|二号变|地址010102|12345||某厂|20200101"))
        << "five digits without a separator; an unknown model shows nothing";
    // A capacity of 0 is shown as an empty cell, while the known model 01 still shows S9.
    EXPECT_EQ(rowText(*doc, 3), u8("010103|三号变|地址010103||S9|某厂|20200101"));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();

    // The next opening proposes the line again.
    frame->mdiArea()->closeAllSubWindows();
    // The window has to be gone before the refused opening below, or open would return this
    // document instead of null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QString proposed;
    // The answer reads the proposed code and then cancels, so nothing is opened.
    EXPECT_EQ(open([&](CElnetQueryDlg &query) {
                  proposed = FindControlAs<QLineEdit>(&query, 1190)->text();
                  return int(QDialog::Rejected);
              }),
              nullptr);
    EXPECT_EQ(proposed, QStringLiteral("0101"));
}

TEST_F(ElnetTableDb, AnEmptyPeriodListsOneEmptyRow)
{
    seedNetwork();
    // The nodes go but the DirSheet row stays, so 202406 can still be chosen.
    exec(QStringLiteral("Delete From Elnet Where T='202406'"));
    CElnetDoc *doc = open(QueryInput{1, ""});
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->Rows().size(), 1) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(rowText(*doc, 0), QStringLiteral("||||||"));
    // With no node typed there is no name to show.
    EXPECT_EQ(doc->NodeName(), QString());
}

TEST_F(ElnetTableDb, TheViewShowsAndPrintsTheLineWithItsNotes)
{
    seedNetwork();
    CElnetDoc *doc = open(QueryInput{1, "0101"});
    CElnetView *shown = view(doc);
    ASSERT_NE(shown, nullptr) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(shown->FormFootRowCount(), 0) << "no page totals";
    EXPECT_TRUE(frame->OutBox()->isHidden());
    // The period 202406 is written out as 2024年06月. The page notes keep the placeholder #pp here;
    // the number takes its place on the printed page, where 第1页 is expected below.
    EXPECT_EQ(noteTexts(*shown), u8("网络节点前导=网络节点：|网络节点=0101|节点名前导=节点名：|节点名=北一线|"
                                    "起用时间=起用时间：2024年06月|打印日期=") + doc->PrintDate()
                                     + u8("|页码=第 #pp 页|套打页码=#pp|主管前导=主管：|主管名=系统生成|制表员前导=制表："));
    frame->resize(1100, 700);
    frame->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/ElnetTable.png")));

    // Must exist before the print command runs, so that the output goes to a file the test can
    // read.
    ScopedPdfOutput pdf;
    ASSERT_TRUE(frame->runCommand(Cmd::FilePrint));
    ASSERT_TRUE(pdf.exists()) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    // Skipping ends the test here, but the checks above have already run: without the tools just
    // the contents of the PDF go unread.
    if (!HasPopplerTools())
        GTEST_SKIP() << "pdftotext is not installed";
    SavePagePng(pdf.file(), QStringLiteral("ElnetTable-page"));
    // pdftotext spaces the words as it measures them.
    const QString text = PdfText(pdf.file()).remove(u' ');
    // Written without blanks, because they were removed from the page text too.
    for (const char *expected : {"供电网络表", "网络节点：0101", "节点名：北一线", "起用时间：2024年06月", "第1页",
                                 "010102", "12345", "S9", "某厂", "20200101", "容量(kVA)", "出厂日期"})
        EXPECT_TRUE(text.contains(u8(expected))) << expected << "\n" << text.toStdString();
}

TEST_F(ElnetTableDb, RefreshKeepsTheCurrentRowWhileItExists)
{
    seedNetwork();
    CElnetView *shown = view(open(QueryInput{1, "0101"}));
    ASSERT_NE(shown, nullptr);
    // The caller owns the menu it is given, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(shown->BuildContextMenu());
    ASSERT_TRUE(menu);
    // Commands become their numbers and separators "-", so that one search in the joined text
    // shows which entries are neighbours: Cut right after a separator, and the refresh right
    // before Select All.
    QStringList items;
    for (QAction *action : menu->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : QString::number(MenuBuilder::commandOf(action)));
    const QString order = items.join(u' ');
    EXPECT_TRUE(order.contains(QStringLiteral("- %1").arg(Cmd::EditCut))) << order.toStdString();
    EXPECT_TRUE(order.contains(QStringLiteral("%1 %2").arg(Cmd::RefreshRows).arg(Cmd::EditSelectAll)))
        << order.toStdString();

    // One transformer goes; F5 keeps the current row.
    shown->SetCurrentCell(1, 0, 0, FormArea::Text, 0, 0, true);
    exec(QStringLiteral("Delete From Elnet Where KNO='010103'"));
    // Sent as a key to the window, to include the shortcut; the second refresh below runs the
    // command directly.
    ASSERT_TRUE(PressKeyInWindow(frame, Qt::Key_F5));
    EXPECT_EQ(shown->RowCount(), 3);
    EXPECT_EQ(shown->CurrentCell().row, 1);

    // The line keeps one transformer: the current row moves to it.
    shown->SetCurrentCell(2, 0, 0, FormArea::Text, 0, 0, true);
    // Row 2 is 010102, the last after the first deletion. Without it rows 0 and 1 remain, so a
    // current row of 2 would lie past the end.
    exec(QStringLiteral("Delete From Elnet Where KNO='010102'"));
    ASSERT_TRUE(frame->runCommand(Cmd::RefreshRows));
    EXPECT_EQ(shown->RowCount(), 2);
    EXPECT_EQ(shown->CurrentCell().row, 1);
    EXPECT_EQ(rowText(*shown->ElnetDoc(), 1), u8("010101|一号变|地址010101|315|S9|某厂|20200101"));
}

// Ctrl+F on the cell "01" proposes its text selected, so that "东二" typed
// replaces it and Return finds the line of that name; a text no cell holds
// leaves the current cell and says so in the window's status bar.
TEST_F(ElnetTableDb, FindTakesTheTypedTextAndSaysWhenNothingMatches)
{
    seedNetwork();
    // The search text 东二 is just the start of this name, so finding the line also shows that part
    // of a cell is enough.
    addNode("202406", "0201", "东二线");
    CElnetView *shown = view(open(QueryInput{1, ""}));
    ASSERT_NE(shown, nullptr) << messages.texts().join(u'\n').toStdString();
    auto *child = qobject_cast<CFormChildFrm *>(frame->mdiArea()->subWindowList().value(0));
    ASSERT_NE(child, nullptr);
    frame->resize(1100, 700);
    frame->show();
    shown->SetCurrentCell(0, 0, 0, FormArea::Text, 0, 0, true);
    int line = 0;
    // Looks the row up rather than assuming a position. The bar after 0201 makes the whole code
    // match, not its beginning.
    while (line < shown->RowCount() && !rowText(*shown->ElnetDoc(), line).startsWith(QStringLiteral("0201|")))
        ++line;
    ASSERT_LT(line, shown->RowCount());
    // Column 1 holds the name, where the search has to stop.
    const CTqFormView::Cell found{line, 1, FormArea::Text};

    // Ctrl+F, the text typed, Return: what the find box offered and took.
    ScopedModalRunner scoped;
    QStringList seen;
    // Each run adds two entries to seen: the proposed text with its selected part, and the text
    // after typing. The answer copies both arguments, since it is kept by the runner after this
    // function has returned.
    auto findTyping = [&](const QString &typed, const QString &png) {
        scoped.Answer<CFormFindDlg>([&seen, typed, png](CFormFindDlg &dialog) {
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            auto *combo = FindControlAs<QComboBox>(&dialog, CFormFindDlg::IdFind);
            QWidget *focus = dialog.focusWidget();
            // The focus may be on the box or on the edit field inside it. For another widget the
            // answer cancels, so that the keys do not go astray and the dialog does not stay open.
            if (focus != combo && focus != combo->lineEdit()) {
                ADD_FAILURE() << "the focus is on " << (focus ? focus->metaObject()->className() : "nothing");
                return int(QDialog::Rejected);
            }
            seen << combo->lineEdit()->text() + u'|' + combo->lineEdit()->selectedText();
            if (!png.isEmpty())
                SaveWindowPng(&dialog, png);
            // Typed at the focus without clearing the field first, so the old text goes only if it
            // was selected.
            TypeText(focus, typed);
            QTest::keyClick(focus, Qt::Key_Return);
            seen << combo->currentText();
            return dialog.result();
        });
        // The dialog is answered inside this call, so the entries in seen are complete when it
        // returns.
        return PressKeyInWindow(frame, Qt::Key_F, Qt::ControlModifier);
    };
    ASSERT_TRUE(findTyping(u8("东二"), QStringLiteral("FormFind-proposed")));
    EXPECT_EQ(seen, QStringList({QStringLiteral("01|01"), u8("东二")})) << "the proposed text is replaced";
    EXPECT_EQ(shown->CurrentCell(), found);
    EXPECT_EQ(child->StatusBar()->currentMessage(), QString());

    seen.clear();
    ASSERT_TRUE(findTyping(u8("无此节点"), QString()));
    // The first search left the current cell on 东二线, so that whole name is now proposed and
    // selected.
    EXPECT_EQ(seen, QStringList({u8("东二线|东二线"), u8("无此节点")}));
    EXPECT_EQ(shown->CurrentCell(), found) << "nothing found, nothing moved";
    EXPECT_EQ(child->StatusBar()->currentMessage(), u8("未找到“无此节点”。"));
    SaveWindowPng(frame, QStringLiteral("FormFind-not-found"));
    // The failed search is told in the status bar alone, not in a message box.
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

TEST_F(ElnetTableDb, AFailingSelectIsToldAndListsOneEmptyRow)
{
    seedNetwork();
    // DirSheet is left in place, so the query still offers its periods, and the node stays empty
    // so that there is no code to look up. The failure comes with the reading of the table's rows.
    exec(QStringLiteral("Drop Table Elnet"));
    CElnetDoc *doc = open(QueryInput{1, ""});
    ASSERT_NE(doc, nullptr);
    const QStringList texts = messages.texts();
    // The opening runs two selects that fail, and each is told under its own number.
    ASSERT_EQ(texts.size(), 2) << texts.join(u'\n').toStdString();
    EXPECT_TRUE(texts[0].startsWith(u8("错误1：\nSelect "))) << texts[0].toStdString();
    EXPECT_TRUE(texts[1].startsWith(u8("错误2：\nSelect "))) << texts[1].toStdString();
    // The document opens all the same, with the one empty row an empty period gives.
    ASSERT_EQ(doc->Rows().size(), 1);
    EXPECT_EQ(rowText(*doc, 0), QStringLiteral("||||||"));
}

// Column heads of the default form as the column choice and order leave
// them: the transformer columns share a head only when more than one is
// chosen and they stand together.
TEST(ElnetTableHeads, TransformerColumnsShareAHeadOnlyWhenAdjacent)
{
    const struct
    {
        const char *name;
        QList<int> order; // type words in form order; below 100 not chosen
        // Written as first column,row - last column,row and the words: "4,1-7,1" is a head over
        // columns 4 to 7 in the upper row. Positions count the chosen columns alone: in the last
        // case 5 is left out, so 106 and 107 stand at 4 and 5.
        const char *heads;
    } cases[] = {
        {"default", {102, 103, 104, 105, 106, 107, 108},
         "1,1-1,2 网络节点|2,1-2,2 名    称|3,1-3,2 变电站、变压器或\\供电线路终点地址|4,1-7,1 变    压    器|"
         "4,2-4,2 容量(kVA)|5,2-5,2 规格型号|6,2-6,2 生产厂家|7,2-7,2 出厂日期"},
        {"address between", {102, 103, 105, 104, 106, 107, 108},
         "1,1-1,2 网络节点|2,1-2,2 名    称|4,1-4,2 变电站、变压器或\\供电线路终点地址|3,1-3,2 变压器\\容量(kVA)|"
         "5,1-5,2 规格型号|6,1-6,2 生产厂家|7,1-7,2 出厂日期"},
        {"one transformer column", {102, 103, 4, 105, 6, 7, 8},
         "1,1-1,2 网络节点|2,1-2,2 名    称|3,1-3,2 变压器\\容量(kVA)"},
        {"two of them", {102, 103, 104, 5, 106, 107, 8},
         "1,1-1,2 网络节点|2,1-2,2 名    称|3,1-3,2 变电站、变压器或\\供电线路终点地址|4,1-5,1 变    压    器|"
         "4,2-4,2 规格型号|5,2-5,2 生产厂家"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Plain TEST: building the default form needs neither the program nor a database.
        CElnetDoc doc;
        CFormStruct form;
        doc.InitDefaultForm(form);
        doc.BuildDefaultColumns(form);
        QList<CFormColumn> columns;
        for (int type : c.order) {
            for (CFormColumn column : std::as_const(form.m_columns)) {
                // Type words are matched without their hundreds, so 4 finds the default column
                // 104, which then takes the 4 and counts as not chosen.
                if (column.nType % 100 == type % 100) {
                    column.nType = type;
                    columns.append(column);
                }
            }
        }
        // Has to come before the heads are built, as they follow from the columns and their order.
        form.m_columns = columns;
        doc.BuildDefaultColumnHeads(form);
        QStringList heads;
        for (const CFormTopWord &word : std::as_const(form.m_topWords))
            heads << QStringLiteral("%1,%2-%3,%4 %5")
                         .arg(word.nCol1)
                         .arg(word.nRow1)
                         .arg(word.nCol2)
                         .arg(word.nRow2)
                         .arg(word.sWords);
        // The heads come in the order of their type words, not of their columns: with the address
        // between, its head at column 4 stands before the capacity head at column 3.
        EXPECT_EQ(heads.join(u'|'), u8(c.heads));
    }
}

// The node and its name are always chosen; the choice of the others is kept.
TEST(ElnetTableHeads, NodeAndNameAreAlwaysChosen)
{
    CElnetDoc doc;
    CFormStruct form;
    doc.BuildDefaultColumns(form);
    // Takes the hundred off each type word, 102 becoming 2, so that no column is chosen when
    // ChooseColumns starts.
    for (CFormColumn &column : form.m_columns)
        column.nType %= 100;
    doc.ChooseColumns(form);
    QList<int> types;
    for (const CFormColumn &column : std::as_const(form.m_columns))
        types << column.nType;
    // Only 102 and 103 have their hundred back; 4 to 8 stay as they were left.
    EXPECT_EQ(types, QList<int>({102, 103, 4, 5, 6, 7, 8}));
}

// The operator's own form of the table (its title, a column left out, its
// widths, heads and notes changed) is never replaced by the default form
// when one of its tables cannot be read as the table opens: nothing opens,
// after the read's one message, and the next opening shows his form.
TEST_F(ElnetTableDb, TheOperatorsOwnFormStaysWhenItCannotBeRead)
{
    seedNetwork();
    // This first opening leaves the stored form that the updates below change.
    CElnetDoc *doc = open({1, ""});
    ASSERT_TRUE(doc);
    // Read before closeAll, which deletes the document.
    const int kind = doc->m_nFormKind;
    closeAll();
    // The third update turns a type such as 103 into 3, which leaves column 2 out. In nType%100
    // arg sees the separate, higher placeholder %10, so it fills just the %1 after nFlag.
    for (const char *own : {"Update TqFormList Set sFna='我的网络表' Where nFlag=%1",
                            "Update TqFormFormula Set nFact=nFact+100 Where nFlag=%1",
                            "Update TqFormFormula Set nType=nType%100 Where nFlag=%1 And nCol=2",
                            "Update TqFormTopWord Set sWords='我的'||sWords Where nFlag=%1",
                            "Update TqFormHeadNote Set sWords='我的注' Where nFlag=%1"})
        ASSERT_TRUE(ExecSql(GetAppDatabase(), QString::fromUtf8(own).arg(kind))) << own;
    // Taken after the changes: this is the operator's own form that each failed opening has to
    // leave as it is.
    const QString stored = storedForm(kind);
    for (const char *table : {"From TqFormList", "From TqFormFormula", "From TqFormTopWord", "From TqFormHeadNote"}) {
        SCOPED_TRACE(table);
        messages.clear();
        {
            // The block ends the fault before storedForm reads the same tables for the comparison.
            FailedRead failed(source, GetAppDatabase()->engine(), kYear, QString::fromUtf8(table));
            EXPECT_EQ(open({1, ""}), nullptr);
            // Proves that the planned read did fail; without it an opening refused for another
            // reason would pass as well.
            EXPECT_TRUE(failed.Failed());
        }
        EXPECT_EQ(storedForm(kind).toStdString(), stored.toStdString());
        ASSERT_EQ(messages.count(), 1) << messages.texts().join(u'|').toStdString();
        EXPECT_TRUE(messages.texts()[0].startsWith(FailedRead::Notice())) << messages.texts()[0].toStdString();
        EndOfAction();
    }
    messages.clear();
    // Opened without a fault, to show that the stored form is not just unchanged but still used.
    doc = open({1, ""});
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->m_form.sFna, QStringLiteral("我的网络表"));
    EXPECT_EQ(storedForm(kind).toStdString(), stored.toStdString());
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'|').toStdString();
}

} // namespace
