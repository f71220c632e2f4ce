// Report calculation (F5): the regions a selection names, the walk over
// them pass by pass, stepping, stopping at a failing formula, numbers in
// the cells' decimals; and a child table of the year database filled from
// its fetch formulas on both engines, written back as one undo step.
#include "GridImage.h"
#include "ReportWindowFixture.h"
#include "ReportYearApp.h"
#include "ScopedModalRunner.h"

#include "db/SqlHelpers.h"
#include "report/model/CTqbbDataStore.h"
#include "report/module/ApplicationReportAccount.h"
#include "report/module/CBbDataType.h"
#include "report/view/CReportCalcDlg.h"
#include "report/view/ReportAuditRun.h"
#include "report/view/ReportCalcRun.h"
#include "res/CommandIds.h"
#include "ui/ControlIds.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <QUndoStack>

namespace {

// Separates the parts of a cell's text, which come in the order parent text, fetch formula, audit
// formula, child text. One separator before a string therefore makes it the fetch formula, two
// make it the audit formula and three the child text.
const QChar kCalcPart(1);

// A report of `rows` x `columns` whose cells hold the given fetch formulas
// (row-major) and no parent text, numbers in two decimals but column B.
CTqbbData FormulaReport(int rows, int columns, const QStringList &formulas)
{
    // Column B keeps the number format GridImage gave it, and the tests below see its results
    // without decimals: 1234.5 comes out as 1235 there and as 1234.50 elsewhere. Cells beyond the
    // end of `formulas` get an empty formula, because value() gives an empty string there.
    CTqbbData image = GridImage(rows, columns);
    for (int i = 0; i < rows * columns; ++i) {
        image.m_cellTexts.Set(i, QString() + kCalcPart + formulas.value(i));
        image.m_aligns[i] = {1, 0};
        if (i % columns != 1)
            image.m_numFormats[i] = {2, 2};
    }
    return image;
}

// Child table `sub` of report `number` as the tree opens it.
CTqbbDoc *StoredChild(int number, const QString &sub)
{
    // nNo and sSubNo, not the empty path, say which table to read, so they and m_bInDatabase are
    // set before the document is opened. A failed load is reported but the document is still
    // returned, since ASSERT_TRUE cannot be used in a function that returns a value.
    auto *read = new CTqbbDoc;
    read->SetAccount(&ApplicationReportAccount::Instance());
    read->m_bInDatabase = true;
    read->nNo = number;
    read->sSubNo = sub;
    EXPECT_TRUE(read->onOpenDocument(QString()));
    return read;
}

// A child table in the files, as the calculation needs one.
CTqbbDoc *ChildTable(const CTqbbData &image)
{
    // This helper sets the two paths but writes no file at them. A test that does not hand the
    // document to Show deletes it itself.
    auto *doc = new CTqbbDoc;
    doc->SetAccount(&ApplicationReportAccount::Instance());
    doc->LoadImage(image);
    doc->m_bIsChild = true;
    doc->m_nEditState = CTqbbDoc::EditChildText;
    doc->m_strParentPath = QStringLiteral("/tmp/calc.KRZ");
    doc->m_strChildPath = QStringLiteral("/tmp/calc/1.KRD");
    return doc;
}

TEST(ReportCalcRunTest, RegionsOfTheSelection)
{
    ReportCursor cursor;
    cursor.column = 2;
    cursor.row = 3;
    using Rect = CTqbbData::Rect;
    // A Rect is left, top, right, bottom, counted from 0 with both ends included, so 4 columns by
    // 10 rows are {0, 0, 3, 9}. The position of the cursor, C4, plays no part in this mode.
    EXPECT_EQ(ReportCalcRun::Regions(cursor, 4, 10), QList<Rect>({{0, 0, 3, 9}})) << "one cell: the whole report";
    cursor.mode = ReportCursor::Characters;
    // With characters selected inside a cell the region is that cell alone: column 2, row 3.
    EXPECT_EQ(ReportCalcRun::Regions(cursor, 4, 10), QList<Rect>({{2, 3, 2, 3}}));
    cursor.mode = ReportCursor::Ranges;
    // The anchor runs from its bottom right corner to its top left one. The regions must come back
    // with the corners in order, and with the anchor after the extra regions.
    cursor.anchor = {3, 9, 0, 0};
    cursor.extraRegions = {{1, 1, 1, 2}};
    EXPECT_EQ(ReportCalcRun::Regions(cursor, 4, 10), QList<Rect>({{1, 1, 1, 2}, {0, 0, 3, 9}}));
    const struct
    {
        QList<Rect> regions;
        const char *text;
    } texts[] = {
        {{{0, 0, 3, 9}}, "全部：A1 至 D10"},
        {{{1, 1, 2, 2}}, "单区域：B2 至 C3"},
        {{{1, 1, 1, 1}}, "单元格：B2"},
        {{{1, 1, 1, 1}, {0, 0, 3, 9}}, "多区域：共 2 个区域"},
    };
    // A single region covering the grid reads as the whole report, and a region of one cell is
    // named without a range. With two regions just their number is told, even though one of them
    // covers the grid.
    for (const auto &t : texts)
        EXPECT_EQ(ReportCalcRun::RegionText(t.regions, 4, 10), QString::fromUtf8(t.text));
}

TEST(ReportCalcRunTest, PassesHintsAndDecimals)
{
    // B is a text cell; the last cell belongs to the second pass.
    const QStringList formulas = {QStringLiteral("1234.5"), QStringLiteral("1234.5"), QStringLiteral("   "),
                                  QStringLiteral("\"文字\""), QStringLiteral("1+("), QStringLiteral("1:2*3")};
    // The prefix "1:" puts C2 into pass 1; a formula without a prefix belongs to pass 0.
    CTqbbDoc *doc = ChildTable(FormulaReport(2, 3, formulas));
    ReportCalcRun run(*doc);
    ASSERT_TRUE(run.IsSound());
    EXPECT_TRUE(run.IsAtStart());
    struct Seen
    {
        int column;
        int row;
        int pass;
        QString hint;
    };
    QList<Seen> seen;
    while (!run.IsDone()) {
        run.ShowCurrentCell();
        run.EvaluateCell();
        run.CountCell();
        // Noted before NextCell, which moves the run on to another cell and, after the last one,
        // to the next pass.
        seen.append({run.Column(), run.Row(), run.WantedPass(), run.Hint()});
        run.NextCell();
    }
    // C1 has no formula and B2 fails, so both stay empty. The quoted text in A2 is taken without
    // its quotes and without number formatting.
    EXPECT_EQ(run.Values(), QStringList({QStringLiteral("1234.50"), QStringLiteral("1235"), QString(),
                                         QStringLiteral("文字"), QString(), QStringLiteral("6.00")}));
    // Two walks: the pass-1 formula only in the second.
    ASSERT_EQ(seen.size(), 12);
    // Six cells are walked twice, so index 5 is C2 in pass 0 and index 11 is C2 again in pass 1.
    EXPECT_EQ(seen.at(2).hint, QStringLiteral("无公式!"));
    EXPECT_EQ(seen.at(4).hint, QStringLiteral("括号出错！"));
    EXPECT_TRUE(seen.at(5).hint.isEmpty()) << "another pass: nothing shown";
    EXPECT_EQ(seen.at(11).pass, 1);
    EXPECT_EQ(seen.at(11).hint, QStringLiteral("正确!"));
    delete doc;
}

TEST(ReportCalcRunTest, StepsStopsAndTheHighestPass)
{
    const QStringList formulas = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("(2"), QStringLiteral("4")};
    CTqbbDoc *doc = ChildTable(FormulaReport(1, 4, formulas));
    ReportCalcRun run(*doc);
    EXPECT_FALSE(run.RunToEnd(true)) << "it stops at the failing formula";
    EXPECT_EQ(run.Column(), 2);
    // Replaces the formula of the current cell, C1, where the run has halted with A1 and B1 done.
    // The next RunToEnd goes on from there: 2+1 gives 3.00 and D1 gives 4.00.
    run.SetFormula(QStringLiteral("2+1"));
    EXPECT_TRUE(run.RunToEnd(true));
    EXPECT_EQ(run.Values(),
              QStringList({QStringLiteral("1.00"), QStringLiteral("2"), QStringLiteral("3.00"), QStringLiteral("4.00")}));
    EXPECT_EQ(run.Formulas().at(2), QStringLiteral("2+1"));

