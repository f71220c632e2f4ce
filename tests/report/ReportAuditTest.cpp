// Report audit (F7): the verdicts of audit formulas against the report's
// values, comments, other passes, stopping at a formula error and listing a
// re-audited cell once; and the command in a report window: enabled by the
// edit state, the dialog run to its end, the report left as it was but for
// the part shown. In the program's frame F7 runs the audit with the wait
// box up and the list filling row by row as the run goes.
#include "GridImage.h"
#include "ReportDeskFixture.h"
#include "ReportWindowFixture.h"
#include "ScopedModalRunner.h"
#include "WindowTextFit.h"

#include "report/model/CTqbbDataStore.h"
#include "report/module/CBbDataType.h"
#include "report/module/CTqbbTree.h"
#include "report/view/CReportAuditDlg.h"
#include "report/view/ReportAuditRun.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "shell/frame/CTqApp.h"
#include "ui/ControlIds.h"

#include <QCursor>
#include <QPushButton>
#include <QTreeWidget>
#include <QUndoStack>

namespace {

const QChar kAuditPart(1);

// One row of `values` (child texts) over one row of audit formulas.
CTqbbData AuditReport(const QStringList &values, const QStringList &formulas)
{
    const int columns = int(values.size());
    CTqbbData image = GridImage(2, columns);
    for (int c = 0; c < columns; ++c) {
        image.m_cellTexts.Set(c, QString() + kAuditPart + kAuditPart + kAuditPart + values.value(c));
        image.m_cellTexts.Set(columns + c, QString() + kAuditPart + kAuditPart + formulas.value(c));
    }
    return image;
}

CTqbbDoc *AuditChild(const CTqbbData &image)
{
    auto *doc = new CTqbbDoc;
    doc->LoadImage(image);
    doc->m_bIsChild = true;
    doc->m_nEditState = CTqbbDoc::EditChildText;
    doc->m_strParentPath = QStringLiteral("/tmp/audit.KRZ");
    doc->m_strChildPath = QStringLiteral("/tmp/audit/1.KRD");
    return doc;
}

// The results as "cell|comment|verdict|formula".
QStringList Listed(const ReportAuditRun &run)
{
    QStringList rows;
    for (const ReportAuditRun::Result &r : run.Results())
        rows.append(QStringList({r.cell, r.comment, r.verdict, r.formula}).join(u'|'));
    return rows;
}

const QStringList kValues = {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("0"),
                             QString(), QString(), QString()};
const QStringList kFormulas = {
    QStringLiteral("get(A1)+get(B1)=get(C1)"), QStringLiteral("0.5 /*本月小计*/"),          QStringLiteral("{总数不符} -1 /* 注 */"),
    QStringLiteral("1:0"),      QStringLiteral("   "),          QStringLiteral("1+("),
    QStringLiteral("get(C1)-get(A1)*3"),
};

} // namespace

// The application with the report module, whose get() reads the cells.
class AuditModuleApp
{
public:
    AuditModuleApp() { (new CBbDataType)->Register(); }
    CTqApp app;
};

class ReportAuditRunTest : public testing::Test
{
protected:
    AuditModuleApp module;
};

