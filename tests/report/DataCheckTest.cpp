// The data-relation checks in the report engine: themes evaluated for a
// month with the system variables, the states they get and keep, and the
// theme editor, delete and paste of the theme list.
#include "DatabaseOutage.h"
#include "DialogDriver.h"
#include "FailedRead.h"
#include "MessageRecorder.h"
#include "ReportYearApp.h"
#include "ScopedModalRunner.h"
#include "WindowTextFit.h"

#include "db/CCsRecord.h"
#include "db/SqlHelpers.h"
#include "report/module/CBbDataType.h"
#include "report/module/CVarListCtrl.h"
#include "report/module/CVarTableDlg.h"
#include "shell/admin/CDataCheckDlg.h"
#include "shell/admin/CDataCheckList.h"
#include "shell/admin/CDataCheckThemeDlg.h"
#include "toolkit/desktop/ClipboardText.h"
#include "ui/ControlIds.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

#include <gtest/gtest.h>

namespace {

class DataCheckDb : public testing::Test
{
protected:
    // Starts the year before each test body, so the bodies can work on GetAppDatabase() straight
    // away.
    void SetUp() override { year.Start(); }

    // Writes the record directly, without the editor and its checks. A failed assertion here
    // leaves only this helper, not the test that called it.
    void AddTheme(int number, const QString &name, const QString &formula)
    {
        CCsRecord theme;
        theme.Set(CDataCheckList::kGroup, number, name, formula);
        ASSERT_TRUE(CCsRecord(GetAppDatabase()).Insert(theme));
    }

    // The states of the list's themes, by row.
    static QList<int> States(const CDataCheckList *list)
    {
        QList<int> states;
        // States are kept by theme number, not by row, so each row is translated first.
        for (int row = 0; row < list->GetItemCount(); ++row)
            states.append(list->GetState(list->ThemeNumber(row)));
        return states;
    }