    // Next passes over the first cell; the region can then never count all
    // its cells, and the walk ends after the highest pass.
    ReportCalcRun stepped(*doc);
    // The first step leaves A1 for B1 without evaluating it; B1 is evaluated and counted; the next
    // three steps go to C1, to D1 and round to A1 in pass 1. None of the four formulas belongs to
    // that pass, so A1 stays empty.
    ASSERT_TRUE(stepped.NextCell());
    stepped.ShowCurrentCell();
    stepped.EvaluateCell();
    stepped.CountCell();
    ASSERT_TRUE(stepped.NextCell());
    ASSERT_TRUE(stepped.NextCell());
    ASSERT_TRUE(stepped.NextCell());
    EXPECT_EQ(stepped.WantedPass(), 1);
    EXPECT_TRUE(stepped.RunToEnd(false));
    EXPECT_TRUE(stepped.IsDone());
    EXPECT_TRUE(stepped.Values().at(0).isEmpty()) << "never evaluated in its own pass";
    delete doc;

    // A format array shorter than the grid: the cells beyond it take two
    // decimals.
    CTqbbData shortFormats = FormulaReport(1, 4, {QString(), QString(), QString(), QStringLiteral("1+1")});
    // Leaves formats for A1 and B1; D1, at index 3, has none.
    shortFormats.m_numFormats.resize(2);
    CTqbbDoc *uneven = ChildTable(shortFormats);
    ReportCalcRun run2(*uneven);
    EXPECT_TRUE(run2.RunToEnd(false));
    EXPECT_EQ(run2.Values().at(3), QStringLiteral("2.00"));
    delete uneven;
}

