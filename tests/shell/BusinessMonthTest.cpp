// The business-month calendar dialog: a damaged calendar when it opens,
// the rules for a new date, storing it, and the month ends it gives.
#include "LoginFixture.h"
#include "YearDatabaseFixture.h"
#include "db/SqlHelpers.h"
#include "res/CommandIds.h"
#include "shell/login/CBusinessMonthDlg.h"
#include "shell/login/CBusinessMonthList.h"
#include "shell/login/CMonthArray.h"
#include "ui/ControlIds.h"
#include "ui/MenuBuilder.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {


// The tests here run the business-month dialog and its list against a year database made anew for
// each test. The calendar is the SysCsTab rows with Cs=4: CsN 1 to 12 hold the month starts and
// CsN 13 the end of the year, so list row r stands for CsN r+1. A test puts the rows into a known
// state, lets the dialog or list act on them, then compares the stored row, the displayed text and
// the recorded messages.
class BusinessMonthDb : public LoginFixture
{
protected:
    void SetUp() override
    {
        // A failed ASSERT below leaves SetUp at once, and the test body is then not run, so no
        // test meets a database that could not be opened.
        LoginFixture::SetUp();
        ASSERT_TRUE(YearDatabaseFixture::create(source, kYear));
        ASSERT_TRUE(db.OpenEx(settingsFor(kYear).GetConnectString()));
        app.Prepare();
    }

    // Reads the stored value straight from the table, so a check with it proves the writing and
    // not just the display. csn counts from 1: list row 1 is date(2).
    QString date(int csn)
    {
        return ReadString(&db, QStringLiteral("Select RTrim(CsVal) From SysCsTab Where Cs=4 And CsN=%1").arg(csn)).value();
    }

    CAppDatabase db;
    TestApp app;
};

TEST_F(BusinessMonthDb, ADamagedCalendarIsOfferedItsDefaults)
{
    struct Case
    {
        // Rows with a higher CsN are deleted: 12 takes away just the end of the year, 13 takes
        // away nothing.
        int keptRows;    // of the default calendar
        bool damageOne;  // one value not 8 characters long
        // Queued for the case only if asked is true; otherwise it has no effect.
        int answer;
        bool asked;
        int shown;
    } cases[] = {
        {0, false, IDYES, false, 13}, {12, false, IDNO, true, 12}, {1, false, IDYES, true, 13},
        {13, true, IDYES, false, 13},
    };
    // An empty calendar is filled without a question. A partly missing one is asked about: No
    // leaves the 12 rows, Yes brings 1 row back to 13. With all 13 rows there, a value of the
    // wrong length raises no question.
    for (const Case &c : cases) {
        // The case before may have left rows deleted, so the full calendar is restored before this
        // case does its own damage.
        CMonthArray::ResetMonthCalendar(&db, 2024);
        ExecSql(&db, QStringLiteral("Delete From SysCsTab Where Cs=4 And CsN>%1").arg(c.keptRows));
        if (c.damageOne)
            ExecSql(&db, QStringLiteral("Update SysCsTab Set CsVal='2024' Where Cs=4 And CsN=3"));
        messages.clear();
        // The answer has to be waiting before the dialog is built, because the question comes up
        // while it opens.
        if (c.asked)
            messages.queueAnswer(c.answer);
        CBusinessMonthDlg dialog(&db, 2024);
        dialog.InitDialog();
        EXPECT_EQ(messages.count(), c.asked ? 1 : 0) << c.keptRows;
        if (c.asked) {
            EXPECT_EQ(messages.texts()[0], QStringLiteral("警告：\n\n\t月份参数已被破坏，是否恢复默认值?"));
        }
        EXPECT_EQ(dialog.List()->GetItemCount(), c.shown) << c.keptRows;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("设置业务月"));
        EXPECT_EQ(dialog.List()->GetSelectedItem(), 0);
        EXPECT_EQ(FindControlAs<QLabel>(&dialog, 1013)->text(), QStringLiteral("一月起始日"));
        // Holds in each case, since the first row is either kept or restored.
        EXPECT_EQ(FindControlAs<QLineEdit>(&dialog, 1012)->text(), QStringLiteral("20240101"));
        EXPECT_FALSE(FindControlAs<QLineEdit>(&dialog, 1012)->isEnabled());
        EXPECT_FALSE(FindControlAs<QPushButton>(&dialog, 1015)->isEnabled());
    }
    // Relies on the last case above being the damaged one: its short value in CsN 3 is still
    // stored and appears in list row 2.
    CBusinessMonthDlg dialog(&db, 2024);
    dialog.InitDialog();
    EXPECT_EQ(dialog.List()->GetItemText(2, 1), QStringLiteral("2024")) << "13 rows are shown as they are";
}

