// Report summary (F8): the stored form of the summary script with its
// options, the source list, and a child table of the year database filled
// as the sum of reports that its script finds in two year databases, on
// both engines, as one undo step; a list that names the target itself, or
// no report that exists, leaves the report as it was.
#include "GridImage.h"
#include "ReportWindowFixture.h"
#include "ReportYearApp.h"
#include "ScopedModalRunner.h"

#include "report/model/CTqbbDataStore.h"
#include "report/module/ApplicationReportAccount.h"
#include "report/view/CReportSummaryDlg.h"
#include "report/view/CSummaryScript.h"
#include "report/view/ReportSummaryJob.h"
#include "report/view/SummaryScriptSettings.h"
#include "res/CommandIds.h"
#include "ui/ControlIds.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QUndoStack>

namespace {

// Separates the parts of a cell text. Three separators make four parts: headings go into the
// first, numbers into the fourth, which Values() reads back as EditChildText.
const QChar kSumPart(1);

// Two rows of three columns: a heading row of words (a text format) and a
// row of numbers; column C is a text column throughout.
CTqbbData SummaryTable(const QStringList &numbers)
{
    CTqbbData image = GridImage(2, 3);
    image.sNa = QStringLiteral("电量月报");
    const QStringList headings = {QStringLiteral("户数"), QStringLiteral("电量"), QStringLiteral("备注")};
    for (int c = 0; c < 3; ++c) {
        image.m_cellTexts.Set(c, headings[c] + kSumPart + kSumPart + kSumPart);
        // Index 3 + c is the second row. QStringList::value gives an empty string when the list is
        // shorter than the row.
        image.m_cellTexts.Set(3 + c, QString() + kSumPart + kSumPart + kSumPart + numbers.value(c));
        // Columns A and B get a numeric format in the second row. Column C does not, so even a
        // number stored there, such as the "9" of one source, stays out of the sum.
        if (c < 2)
            image.m_numFormats[3 + c] = {2, 2};
    }
    return image;
}

} // namespace

TEST(SummaryScriptSettingsTest, TheOptionsTravelInFrontOfTheScript)
{
    const QChar esc(27);
    // The prefix before ESC has three digits: scale, decimals and the clear flag. "300" gives 3, 0
    // and false. In "991" both nines are limited to 6. The two digits of "69" are too few, so the
    // defaults 0, 2 and true apply, yet the prefix is still cut off the script.
    const struct
    {
        QString stored;
        int scale;
        int decimals;
        bool clear;
        QString script;
    } cases[] = {
        {QStringLiteral("开始 结束"), 0, 2, true, QStringLiteral("开始 结束")},
        {QStringLiteral("300") + esc + QStringLiteral("开始"), 3, 0, false, QStringLiteral("开始")},
        {QStringLiteral("69") + esc + QStringLiteral("x"), 0, 2, true, QStringLiteral("x")},
        {QStringLiteral("991") + esc + QString(), 6, 6, true, QString()},
    };
    for (const auto &c : cases) {
        const SummaryScriptSettings settings = SummaryScriptSettings::FromStored(c.stored);
        EXPECT_EQ(settings.scale, c.scale) << c.stored.toStdString();
        EXPECT_EQ(settings.decimals, c.decimals) << c.stored.toStdString();
        EXPECT_EQ(settings.clear, c.clear) << c.stored.toStdString();
        EXPECT_EQ(settings.script, c.script) << c.stored.toStdString();
    }
    SummaryScriptSettings settings{3, 0, false, QStringLiteral("s")};
    EXPECT_EQ(settings.WithPrefix(), QStringLiteral("300") + esc + u's');
    settings = {0, 2, true, QStringLiteral("s")};
    EXPECT_EQ(settings.WithPrefix(), QStringLiteral("s")) << "the defaults carry no prefix";

    const QString standard = CSummaryScript::DefaultScript(QStringLiteral("wxp"));
    // The standard script is stored as an empty string, even if it differs in case or in
    // surrounding white space. Another script is stored trimmed.
    EXPECT_EQ(SummaryScriptSettings::ToStored(QStringLiteral("\r\n ") + standard.toUpper() + u'\t', standard), QString());
    EXPECT_EQ(SummaryScriptSettings::ToStored(QStringLiteral(" 开始 结束\r\n"), standard), QStringLiteral("开始 结束"));
}

