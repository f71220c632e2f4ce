// The input-checking edit: refused keystrokes and pastes, and F12 that opens
// the calculator and takes its result back into a writable field.
#include "DialogDriver.h"
#include "ScopedProgramFolder.h"
#include "toolkit/dialogs/CCalculatorDlg.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "ui/ControlIds.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(CCheckEdit, TypedCharactersThatBreakTheKindAreSwallowed)
{
    // Each character is judged by the text it would produce. With 0 to 99, "123" stops at 12
    // because 123 is too large, and "-5" loses only its sign, since the 5 that follows is good on
    // its own. An empty kind lets everything through.
    const struct
    {
        const char *kind;
        const char *typed;
        const char *expected;
    } cases[] = {
        {"NUMBER 0 99", "123", "12"},
        {"NUMBER 0 99", "-5", "5"},
        {"NUMBER", "-1.5x", "-1.5"},
        {"MDBSTRING", "it's|ok[]", "itsok"},
        {"", "a'b|c", "a'b|c"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        CCheckEdit edit;
        edit.SetValueKind(QString::fromUtf8(c.kind), -1, -1);
        TypeText(&edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.expected));
    }
}

TEST(CCheckEdit, TheTypedCharacterIsCheckedWhereItWouldGo)
{
    CCheckEdit edit;
    edit.SetValueKind(QStringLiteral("MDBSTRING"), -1, -1);
    // The short name is stored as the rule it stands for, so ValueKind does not return the text
    // that was set.
    EXPECT_EQ(edit.ValueKind(), QStringLiteral("STRING NOT |[]'"));
    edit.setText(QStringLiteral("abcd"));
    // With the cursor in the middle the quote would land between b and c, so a check of the end of
    // the text alone would not do.
    edit.setCursorPosition(2);
    TypeText(&edit, QStringLiteral("'"));
    EXPECT_EQ(edit.text(), QStringLiteral("abcd"));

    CCheckEdit number;
    number.SetValueKind(QStringLiteral("NUMBER 0 99"), -1, -1);
    number.setText(QStringLiteral("95"));
    number.setSelection(0, 1); // "9" selected: typing 1 gives 15
    TypeText(&number, QStringLiteral("1"));
    EXPECT_EQ(number.text(), QStringLiteral("15"));
    number.setCursorPosition(0);
    TypeText(&number, QStringLiteral("3")); // 315
    EXPECT_EQ(number.text(), QStringLiteral("15"));

    // Control keys always pass.
    PressKey(&number, Qt::Key_Backspace);
    // The refused 3 left the cursor at the start, so the first Backspace had nothing to delete.
    // End moves behind the 5, and the second Backspace turns 15 into 1.
    PressKey(&number, Qt::Key_End);
    PressKey(&number, Qt::Key_Backspace);
    EXPECT_EQ(number.text(), QStringLiteral("1"));
}

TEST(CCheckEdit, PastedOrSetTextThatFailsIsUndone)
{
    CCheckEdit edit;
    edit.SetValueKind(QStringLiteral("NUMBER 0 99"), -1, -1);
    edit.setText(QStringLiteral("42"));
    QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
    edit.selectAll();
    edit.paste();
    EXPECT_EQ(edit.text(), QStringLiteral("42"));

    QGuiApplication::clipboard()->setText(QStringLiteral("7"));
    edit.selectAll();
    edit.paste();
    EXPECT_EQ(edit.text(), QStringLiteral("7"));

    // The field falls back to the last text that passed, here the pasted 7 and not the 42 from the
    // start.
    edit.setText(QStringLiteral("100"));
    EXPECT_EQ(edit.text(), QStringLiteral("7"));
    edit.setText(QString());
    EXPECT_EQ(edit.text(), QString()) << "an empty field is always valid";

    // A pasted text that holds a control character, NUL among them, is
    // refused by a text field.
    CCheckEdit name;
    name.SetValueKind(QStringLiteral("MDBSTRING"), 20, -1);
    name.setText(QStringLiteral("城关所"));
    // QStringLiteral takes its length from the literal, so the string holds all three characters
    // and does not end at the NUL.
    QGuiApplication::clipboard()->setText(QStringLiteral("a\0b"));
    name.selectAll();
    name.paste();
    EXPECT_EQ(name.text(), QStringLiteral("城关所"));
}