class ReportCalcWindowTest : public ReportWindowFixture
{
};

TEST_F(ReportCalcWindowTest, RegionBeyondTheGridIsRefused)
{
    Show(ChildTable(FormulaReport(3, 3, {QStringLiteral("1")})));
    ReportCursor cursor = doc->Cursor();
    cursor.mode = ReportCursor::Ranges;
    // Column and row 9 lie outside a 3 x 3 grid, whose last index is 2. The refusal has to come
    // before a dialog opens, because this fixture has no runner to answer one.
    cursor.extraRegions = {{0, 0, 9, 9}};
    doc->SetCursor(cursor);
    View()->OnReportCalc();
    EXPECT_EQ(messages.texts(), QStringList({QStringLiteral("计算区域超出了报表的范围！")}));
    EXPECT_EQ(doc->undoStack()->count(), 0);
}

// Runs the calculation against a year database with a table FEES whose two values add up to 30.75.
// `runner` answers the modal dialog, which would otherwise wait for a user.
class ReportCalcDb : public ReportWindowFixture
{
protected:
    void SetUp() override
    {
        // A failing ASSERT_TRUE in here leaves the lambda and not SetUp, but it is recorded as a
        // fatal failure, and GoogleTest then skips the test body.
        year.Start([](CDatabase &db) {
            ASSERT_TRUE(ExecSql(&db, QStringLiteral("CREATE TABLE FEES (K int, V numeric(12,2))")));
            ASSERT_TRUE(ExecSql(&db, QStringLiteral("INSERT INTO FEES VALUES (1, 10.5)")));
            ASSERT_TRUE(ExecSql(&db, QStringLiteral("INSERT INTO FEES VALUES (2, 20.25)")));
        });
        ASSERT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    }
    ReportYearApp year;
    ScopedModalRunner runner;
};