    // Declared first, so it is destroyed last, after the module, the recorder and the runner.
    ReportYearApp year;
    CBbDataType module; // hands the checks the report evaluator
    MessageRecorder messages;
    ScopedModalRunner runner;
};

TEST_F(DataCheckDb, ThemesHoldFromATenthOnAndUncheckedOnesKeepTheirState)
{
    // The values lie on both sides of the limit and of zero, followed by a call to an unknown
    // function and a formula with a variable.
    const QStringList formulas = {"0.05", "-0.05", "0.1", "-0.1", "1", "nosuch(1)", "len(#z)"};
    for (int i = 0; i < formulas.size(); ++i)
        AddTheme(i + 1, QStringLiteral("主题%1").arg(i + 1), formulas[i]);
    CDataCheckDlg dialog(GetAppDatabase());
    dialog.InitDialog();
    EXPECT_GE(ReadLong(GetAppDatabase(), QStringLiteral("Select Count(*) From TqVar Where nSoft=0")), 1)
        << "the system variables are there for the formulas";
    CDataCheckList *list = dialog.List();
    ASSERT_EQ(list->GetItemCount(), formulas.size());
    EXPECT_EQ(States(list), QList<int>(formulas.size(), CDataCheckList::NotChecked));

    // Row 4 is the fifth theme, with the formula 1. A selection limits the check to the selected
    // themes.
    list->SelectOnly(4);
    dialog.OnOK();
    EXPECT_TRUE(dialog.isVisible() || dialog.result() != QDialog::Accepted) << "the dialog stays open";
    // Only the selected theme gets a state; the others stay at 0, not checked.
    EXPECT_EQ(States(list), QList<int>({0, 0, 0, 0, 3, 0, 0}));

    // Without a selection the next check takes every theme.
    list->CurrentView()->clearSelection();
    dialog.Month()->setCurrentIndex(2);
    dialog.OnOK();
    // Only the size counts, not the sign: 0.05 and -0.05 give 2, not holding, while 0.1, -0.1 and
    // 1 give 3, holding. The unknown function gets 1, a state of its own.
    EXPECT_EQ(States(list), QList<int>({2, 2, 3, 3, 3, 1, 3}));
    // A formula that cannot be evaluated shows in its state only; no box interrupts the check.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'\n').toStdString();
    SaveWindowPng(&dialog, QStringLiteral("CDataCheckDlg"));
    EXPECT_TRUE(CutTexts(&dialog).isEmpty()) << CutTexts(&dialog).join(u'\n').toStdString();
}

TEST_F(DataCheckDb, TheVariablesButtonStoresTheSystemVariablesOnlyWhenTheyChanged)
{
    CDataCheckDlg dialog(GetAppDatabase());
    dialog.InitDialog();
    const QString count = QStringLiteral("Select Count(*) From TqVar Where nSoft=0 And nNo=0");
    const int before = ReadLong(GetAppDatabase(), count).value();
    ASSERT_GT(before, 0);
    // Captured by reference, so the one answer below serves both clicks: the first confirms the
    // table unchanged, the second deletes its first row.
    bool remove = false;
    runner.Answer<CVarTableDlg>([&remove](CVarTableDlg &table) {
        table.InitDialog();
        if (remove) {
            table.List()->SelectOnly(0);
            table.List()->OnDelete();
        }
        // The answer confirms the table itself and hands its result back as that of the modal run.
        table.OnOK();
        return table.result();
    });
    auto *button = FindControlAs<QPushButton>(&dialog, CDataCheckDlg::IdVariables);
    // click() does nothing on a disabled button, and the first count below would then pass without
    // the table having opened.
    ASSERT_TRUE(button->isEnabled());
    button->click();
    EXPECT_EQ(ReadLong(GetAppDatabase(), count), before);
    remove = true;
    button->click();
    EXPECT_EQ(ReadLong(GetAppDatabase(), count), before - 1);
}

TEST_F(DataCheckDb, TheEditorRefusesATakenNumberAndRewritesTheThemeItOpenedOn)
{
    AddTheme(1, QStringLiteral("收支"), QStringLiteral("1"));
    AddTheme(2, QStringLiteral("余额"), QStringLiteral("0"));
    // A new theme is proposed the number after the existing ones, here 3 after 1 and 2.
    CDataCheckThemeDlg added(GetAppDatabase(), true, -1);
    added.InitDialog();
    auto *number = FindControlAs<QLineEdit>(&added, CDataCheckThemeDlg::IdNumber);
    EXPECT_EQ(number->text(), QStringLiteral("3"));
    number->setText(QStringLiteral("2"));
    FindControlAs<QLineEdit>(&added, CDataCheckThemeDlg::IdName)->setText(QStringLiteral("新"));
    added.OnOK();
    EXPECT_EQ(messages.texts(), QStringList{"此序号的主题已存在！"});
    // The refusal leaves the editor unaccepted, with one message and nothing else told.
    EXPECT_NE(added.result(), QDialog::Accepted);

    CDataCheckThemeDlg modified(GetAppDatabase(), false, 2);
    modified.InitDialog();
    FindControlAs<QLineEdit>(&modified, CDataCheckThemeDlg::IdFormula)->setText(QStringLiteral("2-1"));
    // Changing the number moves the theme: record 2 must be gone and 7 must carry the old name
    // with the new formula, kept as the text 2-1 and not as its value.
    FindControlAs<QLineEdit>(&modified, CDataCheckThemeDlg::IdNumber)->setText(QStringLiteral("7"));
    modified.OnOK();
    EXPECT_EQ(modified.result(), QDialog::Accepted);
    CCsRecord theme;
    EXPECT_EQ(CCsRecord(GetAppDatabase()).Read(CDataCheckList::kGroup, 2, theme), false);
    ASSERT_EQ(CCsRecord(GetAppDatabase()).Read(CDataCheckList::kGroup, 7, theme), true);
    EXPECT_EQ(theme.m_strCsNa, QStringLiteral("余额"));
    EXPECT_EQ(theme.m_strCsVal, QStringLiteral("2-1"));

    // Number 2 was just moved to 7, so an editor opened on it ends at once as rejected.
    CDataCheckThemeDlg gone(GetAppDatabase(), false, 2);
    EXPECT_EQ(gone.DoModal(), QDialog::Rejected);
    // The earlier refusal is still recorded, so only the last message is looked at.
    EXPECT_EQ(messages.texts().last(), QStringLiteral("无此主题！"));
}

// A theme that could not be read is neither a free number nor a missing
// theme: the editor writes nothing, and tells only the read's box.
TEST_F(DataCheckDb, TheEditorStopsAfterAThemeThatCouldNotBeRead)
{
    AddTheme(2, QStringLiteral("余额"), QStringLiteral("0"));
    // Runs one action while reads of SysCsTab are made to fail, and tells whether one did.
    // Messages are cleared first, so the counts that follow belong to this action alone.
    const auto failing = [this](const std::function<void()> &action) {
        messages.clear();
        bool failed = false;
        {
            // Lives only in this block: Failed() has to be asked before it ends, and EndOfAction()
            // runs after the reads work again.
            const FailedRead read(year.source, GetAppDatabase()->engine(), kYear, QStringLiteral("From SysCsTab"));
            action();
            failed = read.Failed();
        }
        EndOfAction();
        return failed;
    };

    CDataCheckThemeDlg added(GetAppDatabase(), true, -1);
    added.InitDialog();
    FindControlAs<QLineEdit>(&added, CDataCheckThemeDlg::IdNumber)->setText(QStringLiteral("2"));
    FindControlAs<QLineEdit>(&added, CDataCheckThemeDlg::IdName)->setText(QStringLiteral("新"));
    // On SQLite the read runs: it is made in the write transaction of the
    // number's lock, and the number is refused as taken.
    failing([&] { added.OnOK(); });
    EXPECT_NE(added.result(), QDialog::Accepted);
    // Still exactly one record under number 2, so the new theme was not written beside the old
    // one.
    EXPECT_EQ(ReadLong(GetAppDatabase(), QStringLiteral("Select Count(*) From SysCsTab Where Cs=? And CsN=2"),
                       {CDataCheckList::kGroup}),
              1);
    EXPECT_EQ(messages.count(), 1) << messages.texts().join(u'|').toStdString();

    CDataCheckThemeDlg modified(GetAppDatabase(), false, 2);
    // The assertion makes sure that the read really failed. Theme 2 exists, so without a failure
    // the rejection would prove nothing.
    ASSERT_TRUE(failing([&] { EXPECT_EQ(modified.DoModal(), QDialog::Rejected); }));
    // One box only: the failed read must not also be reported as a missing theme.
    EXPECT_EQ(messages.count(), 1) << messages.texts().join(u'|').toStdString();
}

TEST_F(DataCheckDb, PastedThemesAreNumberedOnAndDeletingTheLastSelectsTheNewLast)
{
    // The list works without its dialog here, so SetUp() is called by hand.
    CDataCheckList list(GetAppDatabase());
    list.SetUp();
    // The clipboard holds name and formula on alternating lines and no numbers, so these four
    // lines are two themes. It is put there under the list's own format.
    ASSERT_TRUE(CopyTextToClipboard(QStringLiteral("甲\n1\n乙\n2\n"), list.GetClipboardFormat(), &list));
    list.OnPaste();
    ASSERT_EQ(list.GetItemCount(), 2);
    // Column 0 is the number given on pasting, column 1 the name and column 2 the formula.
    EXPECT_EQ(list.GetItemText(0, 0), QStringLiteral("1"));
    EXPECT_EQ(list.GetItemText(1, 1), QStringLiteral("乙"));
    EXPECT_EQ(list.GetItemText(1, 2), QStringLiteral("2"));

    list.SelectOnly(1);
    list.OnDelete();
    ASSERT_EQ(list.GetItemCount(), 1);
    // The deleted row 1 was the last, so the selection moves up to row 0 and is not lost.
    EXPECT_EQ(list.GetSelectedItem(), 0);
}

// A theme just added is not a choice of the operator's: "S.检测" then
// checks every theme, the new one among them.
TEST_F(DataCheckDb, ACheckAfterAnAddTakesEveryTheme)
{
    AddTheme(1, QStringLiteral("收支"), QStringLiteral("1"));
    AddTheme(2, QStringLiteral("余额"), QStringLiteral("0"));
    CDataCheckDlg dialog(GetAppDatabase());
    dialog.InitDialog();
    // Counts the editors opened. The first is filled in and accepted, any later one is rejected,
    // so adding ends after one theme. The number is left as the editor proposes it.
    int runs = 0;
    runner.Answer<CDataCheckThemeDlg>([&runs](CDataCheckThemeDlg &theme) {
        theme.InitDialog();
        if (++runs > 1)
            return int(QDialog::Rejected);
        FindControlAs<QLineEdit>(&theme, CDataCheckThemeDlg::IdName)->setText(QStringLiteral("新主题"));
        FindControlAs<QLineEdit>(&theme, CDataCheckThemeDlg::IdFormula)->setText(QStringLiteral("2"));
        theme.OnOK();
        return theme.result();
    });
    CDataCheckList *list = dialog.List();
    list->OnAdd();
    ASSERT_EQ(list->GetItemCount(), 3);
    // Were the new theme left selected, the check below would take it alone and the first two
    // would stay unchecked.
    EXPECT_EQ(list->GetSelectedCount(), 0);
    FindControlAs<QPushButton>(&dialog, 1)->click();
    // The formulas 1, 0 and 2 in row order; the zero is the one that does not hold.
    EXPECT_EQ(States(list), QList<int>({CDataCheckList::Holding, CDataCheckList::NotHolding, CDataCheckList::Holding}));
}

} // namespace