TEST(ReportSummaryJobTest, TheSourceListIsOnePathALineOnce)
{
    // CR, LF and CR LF each end a line, blanks around a path are trimmed and empty lines dropped.
    // "DB\5\1" counts as a repeat of "db\5\1" because case is ignored, and the first spelling
    // stays.
    EXPECT_EQ(ReportSummaryJob::ParseSourceList(QStringLiteral("\r\n  db\\5\\1 \r\n\tDB\\5\\1\rdb\\5\\2\n\n")),
              QStringList({QStringLiteral("db\\5\\1"), QStringLiteral("db\\5\\2")}));
}

class ReportSummaryDb : public ReportWindowFixture
{
protected:
    void SetUp() override
    {
        year.Start();
        year.app.m_strDataCode = QStringLiteral("wxp");
        ASSERT_TRUE(YearDatabaseFixture::create(year.source, kOtherYear, 2023));
        CDatabase other;
        ASSERT_TRUE(other.Open(year.source.source(), kOtherYear));
        // The second database needs its report tables before the loop below can save a report into
        // it.
        ASSERT_TRUE(ReportTables::Create(&other));
        // Sources: two child tables of this year (sub-numbers with a
        // backslash and a quote), one of last year, one that is not below
        // "1\"; the target starts with numbers of its own.
        const struct
        {
            QString database;
            QString sub;
            QStringList numbers;
        } tables[] = {
            {kYear, QStringLiteral("1\\a"), {QStringLiteral("3"), QStringLiteral("7.5"), QStringLiteral("甲")}},
            {kYear, QStringLiteral("1\\b'"), {QStringLiteral("4"), QStringLiteral("10.25"), QStringLiteral("9")}},
            {kOtherYear, QStringLiteral("1\\a"), {QStringLiteral("5"), QStringLiteral("0.5"), QString()}},
            {kYear, QStringLiteral("2"), {QStringLiteral("100"), QStringLiteral("100"), QString()}},
            {kYear, QStringLiteral("汇总"), {QStringLiteral("1"), QStringLiteral("字"), QStringLiteral("原")}},
        };
        for (const auto &table : tables) {
            CTqbbData image = SummaryTable(table.numbers);
            // An empty database name stands for the current year, so kYear is turned into one
            // here.
            ASSERT_TRUE(CTqbbDataStore(GetAppDatabase(), table.database == kYear ? QString() : table.database)
                            .SaveToDb(image, 5, table.sub, false))
                << table.sub.toStdString();
        }
        auto *read = new CTqbbDoc;
        read->SetAccount(&ApplicationReportAccount::Instance());
        // The path passed to onOpenDocument is empty, so the account, number and sub-number must
        // be set beforehand: they tell it which stored report to load.
        read->m_bInDatabase = true;
        read->nNo = 5;
        read->sSubNo = QStringLiteral("汇总");
        ASSERT_TRUE(read->onOpenDocument(QString()));
        Show(read);
        // The tests compare the exact messages shown, so opening the target must not leave one
        // behind.
        ASSERT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
    }

    // The parts come back row by row for six cells; the first three belong to the heading row and
    // are dropped.
    QStringList Values() const
    {
        QStringList values;
        doc->GetCellPartArray(values, CTqbbDoc::EditChildText);
        return values.mid(3);
    }