TEST_F(ReportAuditRunTest, VerdictsCommentsAndOtherPasses)
{
    std::unique_ptr<CTqbbDoc> doc(AuditChild(AuditReport(kValues, kFormulas)));
    ReportAuditRun run(*doc);
    ASSERT_TRUE(run.IsSound());
    EXPECT_TRUE(run.RunToEnd(false)) << "an error stops nothing unless asked";
    // 10 + 20 = 30; 0.5 truncates to 0; -1 is true; pass 1 and blank list
    // nothing; an error is listed with the evaluator's message; 30 - 30 is
    // false.
    const QStringList expected = {
        QStringLiteral("A2||正确!|") + kFormulas[0],
        QStringLiteral("B2|本月小计|错误!|") + kFormulas[1],
        QStringLiteral("C2|总数不符|正确!|") + kFormulas[2],
        QStringLiteral("F2||公式错误：括号出错！|") + kFormulas[5],
        QStringLiteral("G2||错误!|") + kFormulas[6],
    };
    EXPECT_EQ(Listed(run).join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

// Counts the steps a run announces and takes.
class CountingProgress final : public JobProgress
{
public:
    void start(int steps) override { announced.append(steps); }
    void setText(const QString &) override {}
    bool step() override
    {
        ++steps;
        return true;
    }

    QList<int> announced;
    int steps = 0;
};

TEST_F(ReportAuditRunTest, StopAtAnErrorAndAuditItAgainInPlace)
{
    std::unique_ptr<CTqbbDoc> doc(AuditChild(AuditReport(kValues, kFormulas)));
    ReportAuditRun run(*doc);
    CountingProgress progress;
    EXPECT_FALSE(run.RunToEnd(true, progress));
    EXPECT_EQ(run.Column(), 5) << "the failing cell stays current";
    EXPECT_EQ(run.Row(), 1);
    ASSERT_EQ(run.Results().size(), 4);
    // The whole report, 2 rows of 7, up to F2; then F2 and G2 are left.
    EXPECT_FALSE(run.RunToEnd(true, progress)) << "continuing audits it again";
    EXPECT_EQ(progress.announced, QList<int>({14, 2}));
    EXPECT_EQ(progress.steps, 13 + 1);
    EXPECT_EQ(run.Results().size(), 4) << "its row replaced, not added";
    EXPECT_EQ(run.LastListed(), 3);
    run.NextCell();
    EXPECT_TRUE(run.RunToEnd(true));
    EXPECT_EQ(run.Results().size(), 5);
    EXPECT_TRUE(run.IsDone());

    // Ranges: the extra regions first, the anchor last.
    ReportCursor cursor = doc->Cursor();
    cursor.mode = ReportCursor::Ranges;
    cursor.anchor = {0, 1, 0, 1};
    cursor.extraRegions = {{2, 1, 2, 1}};
    doc->SetCursor(cursor);
    ReportAuditRun ranges(*doc);
    ranges.RunToEnd(false);
    ASSERT_EQ(ranges.Results().size(), 2);
    EXPECT_EQ(ranges.Results()[0].cell, QStringLiteral("C2"));
    EXPECT_EQ(ranges.Results()[1].cell, QStringLiteral("A2"));
}

class ReportAuditWindowTest : public ReportWindowFixture
{
protected:
    AuditModuleApp module;
    ScopedModalRunner runner;
};

TEST_F(ReportAuditWindowTest, F7ListsTheResultsAndChangesNoValue)
{
    Show(AuditChild(AuditReport(kValues, kFormulas)));
    View()->SelectEditState(CTqbbDoc::EditFetchFormula);
    CommandState state(Cmd::ReportAudit);
    ASSERT_TRUE(View()->updateCommand(state));
    EXPECT_FALSE(state.enabled) << "not while fetch formulas are edited";
    View()->SelectEditState(CTqbbDoc::EditAuditFormula);
    ASSERT_TRUE(View()->updateCommand(state));
    EXPECT_TRUE(state.enabled);
    const CTqbbData before = doc->Image();

    QStringList captions;
    QStringList listed;
    runner.Answer<CTqDlg>([&](CTqDlg &dialog) {
        auto *start = FindControlAs<QPushButton>(&dialog, CReportAuditDlg::IdStart);
        auto *list = FindControlAs<QTreeWidget>(&dialog, CReportAuditDlg::IdResults);
        captions.append(dialog.windowTitle());
        captions.append(start->text());
        dialog.OnOK();
        captions.append(start->text());
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            listed.append(QStringList({list->topLevelItem(i)->text(0), list->topLevelItem(i)->text(1),
                                       list->topLevelItem(i)->text(2)})
                              .join(u'|'));
        dialog.resize(720, 380);
        SaveShot(&dialog, QStringLiteral("report-audit-dialog.png"));
        dialog.OnOK();
        return dialog.result();
    });
    ASSERT_TRUE(frame->RunCommand(Cmd::ReportAudit));
    EXPECT_EQ(captions, QStringList({QStringLiteral("报表审核：/tmp/audit/1.KRD"), QStringLiteral("&B.开始"),
                                     QStringLiteral("&S.确认")}));
    // The comments in the second column, between "/*" and "*/" or in braces.
    EXPECT_EQ(listed, QStringList({QStringLiteral("A2||正确!"), QStringLiteral("B2|本月小计|错误!"),
                                   QStringLiteral("C2|总数不符|正确!"), QStringLiteral("F2||公式错误：括号出错！"),
                                   QStringLiteral("G2||错误!")}));
    EXPECT_EQ(doc->m_nEditState, CTqbbDoc::EditChildText) << "the values are shown";
    EXPECT_EQ(doc->Image().m_cellTexts, before.m_cellTexts);
    EXPECT_EQ(doc->undoStack()->count(), 0);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

// The evaluator's longer messages are read whole in the verdict column.
TEST_F(ReportAuditWindowTest, TheVerdictColumnShowsLongMessagesWhole)
{
    Show(AuditChild(AuditReport({QStringLiteral("1"), QStringLiteral("2")},
                                {QStringLiteral("a$b+1"), QStringLiteral("sqrt(-1)")})));
    View()->SelectEditState(CTqbbDoc::EditAuditFormula);
    QStringList verdicts;
    QStringList cut;
    runner.Answer<CTqDlg>([&](CTqDlg &dialog) {
        auto *list = FindControlAs<QTreeWidget>(&dialog, CReportAuditDlg::IdResults);
        dialog.OnOK();
        dialog.show();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            verdicts.append(list->topLevelItem(i)->text(CReportAuditDlg::VerdictColumn));
        cut = CutColumnTexts(list, CReportAuditDlg::VerdictColumn);
        SaveShot(&dialog, QStringLiteral("report-audit-long-verdicts.png"));
        dialog.OnOK();
        return dialog.result();
    });
    ASSERT_TRUE(frame->RunCommand(Cmd::ReportAudit));
    ASSERT_EQ(verdicts.size(), 2);
    for (const QString &verdict : verdicts)
        EXPECT_TRUE(verdict.startsWith(QStringLiteral("公式错误："))) << verdict.toStdString();
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
}

// Answers listed() with the number of rows the running audit's list shows
// at that moment, noting it and whether the wait box was up.
class ListingModule : public CTqDataType
{
public:
    void RegisterTemplates() override { AddTemplate(nullptr); }
    int EvaluateFunction(CCaculate *, const QString &name, const QString &, QString &value, int &type) override
    {
        if (name != QLatin1String("listed") || !dialog)
            return 0;
        const int shown = FindControlAs<QTreeWidget>(dialog, CReportAuditDlg::IdResults)->topLevelItemCount();
        seen.append(shown);
        const QCursor *cursor = QApplication::overrideCursor();
        bool box = false;
        for (QWidget *window : QApplication::topLevelWidgets())
            box = box || ControlId(window) == Idd::WaitBox;
        waiting.append(box && cursor && cursor->shape() == Qt::WaitCursor);
        value = QString::number(shown);
        type = CCaculate::kNumber;
        return 1;
    }

    CReportAuditDlg *dialog = nullptr;
    QList<int> seen;
    QList<bool> waiting;
};

class ReportAuditDeskDb : public ReportDeskFixture
{
protected:
    ReportAuditDeskDb() { app.extra.append(listing = new ListingModule); }
    ListingModule *listing;
};

// Each audit formula asks how many rows the list shows when it is
// evaluated: those of the cells before it, blank ones listing none.
TEST_F(ReportAuditDeskDb, F7FillsTheListRowByRowWithTheWaitBoxUp)
{
    const QStringList formulas = {QStringLiteral("listed()=0"), QStringLiteral("listed()=1"), QString(),
                                  QStringLiteral("listed()=2 /*第三*/"), QStringLiteral("listed()=3")};
    CTqbbData image = AuditReport(QStringList(formulas.size(), QStringLiteral("1")), formulas);
    image.sNa = QStringLiteral("审核月报");
    ASSERT_TRUE(CTqbbDataStore(GetAppDatabase()).SaveToDb(image, 5, QStringLiteral("1"), false));
    CTqbbTree *tree = ReportTree();
    ASSERT_TRUE(tree);
    tree->FillTree();
    ASSERT_TRUE(tree->SelectPath({QStringLiteral("5"), QStringLiteral("1")}));
    tree->setFocus();
    Press(Qt::Key_O, Qt::ControlModifier);
    CTqbbDoc *report = ActiveReport();
    ASSERT_TRUE(report);
    ASSERT_TRUE(report->m_bIsChild);

    QStringList verdicts;
    runner.Answer<CReportAuditDlg>([&](CReportAuditDlg &dialog) {
        listing->dialog = &dialog;
        dialog.OnOK();
        auto *list = FindControlAs<QTreeWidget>(&dialog, CReportAuditDlg::IdResults);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            verdicts.append(list->topLevelItem(i)->text(0) + u'|' + list->topLevelItem(i)->text(2));
        dialog.resize(720, 300);
        SaveWindowPng(&dialog, QStringLiteral("report-audit-row-by-row"));
        listing->dialog = nullptr;
        dialog.OnOK();
        return dialog.result();
    });
    Press(Qt::Key_F7);
    EXPECT_EQ(listing->seen, QList<int>({0, 1, 2, 3}));
    EXPECT_EQ(listing->waiting, QList<bool>(4, true));
    EXPECT_EQ(verdicts, QStringList({QStringLiteral("A2|正确!"), QStringLiteral("B2|正确!"), QStringLiteral("D2|正确!"),
                                     QStringLiteral("E2|正确!")}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor ends with the run";
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}