// Each call of pressF12 overwrites offered and couldSend with what the calculator showed, so a
// test reads them after the call and before the next one.
class CCheckEditCalculator : public testing::Test
{
protected:
    // Opens the calculator with F12 and answers it: `typed` is put into the
    // expression and sent when the send button is enabled, else cancelled.
    void pressF12(CCheckEdit &edit, const QString &typed)
    {
        // The answer must be in place before the key is sent, because it runs while the calculator
        // is open. The expression is read before the typed text replaces it.
        ScopedDialogAnswer answer([this, typed](CTqDlg &shown) {
            auto &dlg = dynamic_cast<CCalculatorDlg &>(shown);
            auto *expression = FindControlAs<QPlainTextEdit>(&dlg, CCalculatorDlg::IdExpression);
            offered = expression->toPlainText();
            auto *send = FindControlAs<QPushButton>(&dlg, CCalculatorDlg::IdSend);
            couldSend = send->isEnabled();
            expression->setPlainText(typed);
            if (couldSend)
                send->click();
            else
                dlg.reject();
            return dlg.result();
        });
        // This marker differs from every expression the tests expect, the empty one included, so
        // the check at the end can tell an empty calculator from one that never opened.
        offered = QStringLiteral("(not opened)");
        // A disabled field gets no keys; its calculator is asked for directly.
        if (edit.isEnabled())
            PressKey(&edit, Qt::Key_F12);
        else
            edit.OpenCalculator();
        EXPECT_NE(offered, QStringLiteral("(not opened)"));
    }

    ScopedProgramFolder folder;
    QString offered;
    bool couldSend = false;
};

TEST_F(CCheckEditCalculator, FieldsNumberIsTheExpressionWhenPlain)
{
    // Only a plain number other than zero is carried over: a thousands comma or letters give an
    // empty expression. More than six decimals are rounded, so 1234567.1234567 becomes
    // 1234567.123457.
    const struct
    {
        const char *text;
        const char *expression;
    } cases[] = {
        {"1234.5", "1234.5"}, {"1,234.5", ""},       {"0", ""},
        {"abc", ""},          {"-0.125", "-0.125"}, {"1234567.1234567", "1234567.123457"},
    };
    CCheckEdit edit;
    edit.show();
    for (const auto &c : cases) {
        edit.setText(QString::fromUtf8(c.text));
        pressF12(edit, QString());
        EXPECT_EQ(offered, QString::fromUtf8(c.expression)) << c.text;
    }
}

TEST_F(CCheckEditCalculator, ResultGoesBackIntoAWritableFieldThroughTheCheck)
{
    CCheckEdit edit;
    edit.SetValueKind(QStringLiteral("NUMBER 0 99"), -1, -1);
    edit.setText(QStringLiteral("12"));
    edit.show();
    pressF12(edit, QStringLiteral("2*3"));
    EXPECT_TRUE(couldSend);
    EXPECT_EQ(offered, QStringLiteral("12"));
    EXPECT_EQ(edit.text(), QStringLiteral("6"));

    // The calculator itself accepts 150; it is the field's own check that drops it and keeps the
    // 6.
    pressF12(edit, QStringLiteral("50*3"));
    EXPECT_EQ(edit.text(), QStringLiteral("6")) << "150 is beyond the field's maximum";
}

TEST_F(CCheckEditCalculator, ReadOnlyDisabledOrHiddenFieldsTakeNothingBack)
{
    CCheckEdit readOnly;
    readOnly.setReadOnly(true);
    CCheckEdit disabled;
    disabled.setEnabled(false);
    CCheckEdit hidden;
    readOnly.show();
    disabled.show();
    // The hidden field is still enabled, so it gets the F12 key like the read-only one; only the
    // disabled field goes through OpenCalculator.
    for (CCheckEdit *edit : {&readOnly, &disabled, &hidden}) {
        edit->setText(QStringLiteral("5"));
        pressF12(*edit, QStringLiteral("2*3"));
        // With sending disabled pressF12 cancels the calculator, and the 5 must survive that.
        EXPECT_FALSE(couldSend);
        EXPECT_EQ(edit->text(), QStringLiteral("5"));
    }
}

TEST(CCheckEdit, F12BelongsToTheFieldNotToTheDialogShortcut)
{
    CCheckEdit edit;
    // Qt sends ShortcutOverride before it looks for a shortcut. A widget that accepts it receives
    // the key as an ordinary key press instead.
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_F12, Qt::NoModifier);
    QApplication::sendEvent(&edit, &override);
    EXPECT_TRUE(override.isAccepted());
}

} // namespace