    // Runs F8 with `script`; what the dialog shows after the run of the
    // script.
    QString Summarise(const QString &script)
    {
        QString sources;
        // The answer has to be registered before the command runs, because the dialog is modal and
        // RunCommand does not return until it is closed. The lambda runs inside that call, so
        // capturing locals by reference is fine.
        runner.Answer<CTqDlg>([&](CTqDlg &dialog) {
            auto *edit = FindControlAs<QPlainTextEdit>(&dialog, CReportSummaryDlg::IdEdit);
            edit->setPlainText(script);
            // Running the script replaces the text of the same edit with the paths it found, so
            // the list is read after the click and before OnOK.
            FindControlAs<QPushButton>(&dialog, CReportSummaryDlg::IdRunScript)->click();
            sources = edit->toPlainText();
            SaveShot(&dialog, QStringLiteral("report-summary-dialog.png"));
            dialog.OnOK();
            return dialog.result();
        });
        EXPECT_TRUE(frame->RunCommand(Cmd::ReportSummary));
        return sources;
    }

    ReportYearApp year;
    ScopedModalRunner runner;
};

TEST_F(ReportSummaryDb, F8AddsTheReportsItsScriptFindsAsOneStep)
{
    CommandState state(Cmd::ReportSummary);
    ASSERT_TRUE(View()->updateCommand(state));
    EXPECT_TRUE(state.enabled);
    // The years select both databases, and "1\%" matches sub-numbers that begin with "1\". That
    // finds three of the five stored reports; "2" and the target itself are left out.
    const QString script = QStringLiteral("开始 年度 2023:2024 子表号 1\\% 结束");
    const QString sources = Summarise(script);
    // A path is database, report number and sub-number joined by backslashes. The sub-number may
    // hold a backslash of its own, so the last separator does not mark where it begins.
    EXPECT_EQ(sources, QStringLiteral("wxp00012023\\5\\1\\a\nwxp00012024\\5\\1\\a\nwxp00012024\\5\\1\\b'\n"));
    // Cleared first: 3 + 4 + 5 and 7.5 + 10.25 + 0.5; the word stays, the
    // text column is never summed.
    EXPECT_EQ(Values(), QStringList({QStringLiteral("12"), QStringLiteral("字"), QStringLiteral("原")}));
    // Clearing the old numbers and adding the sources count as one step, so a single undo brings
    // back the "1".
    EXPECT_EQ(doc->undoStack()->count(), 1);
    EXPECT_EQ(doc->Image().m_strScript, script) << "the script is kept in the report";
    EXPECT_TRUE(doc->IsModified());
    View()->OnEditUndo();
    EXPECT_EQ(Values(), QStringList({QStringLiteral("1"), QStringLiteral("字"), QStringLiteral("原")}));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'\n').toStdString();
}

TEST_F(ReportSummaryDb, TheSumOfNumbersInTheirDecimals)
{
    // The word of the target is replaced by a number first.
    CTqbbData image = doc->Image();
    // The six entries go to the cells row by row. A keeps its "1", while B and C of the second row
    // become empty. With no word left to protect, B takes 7.5 + 10.25 + 0.5 = 18.25; A gives 12
    // and not 13 because the old value is cleared first.
    CTqbbDoc::PutCellPartArray(image, {QString(), QString(), QString(), QStringLiteral("1"), QString(), QString()},
                               CTqbbDoc::EditChildText);
    doc->ApplyEdit(image);
    Summarise(QStringLiteral("开始 年度 2023:2024 子表号 1\\% 结束"));
    EXPECT_EQ(Values(), QStringList({QStringLiteral("12"), QStringLiteral("18.25"), QString()}));
}

