// The calculator: results through the evaluator, Enter that computes or
// sends, clearing, and the send button only for callers that take a value.
#include "DialogDriver.h"
#include "ScopedProgramFolder.h"
#include "eval/CCaculate.h"
#include "toolkit/dialogs/CCalculatorDlg.h"
#include "ui/ControlIds.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The dialog's controls are reached by id and type. The folder is a member, so it exists before a
// test body makes its dialog and is destroyed only after that dialog is gone.
class CCalculatorDlgTest : public testing::Test
{
protected:
    static QPlainTextEdit *expression(CCalculatorDlg &dlg)
    {
        return FindControlAs<QPlainTextEdit>(&dlg, CCalculatorDlg::IdExpression);
    }
    static QLineEdit *result(CCalculatorDlg &dlg) { return FindControlAs<QLineEdit>(&dlg, CCalculatorDlg::IdResult); }
    static QPushButton *button(CCalculatorDlg &dlg, int id) { return FindControlAs<QPushButton>(&dlg, id); }

    ScopedProgramFolder folder;
};

TEST_F(CCalculatorDlgTest, TemplateHasItsCaptionControlsAndTexts)
{
    CCalculatorDlg dlg(true, QStringLiteral("12.5"));
    // InitDialog alone makes the controls and fills in the starting text; the dialog need not be
    // shown for these checks.
    dlg.InitDialog();
    EXPECT_EQ(dlg.DialogId(), 800);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Vorlan计算器"));
    ASSERT_NE(expression(dlg), nullptr);
    ASSERT_NE(result(dlg), nullptr);
    EXPECT_TRUE(result(dlg)->isReadOnly());
    EXPECT_EQ(expression(dlg)->toPlainText(), QStringLiteral("12.5"));
    // The ids stand here as plain numbers rather than the class's constants, so renumbering a
    // control fails the test as well as changing its text.
    const struct
    {
        int id;
        const char *text;
    } buttons[] = {{1003, "&D.计算"}, {1002, "&C.清空"}, {1001, "&S.送数"}, {2, "&X.取消"}};
    for (const auto &b : buttons) {
        ASSERT_NE(button(dlg, b.id), nullptr) << b.id;
        EXPECT_EQ(button(dlg, b.id)->text(), QString::fromUtf8(b.text));
    }
    bool labelled = false;
    for (const QLabel *label : dlg.findChildren<QLabel *>())
        labelled = labelled || label->text() == QStringLiteral("计算结果：");
    EXPECT_TRUE(labelled);
}

TEST_F(CCalculatorDlgTest, ComputesThroughTheEvaluator)
{
    // 1/3 shows that results are cut to six decimals, and 1-1 that a zero result is an empty text
    // although Compute succeeds. For a failed expression the evaluator's message takes the place
    // of the result.
    const struct
    {
        const char *expression;
        bool ok;
        QString result;
    } cases[] = {
        {"1/3", true, QStringLiteral("0.333333")},
        {"2*3", true, QStringLiteral("6")},
        {"1-1", true, QString()},
        {"1234567*1000", true, QStringLiteral("1234567000")},
        {"-2.5/2", true, QStringLiteral("-1.25")},
        {"1/0", false, CCaculate::ErrorMessage(CCaculate::ErrDivideByZero)},
        {"(1+2", false, CCaculate::ErrorMessage(CCaculate::ErrBracket)},
    };
    // One dialog serves all the rows, so each one also shows that the outcome before it, a number
    // or a message, is replaced.
    CCalculatorDlg dlg(false, QString());
    dlg.InitDialog();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expression);
        expression(dlg)->setPlainText(QString::fromUtf8(c.expression));
        EXPECT_EQ(dlg.Compute(), c.ok);
        EXPECT_EQ(dlg.Result(), c.result);
        EXPECT_EQ(result(dlg)->text(), c.result);
        EXPECT_EQ(dlg.Expression(), QString::fromUtf8(c.expression));
    }
    // Were this message empty, the 1/0 row could not tell a reported error from a result field
    // left blank.
    EXPECT_FALSE(CCaculate::ErrorMessage(CCaculate::ErrDivideByZero).isEmpty());
}

TEST_F(CCalculatorDlgTest, EnterSendsWhenTheCallerTakesAValue)
{
    CCalculatorDlg dlg(true, QString());
    // The dialog has to be shown here, because the test tells by isVisible whether Enter closed
    // it.
    dlg.show();
    EXPECT_TRUE(button(dlg, CCalculatorDlg::IdSend)->isEnabled());
    EXPECT_TRUE(button(dlg, CCalculatorDlg::IdSend)->isDefault());

    expression(dlg)->setPlainText(QStringLiteral("1/0"));
    PressKey(expression(dlg), Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible()) << "a failed evaluation keeps the calculator open";
    EXPECT_EQ(result(dlg)->text(), CCaculate::ErrorMessage(CCaculate::ErrDivideByZero));

    // The same dialog goes on after the failure: a good expression in place of the bad one is
    // enough for Enter to compute and send in one step.
    expression(dlg)->setPlainText(QStringLiteral("2*3"));
    PressKey(expression(dlg), Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    // QDialog's own result() is the code the dialog closed with, while Result() is the
    // calculator's text.
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Result(), QStringLiteral("6"));
}

TEST_F(CCalculatorDlgTest, EnterComputesWhenNothingIsSentBack)
{
    CCalculatorDlg dlg(false, QString());
    dlg.show();
    EXPECT_FALSE(button(dlg, CCalculatorDlg::IdSend)->isEnabled());
    EXPECT_TRUE(button(dlg, CCalculatorDlg::IdCompute)->isDefault());
    expression(dlg)->setPlainText(QStringLiteral("7+8"));
    // The keypad's Enter is a key of its own in Qt, apart from Key_Return, and has to trigger the
    // default button too.
    PressKey(expression(dlg), Qt::Key_Enter, {}, Qt::KeypadModifier);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(result(dlg)->text(), QStringLiteral("15"));

    button(dlg, CCalculatorDlg::IdSend)->click();
    EXPECT_TRUE(dlg.isVisible()) << "the disabled send button does nothing";
    // Id 2 is the cancel button, which still closes the dialog when sending is not possible.
    button(dlg, 2)->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST_F(CCalculatorDlgTest, ClearEmptiesExpressionAndResult)
{
    CCalculatorDlg dlg(true, QStringLiteral("3*3"));
    dlg.show();
    // Computing first puts 9 into the result, so that the empty result after clearing proves
    // something.
    button(dlg, CCalculatorDlg::IdCompute)->click();
    EXPECT_EQ(result(dlg)->text(), QStringLiteral("9"));
    button(dlg, CCalculatorDlg::IdClear)->click();
    EXPECT_EQ(expression(dlg)->toPlainText(), QString());
    EXPECT_EQ(result(dlg)->text(), QString());
    EXPECT_EQ(dlg.Result(), QString());
    EXPECT_TRUE(dlg.isVisible());
}

} // namespace