TEST_F(BusinessMonthDb, ANewDateMustFitItsPlaceInTheYear)
{
    const QString invalid = QStringLiteral("设置无效\n");
    struct Case
    {
        // Zero-based list row; -1 and 13 lie just outside the calendar and are refused without a
        // message.
        int row;
        const char *text;
        bool accepted;
        // Empty means that nothing is shown, which covers accepted dates and silent refusals
        // alike, such as entering the 20240101 that row 0 already holds.
        QString message;
    } cases[] = {
        {-1, "20240115", false, {}},
        {13, "20240115", false, {}},
        {0, "2024011", false, QStringLiteral("设置无效,时期应为8位数字!")},
        {0, "20240101", false, {}},
        {0, "20221201", false, QStringLiteral("所设置的年份无效!")},
        {0, "20231201", true, {}},
        {1, "20230201", false, QStringLiteral("所设置的年份无效!")},
        {12, "20251231", true, {}},
        {12, "20260101", false, QStringLiteral("所设置的年份无效!")},
        {1, "20240230", false, invalid + QStringLiteral("2024年2月份的有效时期范围是1日～29日")},
        {1, "20241301", false, invalid + QStringLiteral("2024年13月份的有效时期范围是1日～-1日")},
        {1, "20240200", true, {}},
        {3, "20240115", true, {}},
        {2, "20240401", false, invalid + QStringLiteral("本月份起始日已大于或等于所设置的下月起始!")},
        {11, "20241231", false, invalid + QStringLiteral("12月份起始日已大于或等于所设置的年终日!")},
        {12, "20241201", false, invalid + QStringLiteral("12月结束日已小于或等于12月份起始日!")},
        {12, "2024123a", false, QStringLiteral("设置无效,时期应为8位数字!")},
    };
    // One dialog serves all cases, so each case resets the table and then reloads the list;
    // without the reload the list could still hold the date accepted in the case before.
    CBusinessMonthDlg dialog(&db, 2024);
    dialog.InitDialog();
    for (const Case &c : cases) {
        const QString text = QLatin1String(c.text);
        CMonthArray::ResetMonthCalendar(&db, 2024);
        dialog.List()->Reload();
        messages.clear();
        EXPECT_EQ(dialog.List()->ApplyDate(c.row, text), c.accepted) << c.row << " " << c.text;
        EXPECT_EQ(messages.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.row << " " << c.text;
        if (c.accepted) {
            EXPECT_EQ(date(c.row + 1), text) << "stored at once";
            EXPECT_EQ(dialog.List()->GetItemText(c.row, 1), text);
        } else if (c.row >= 0 && c.row < 13) {
            // The default for the row: row 1 gives 20240001 + 200 = 20240201, row 11 gives
            // 20241201, and row 12 is the end of the year. Rows outside 0 to 12 have no stored
            // value to compare.
            const int unchanged = c.row < 12 ? 20240001 + (c.row + 1) * 100 : 20241231;
            EXPECT_EQ(date(c.row + 1), QString::number(unchanged)) << "nothing stored";
        }
    }
}

TEST_F(BusinessMonthDb, ModifyingARowAsksTheModulesFirst)
{
    CBusinessMonthDlg dialog(&db, 2024);
    dialog.InitDialog();
    auto *edit = FindControlAs<QLineEdit>(&dialog, 1012);
    auto *apply = FindControlAs<QPushButton>(&dialog, 1015);
    CBusinessMonthList *list = dialog.List();

    QStringList menu;
    // Just the first three entries are compared; what follows them in the menu is left open.
    for (QAction *action : list->GetContextMenu()->actions().mid(0, 3))
        menu << QString::number(MenuBuilder::commandOf(action));
    EXPECT_EQ(menu, (QStringList{"43006", "57642", "43025"}));

    // Row 0 is selected when the dialog opens and must be released first, because Modify is
    // disabled while two rows are selected.
    list->SetItemSelected(0, false);
    list->SetItemSelected(1, true);
    ASSERT_TRUE(list->IsCommandEnabled(Cmd::Modify));
    list->executeCommand(Cmd::Modify);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_EQ(edit->selectedText(), QStringLiteral("01")) << "the day";
    EXPECT_FALSE(apply->isEnabled());
    edit->setText(QStringLiteral("20240205"));
    // QLineEdit::setText does not emit textEdited, so the test emits it to stand for typing; the
    // button is expected to react to it.
    Q_EMIT edit->textEdited(edit->text());
    EXPECT_TRUE(apply->isEnabled());

    app.module->refusedText = QStringLiteral("20240205");
    apply->click();
    EXPECT_EQ(messages.count(), 0) << "the module's refusal shows nothing here";
    EXPECT_EQ(date(2), QStringLiteral("20240201"));
    EXPECT_TRUE(edit->isEnabled()) << "still modifying";

    app.module->refusedText.clear();
    apply->click();
    EXPECT_EQ(date(2), QStringLiteral("20240205"));
    // Month number, old date and new date. The single entry also shows that the refused attempt
    // was not recorded as a change.
    EXPECT_EQ(app.module->changes, QStringList{QStringLiteral("2:20240201>20240205")});
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(apply->isEnabled());

    list->executeCommand(Cmd::Modify);
    list->SetItemSelected(1, false);
    list->SetItemSelected(4, true);
    EXPECT_FALSE(edit->isEnabled()) << "another row abandons the modification";
    EXPECT_EQ(edit->text(), QStringLiteral("20240501"));
    // Row 4 stays selected, so this makes two selected rows.
    list->SetItemSelected(5, true);
    EXPECT_FALSE(list->IsCommandEnabled(Cmd::Modify)) << "one row at a time";
}

// From the keyboard: Return on a row opens its date, the day selected;
// the new day and Return store it, and the dialog stays.
TEST_F(BusinessMonthDb, ReturnAfterANewDateStoresIt)
{
    CBusinessMonthDlg dialog(&db, 2024);
    dialog.InitDialog();
    // Return in a QDialog can trigger a default button and close it, so the spy watches for that
    // from before the first key.
    QSignalSpy closed(&dialog, &QDialog::finished);
    auto *edit = FindControlAs<QLineEdit>(&dialog, 1012);
    CBusinessMonthList *list = dialog.List();
    list->SelectOnly(1);
    QTest::keyClick(list->CurrentView(), Qt::Key_Return);
    ASSERT_TRUE(edit->isEnabled());
    // The selected 01 is replaced by the typed digits, turning 20240201 into 20240205.
    QTest::keyClicks(edit, QStringLiteral("05"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(date(2), QStringLiteral("20240205"));
    EXPECT_EQ(list->GetItemText(1, 1), QStringLiteral("20240205"));
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_EQ(closed.count(), 0);
}

// A month ends the day before the next one starts: with month 2 starting on 20240101, month 1 ends
// on 20231231. The last argument chooses between the start (false) and the end (true).
TEST_F(BusinessMonthDb, TheEndOfTheFirstMonthMayLieInTheYearBefore)
{
    CMonthArray::ResetMonthCalendar(&db, 2024);
    ExecSql(&db, QStringLiteral("Update SysCsTab Set CsVal='20231201' Where Cs=4 And CsN=1"));
    ExecSql(&db, QStringLiteral("Update SysCsTab Set CsVal='20240101' Where Cs=4 And CsN=2"));
    EXPECT_EQ(GetBusinessMonthText(&db, 1, false), QStringLiteral("20231201"));
    EXPECT_EQ(GetBusinessMonthText(&db, 1, true), QStringLiteral("20231231"));
    EXPECT_EQ(GetBusinessMonthText(&db, 0, true), QStringLiteral("20231231")) << "months below 1 are month 1";
}

} // namespace