TEST_F(ReportSummaryDb, AListThatNamesTheTargetOrNothingThatExistsChangesNothing)
{
    const QStringList before = Values();
    // The default script finds the target itself.
    EXPECT_EQ(Summarise(CSummaryScript::DefaultScript(QStringLiteral("wxp"))),
              QStringLiteral("wxp00012024\\5\\汇总\n"));
    ASSERT_EQ(messages.count(), 1) << messages.texts().join(u'\n').toStdString();
    // Compares the start of the message, so the text may go on after it.
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("源报表中含有目标报表本身")));
    messages.clear();

    // No stored sub-number begins with 9, so the list of sources comes out empty.
    Summarise(QStringLiteral("开始 子表号 9% 结束"));
    EXPECT_EQ(messages.texts(), QStringList({QStringLiteral("无可汇总的报表！")}));
    messages.clear();

    // A path typed into the list that names no report.
    runner.Answer<CTqDlg>([&](CTqDlg &dialog) {
        // Switches the edit to the source list, so the text set next is taken as a path and not as
        // a script.
        FindControlAs<QPushButton>(&dialog, CReportSummaryDlg::IdEditSources)->click();
        FindControlAs<QPlainTextEdit>(&dialog, CReportSummaryDlg::IdEdit)->setPlainText(QStringLiteral("wxp00012024\\5\\9"));
        // Queued before OnOK, which asks whether to go on without the report that can't be opened.
        // Yes skips it, which leaves nothing to sum and brings the second message.
        messages.queueAnswer(IDYES);
        dialog.OnOK();
        return dialog.result();
    });
    View()->OnReportSummary();
    EXPECT_EQ(messages.texts(), QStringList({QStringLiteral("wxp00012024\\5\\9\n无法打开此报表！继续吗？"),
                                             QStringLiteral("无可汇总的报表！")}));
    EXPECT_EQ(Values(), before);
    // Covers the three attempts above: none of them may push an undo step.
    EXPECT_EQ(doc->undoStack()->count(), 0);
}

TEST_F(ReportSummaryDb, CancelKeepsAChangedScriptWithItsOptionsOnlyWhenAgreed)
{
    const QString script = QStringLiteral("开始 子表号 1\\% 结束");
    // Changes the script and its three options, then cancels; `answer` is the reply to the
    // question whether to keep the change.
    const auto cancel = [&](int answer) {
        runner.Answer<CTqDlg>([&](CTqDlg &dialog) {
            FindControlAs<QPlainTextEdit>(&dialog, CReportSummaryDlg::IdEdit)->setPlainText(script);
            FindControlAs<QSpinBox>(&dialog, CReportSummaryDlg::IdScale)->setValue(3);
            FindControlAs<QSpinBox>(&dialog, CReportSummaryDlg::IdDecimals)->setValue(0);
            FindControlAs<QCheckBox>(&dialog, CReportSummaryDlg::IdClear)->setChecked(false);
            messages.queueAnswer(answer);
            dialog.OnCancel();
            return dialog.result();
        });
        View()->OnReportSummary();
    };
    cancel(IDNO);
    EXPECT_EQ(messages.texts(), QStringList({QStringLiteral("汇总程序被改变，认可吗？")}));
    // After No, the script and the modified flag stay as they were.
    EXPECT_TRUE(doc->Image().m_strScript.isEmpty());
    EXPECT_FALSE(doc->IsModified());
    cancel(IDYES);
    // The prefix is built from the dialog: scale 3, decimals 0 and an unchecked clear box give
    // "300".
    EXPECT_EQ(doc->Image().m_strScript, QStringLiteral("300") + QChar(27) + script);
    // Keeping the script marks the report as modified but adds no undo step, so the undo stack
    // alone does not show whether there is something to save.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->undoStack()->count(), 0) << "no value changed";

    // The next summary starts from them.
    runner.Answer<CTqDlg>([&](CTqDlg &dialog) {
        // The stored prefix is split off again: the edit shows the bare script and the options
        // return to their own controls.
        EXPECT_EQ(FindControlAs<QPlainTextEdit>(&dialog, CReportSummaryDlg::IdEdit)->toPlainText(), script);
        EXPECT_EQ(FindControlAs<QSpinBox>(&dialog, CReportSummaryDlg::IdScale)->value(), 3);
        EXPECT_FALSE(FindControlAs<QCheckBox>(&dialog, CReportSummaryDlg::IdClear)->isChecked());
        // Returns the result without calling OnOK or OnCancel, so no answer has to be queued.
        return int(QDialog::Rejected);
    });
    View()->OnReportSummary();
}