TEST_F(ReportCalcDb, F5FillsTheChildTableFromItsFetchFormulas)
{
    // The second formula falls in column B, hence a result without decimals. February 2024 has 29
    // days. The last formula waits for pass 1 and gives 1.125, which two decimals turn into 1.13.
    const QStringList formulas = {
        QStringLiteral("sql(\"Select Count(*) From OPR\")"),
        QStringLiteral("sql(\"Select Max(OPNO) From OPR\",2)"),
        QStringLiteral("sql(\"Select Sum(V) From FEES\",1)*2"),
        QStringLiteral("day(2024,2)+1"),
        QString(),
        QStringLiteral("1:sql(\"Select Count(*) From FEES Where V>15\")+0.125"),
    };
    CTqbbData image = FormulaReport(2, 3, formulas);
    image.sNa = QStringLiteral("电费月报");
    // B2 already holds one separator and an empty formula. Two more separators lead past the audit
    // formula, so the old value lands in the child text.
    image.m_cellTexts.Edit(4, [](QString &text) { text += QString(kCalcPart) + QString(kCalcPart) + QStringLiteral("旧值"); });
    // The report goes through the database, so the formulas calculated below are those read back
    // and not the ones in `image`.
    ASSERT_TRUE(CTqbbDataStore(GetAppDatabase()).SaveToDb(image, 7, QStringLiteral("1"), false));
    auto *read = new CTqbbDoc;
    read->SetAccount(&ApplicationReportAccount::Instance());
    read->m_bInDatabase = true;
    read->nNo = 7;
    read->sSubNo = QStringLiteral("1");
    ASSERT_TRUE(read->onOpenDocument(QString()));
    Show(read);
    ASSERT_TRUE(doc->m_bIsChild);
    CommandState state(Cmd::ReportCalc);
    ASSERT_TRUE(View()->updateCommand(state));
    EXPECT_TRUE(state.enabled);

    // The dialog runs: "&B.开始" computes every cell, "&S.确认" closes it.
    QStringList captions;
    // The answer is set up before OnReportCalc, because the modal dialog holds that call until it
    // is closed. OnOK follows the state of the start button: the first call calculates, the second
    // accepts the results.
    runner.Answer<CTqDlg>([&captions](CTqDlg &dialog) {
        auto *start = FindControlAs<QPushButton>(&dialog, CReportCalcDlg::IdStart);
        captions.append(start->text());
        dialog.OnOK();
        captions.append(start->text());
        dialog.OnOK();
        return dialog.result();
    });
    View()->OnReportCalc();
    EXPECT_EQ(captions, QStringList({QStringLiteral("&B.开始"), QStringLiteral("&S.确认")}));
    // 3 operators; the highest code; (10.5 + 20.25) x 2; 29 + 1; a cell
    // without formula keeps its value; one fee above 15, plus 0.125 in two
    // decimals.
    const QStringList expected = {QStringLiteral("3.00"), QStringLiteral("103"), QStringLiteral("61.50"),
                                  QStringLiteral("30.00"), QStringLiteral("旧值"), QStringLiteral("1.13")};
    QStringList values;
    doc->GetCellPartArray(values, CTqbbDoc::EditChildText);
    EXPECT_EQ(values, expected);
    QStringList kept;
    doc->GetCellPartArray(kept, CTqbbDoc::EditFetchFormula);
    // Calculation writes the child text part and leaves the fetch formulas, so the table can be
    // calculated again.
    EXPECT_EQ(kept, formulas);
    EXPECT_EQ(doc->m_nEditState, CTqbbDoc::EditChildText);
    // Five cells changed in one step. A single undo empties them again, while B2 shows its old
    // value before and after.
    EXPECT_EQ(doc->undoStack()->count(), 1);
    View()->OnEditUndo();
    doc->GetCellPartArray(values, CTqbbDoc::EditChildText);
    EXPECT_EQ(values, QStringList({QString(), QString(), QString(), QString(), QStringLiteral("旧值"), QString()}));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

TEST_F(ReportCalcDb, CancelLeavesTheReportAsItWas)
{
    CTqbbData image = FormulaReport(1, 2, {QStringLiteral("1+1"), QStringLiteral("2+2")});
    ASSERT_TRUE(CTqbbDataStore(GetAppDatabase()).SaveToDb(image, 8, QStringLiteral("1"), false));
    auto *read = new CTqbbDoc;
    read->SetAccount(&ApplicationReportAccount::Instance());
    read->m_bInDatabase = true;
    read->nNo = 8;
    read->sSubNo = QStringLiteral("1");
    ASSERT_TRUE(read->onOpenDocument(QString()));
    Show(read);
    // The calculation is carried out and then rejected. Its results reach the report on
    // acceptance, so the document gets no undo step and stays unmodified.
    runner.Answer<CTqDlg>([](CTqDlg &dialog) {
        dialog.OnOK();
        return int(QDialog::Rejected);
    });
    View()->OnReportCalc();
    EXPECT_EQ(doc->undoStack()->count(), 0);
    EXPECT_FALSE(doc->IsModified());
}

// A fetch from a child table that is not there (yet) fails with "无此报表！"
// in calculation and in audit, and a run asked to stop at errors stops
// there; once the child table is stored the same formula fetches from it.
TEST_F(ReportCalcDb, AFetchFromAChildTableThatIsNotThereStopsTheRun)
{
    (new CBbDataType)->Register();
    // dir(1) followed by a backslash and 2 names child table 2 of the same report, as the value
    // fetched at the end shows.
    const QString fetch = QStringLiteral("get(\"A1\",dir(1)+\"\\2\")");
    CTqbbData image = FormulaReport(1, 2, {fetch, QStringLiteral("1+1")});
    // Adds an audit formula after the fetch formula of B1. It asks for table 9, which this test
    // never stores.
    image.m_cellTexts.Edit(1, [](QString &text) {
        text += QString(kCalcPart) + QStringLiteral("get(\"A1\",dir(1)+\"\\9\")>0");
    });
    ASSERT_TRUE(CTqbbDataStore(GetAppDatabase()).SaveToDb(image, 7, QStringLiteral("1"), false));
    Show(StoredChild(7, QStringLiteral("1")));

    QStringList shown;
    runner.Answer<CTqDlg>([&shown](CTqDlg &dialog) {
        // Clicked before OnOK, which starts the run at once. After the stop A1 is still the
        // current cell, its hint tells the error, and the button offers to go on instead of
        // confirming.
        FindControlAs<QCheckBox>(&dialog, CReportCalcDlg::IdStopOnError)->click();
        dialog.OnOK();
        shown << FindControlAs<QLabel>(&dialog, CReportCalcDlg::IdCell)->text()
              << FindControlAs<QLabel>(&dialog, CReportCalcDlg::IdHint)->text()
              << FindControlAs<QPushButton>(&dialog, CReportCalcDlg::IdStart)->text();
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(frame->RunCommand(Cmd::ReportCalc));
    EXPECT_EQ(shown, QStringList({QStringLiteral("A1"), QStringLiteral("无此报表！"), QStringLiteral("&C.继续")}));

    ReportAuditRun audit(*doc);
    EXPECT_FALSE(audit.RunToEnd(true));
    // A1 has no audit formula and lists nothing, so the one result is that of B1.
    ASSERT_EQ(audit.Results().size(), 1);
    EXPECT_EQ(audit.Results()[0].verdict, QStringLiteral("公式错误：无此报表！"));

    CTqbbData second = image;
    // The whole list is replaced, so table 2 carries no formulas: its A1 is the plain text 12.5,
    // which get() fetches.
    second.m_cellTexts = {QStringLiteral("12.5"), QString()};
    ASSERT_TRUE(CTqbbDataStore(GetAppDatabase()).WriteReport(
        7, [&](const ReportRowWriter &rows) { return rows.WriteBbInfo6(second, 7, QStringLiteral("2"), true); }));
    // A new run over the same open document finds table 2 in the database, and 12.5 becomes 12.50
    // in A1. The audit formula of B1 has no say in a calculation, so table 9 is not missed.
    ReportCalcRun run(*doc);
    EXPECT_TRUE(run.RunToEnd(true));
    EXPECT_EQ(run.Values(), QStringList({QStringLiteral("12.50"), QStringLiteral("2")}));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

} // namespace
