// Report passwords: the prompt that compares the typed password letter for
// letter, the setting dialog with its warning, confirmation and Enter
// handling, and the confirmation's messages.
#include "MessageRecorder.h"
#include "ScopedModalRunner.h"
#include "report/module/CReportPasswordConfirmDlg.h"
#include "report/module/CReportPasswordDlg.h"
#include "report/module/CReportPasswordEdit.h"
#include "report/module/CReportPasswordSetDlg.h"
#include "res/DialogIds.h"
#include "ui/ControlIds.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Finds the field by control id in whichever dialog is passed, so one helper serves the prompt,
// the setting dialog and the confirmation. Callers use the result at once, so the id must be one
// of that dialog's own.
CReportPasswordEdit *Edit(const QWidget &dialog, int id)
{
    return FindControlAs<CReportPasswordEdit>(&dialog, id);
}

void SetText(const QWidget &dialog, int id, const QString &text)
{
    Edit(dialog, id)->setText(text);
}

// Answers every DoModal while it lives; counts the runs.
class ModalScript
{
public:
    // Answers are registered for the base type CTqDlg, and the caller's function decides what the
    // modal run returns. The stored lambda holds this, so the object has to stay in place while
    // dialogs run.
    explicit ModalScript(std::function<int(CTqDlg &)> answer)
    {
        m_runner.Answer<CTqDlg>([this, answer = std::move(answer)](CTqDlg &dialog) {
            // Counted before the answer is computed, so a run shows in the count whatever its
            // answer returns.
            ++runs;
            return answer(dialog);
        });
    }

    int runs = 0;

private:
    ScopedModalRunner m_runner;
};

} // namespace

// One dialog takes three refusals and then the right password, which also shows that a refusal
// leaves the prompt usable.
TEST(ReportPassword, PromptAcceptsOnlyTheExactPassword)
{
    MessageRecorder messages;
    CReportPasswordDlg dialog(QStringLiteral("月报表"), QStringLiteral("Abc12"));
    dialog.InitDialog();
    EXPECT_EQ(dialog.DialogId(), Idd::ReportPassword);
    EXPECT_EQ(FindControlAs<QLabel>(&dialog, CReportPasswordDlg::IdPrompt)->text(),
              QStringLiteral("“月报表”有密码保护"));
    CReportPasswordEdit *edit = Edit(dialog, CReportPasswordDlg::IdPassword);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);

    // Empty input gets a message of its own. "abc12" differs from "Abc12" only in case and "Abc1"
    // is only its beginning, so a comparison that ignored case or stopped early would fail here.
    const struct
    {
        const char *typed;
        const char *message;
    } refused[] = {
        {"", "请输入密码以进行验证。密码应区分大小写字母。"},
        {"abc12", "输入的密码不正确。密码应区分大小写字母。"},
        {"Abc1", "输入的密码不正确。密码应区分大小写字母。"},
    };
    for (const auto &c : refused) {
        // Emptied for each case, so that the count of 1 and requests()[0] belong to this attempt
        // alone.
        messages.clear();
        edit->setText(QString::fromUtf8(c.typed));
        dialog.OnOK();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << c.typed;
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(messages.requests()[0].caption, MessageBoxService::defaultCaption()) << "the program's caption";
        EXPECT_EQ(messages.requests()[0].icon, MsgIcon::Stop);
        EXPECT_FALSE(messages.texts()[0].contains(QStringLiteral("Abc12"))) << "the password is never shown";
    }
    edit->setText(QStringLiteral("Abc12"));
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(ReportPassword, FieldsTakeAtMostTwentyLettersAndDigits)
{
    CReportPasswordEdit edit(1045, nullptr);
    // One forbidden character makes the field refuse the whole text: the password stays empty and
    // does not become "abc1".
    edit.setText(QStringLiteral("abc_1"));
    EXPECT_EQ(edit.Password(), QString()) << "only letters and digits";
    edit.setText(QStringLiteral("ABCDEFGHIJ0123456789"));
    EXPECT_EQ(edit.Password(), QStringLiteral("ABCDEFGHIJ0123456789"));
    // 21 characters: a text that is too long is cut to 20, not refused like the one with a
    // forbidden character.
    edit.setText(QStringLiteral("ABCDEFGHIJ0123456789x"));
    EXPECT_EQ(edit.Password().size(), 20);
}

// The dialog is built with the read-only password first, R1, and the modify password second, W1.
// When both entries differ, one general message covers them and the focus goes to the modify
// field; otherwise the message names the one that differs. "r1" against "R1" shows that case
// counts here too. A focus of 0 marks the case that must be accepted.
TEST(ReportPassword, ConfirmationNamesThePasswordThatDiffers)
{
    MessageRecorder messages;
    const struct
    {
        const char *write;
        const char *read;
        const char *message;
        int focus;
    } cases[] = {
        {"x", "y", "确认的密码与先前输入的不一致。", CReportPasswordConfirmDlg::IdWriteConfirm},
        {"x", "R1", "确认的修改密码与先前输入的不一致。", CReportPasswordConfirmDlg::IdWriteConfirm},
        {"W1", "r1", "确认的只读密码与先前输入的不一致。", CReportPasswordConfirmDlg::IdReadConfirm},
        {"W1", "R1", "", 0},
    };
    for (const auto &c : cases) {
        messages.clear();
        CReportPasswordConfirmDlg dialog(QStringLiteral("R1"), QStringLiteral("W1"));
        // Shown and made active because QApplication::focusWidget() reports a field only in the
        // active window, and the focus is checked below.
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        SetText(dialog, CReportPasswordConfirmDlg::IdWriteConfirm, QString::fromUtf8(c.write));
        SetText(dialog, CReportPasswordConfirmDlg::IdReadConfirm, QString::fromUtf8(c.read));
        dialog.OnOK();
        if (!c.focus) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(messages.count(), 0);
            continue;
        }
        EXPECT_NE(dialog.result(), QDialog::Accepted) << c.message;
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(messages.requests()[0].icon, MsgIcon::Stop);
        EXPECT_EQ(ControlId(QApplication::focusWidget()), c.focus) << c.message;
    }
}

// With no read-only password to repeat, its field is disabled and OnOK does not ask for it: the
// modify password alone is enough.
TEST(ReportPassword, ConfirmationOfAnEmptyPasswordIsDisabled)
{
    MessageRecorder messages;
    CReportPasswordConfirmDlg dialog(QString(), QStringLiteral("W1"));
    dialog.InitDialog();
    EXPECT_FALSE(Edit(dialog, CReportPasswordConfirmDlg::IdReadConfirm)->isEnabled());
    EXPECT_TRUE(Edit(dialog, CReportPasswordConfirmDlg::IdWriteConfirm)->isEnabled());
    SetText(dialog, CReportPasswordConfirmDlg::IdWriteConfirm, QStringLiteral("W1"));
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Confirm fills the setting dialog and presses its button; the confirmation this opens is answered
// by a test's ModalScript, usually through ConfirmWith, which notes the enabled fields in
// confirmed. Both lists add up over a test unless cleared.
class ReportPasswordSet : public testing::Test
{
protected:
    // What the confirmation was asked: "read|write" for each enabled field.
    int ConfirmWith(CTqDlg &dialog, const QString &write, const QString &read)
    {
        // The enabled state is noted before anything is typed, so it shows how the setting dialog
        // opened the confirmation: "R|-" means that only the read-only password is to be repeated.
        const CReportPasswordEdit *readEdit = Edit(dialog, CReportPasswordConfirmDlg::IdReadConfirm);
        const CReportPasswordEdit *writeEdit = Edit(dialog, CReportPasswordConfirmDlg::IdWriteConfirm);
        confirmed << QStringLiteral("%1|%2").arg(readEdit->isEnabled() ? QStringLiteral("R") : QStringLiteral("-"),
                                                 writeEdit->isEnabled() ? QStringLiteral("W") : QStringLiteral("-"));
        SetText(dialog, CReportPasswordConfirmDlg::IdWriteConfirm, write);
        SetText(dialog, CReportPasswordConfirmDlg::IdReadConfirm, read);
        // Runs the dialog's real comparison, so the result depends on the typed texts and is not
        // simply dictated by the script.
        dialog.OnOK();
        return dialog.result();
    }

    // Takes the modify password first, while the dialog's constructor takes the read-only one
    // first. If the press leaves the dialog open, the result is whatever it was before, so tests
    // set -1 beforehand to recognise that.
    int Confirm(CReportPasswordSetDlg &dialog, const QString &write, const QString &read)
    {
        SetText(dialog, CReportPasswordSetDlg::IdWritePassword, write);
        SetText(dialog, CReportPasswordSetDlg::IdReadPassword, read);
        FindControlAs<QPushButton>(&dialog, CReportPasswordSetDlg::IdConfirm)->click();
        return dialog.result();
    }

    MessageRecorder messages;
    QStringList confirmed;
};

TEST_F(ReportPasswordSet, ReadOnlyPasswordAloneBecomesBothAfterTheWarning)
{
    ModalScript script([&](CTqDlg &dialog) {
        EXPECT_EQ(dialog.DialogId(), Idd::ReportPasswordConfirm);
        return ConfirmWith(dialog, QString(), QStringLiteral("r1"));
    });
    CReportPasswordSetDlg dialog(QStringLiteral("/data/月报.KRZ"), QString(), QString());
    dialog.InitDialog();
    EXPECT_EQ(FindControlAs<QLabel>(&dialog, CReportPasswordSetDlg::IdLabel)->text(),
              QStringLiteral("/data/月报.KRZ"));

    // Queued before the press, because the warning is answered while click() is still running.
    messages.queueAnswer(IDNO);
    // -1 is neither Rejected (0) nor Accepted (1), so finding it again proves that the dialog was
    // not closed either way.
    dialog.setResult(-1);
    EXPECT_EQ(Confirm(dialog, QString(), QStringLiteral("r1")), -1);
    EXPECT_EQ(script.runs, 0) << "No keeps the dialog open without confirming";
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.requests()[0].caption, QStringLiteral("黄牌警告："));
    EXPECT_EQ(messages.requests()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(messages.requests()[0].buttons, MsgButtons::YesNo);

    messages.clear();
    messages.queueAnswer(IDYES);
    EXPECT_EQ(Confirm(dialog, QString(), QStringLiteral("r1")), QDialog::Accepted);
    // Only the read-only password is repeated, though afterwards both getters return "r1".
    EXPECT_EQ(confirmed, QStringList{QStringLiteral("R|-")});
    // Counted since the clear above: the warning answered with Yes, then the reminder at index 1.
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.texts()[1], QStringLiteral("请牢记密码。存盘时，系统将提示“其他设置”已改变，\r\r"
                                                  "您应确保其他设置被选中并存盘，否则设置无效。"));
    EXPECT_EQ(messages.requests()[1].caption, MessageBoxService::defaultCaption()) << "the program's caption";
    EXPECT_EQ(messages.requests()[1].icon, MsgIcon::Information);
    EXPECT_EQ(dialog.ReadPassword(), QStringLiteral("r1"));
    EXPECT_EQ(dialog.WritePassword(), QStringLiteral("r1"));
}

// A report of the database has no file to name: no "文件:" line.
TEST_F(ReportPasswordSet, TheFileLineNamesAFileOrIsNotThere)
{
    for (const QString &file : {QStringLiteral("/data/月报.KRZ"), QString()}) {
        CReportPasswordSetDlg dialog(file, QString(), QString());
        dialog.InitDialog();
        QStringList shown;
        for (const QLabel *label : dialog.findChildren<QLabel *>()) {
            // The dialog is never shown here, so isVisible() would be false for every label;
            // isVisibleTo() tells whether a label would appear with it.
            if (label->isVisibleTo(&dialog))
                shown << label->text();
        }
        EXPECT_EQ(shown.contains(QStringLiteral("文件:")), !file.isEmpty()) << shown.join(u'|').toStdString();
        EXPECT_EQ(shown.contains(file), !file.isEmpty()) << shown.join(u'|').toStdString();
    }
}

TEST_F(ReportPasswordSet, OnlyTheChangedPasswordIsConfirmedAndAFailedConfirmationKeepsTheDialog)
{
    // Captured by reference, so changing it between the two presses changes what the next
    // confirmation returns.
    int answer = QDialog::Rejected;
    ModalScript script([&](CTqDlg &dialog) {
        // The result is dropped on purpose: the typed "W2" matches, yet the script returns answer,
        // so the first run counts as failed whatever was typed.
        ConfirmWith(dialog, QStringLiteral("W2"), QString());
        return answer;
    });
    CReportPasswordSetDlg dialog(QString(), QStringLiteral("R1"), QStringLiteral("W1"));
    dialog.InitDialog();
    EXPECT_EQ(Edit(dialog, CReportPasswordSetDlg::IdWritePassword)->echoMode(), QLineEdit::Password);

    dialog.setResult(-1);
    EXPECT_EQ(Confirm(dialog, QStringLiteral("W2"), QStringLiteral("R1")), -1) << "the dialog stays open";
    EXPECT_EQ(script.runs, 1);
    answer = QDialog::Accepted;
    EXPECT_EQ(Confirm(dialog, QStringLiteral("W2"), QStringLiteral("R1")), QDialog::Accepted);
    // One entry for each of the two runs. The read-only password stayed "R1", so its field was
    // disabled both times.
    EXPECT_EQ(confirmed, (QStringList{QStringLiteral("-|W"), QStringLiteral("-|W")}));
    EXPECT_EQ(dialog.ReadPassword(), QStringLiteral("R1"));
    EXPECT_EQ(dialog.WritePassword(), QStringLiteral("W2"));
}

TEST_F(ReportPasswordSet, NoChangeCancelsAndClearingBothRemovesThemWithoutQuestions)
{
    // Would accept a confirmation if one were opened; the zero runs at the end show that neither
    // dialog opens one.
    ModalScript script([](CTqDlg &) { return int(QDialog::Accepted); });
    CReportPasswordSetDlg unchanged(QString(), QStringLiteral("R1"), QStringLiteral("W1"));
    unchanged.InitDialog();
    unchanged.setResult(-1);
    // The result moves from -1 to Rejected, so pressing the button with both passwords unchanged
    // really closes the dialog as cancelled.
    EXPECT_EQ(Confirm(unchanged, QStringLiteral("W1"), QStringLiteral("R1")), QDialog::Rejected);

    CReportPasswordSetDlg cleared(QString(), QStringLiteral("R1"), QStringLiteral("W1"));
    cleared.InitDialog();
    EXPECT_EQ(Confirm(cleared, QString(), QString()), QDialog::Accepted);
    EXPECT_EQ(cleared.ReadPassword(), QString());
    EXPECT_EQ(cleared.WritePassword(), QString());
    EXPECT_EQ(script.runs, 0);
    // Covers both dialogs: clearing the passwords brings neither the warning nor the reminder that
    // follows a newly set one.
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ReportPasswordSet, EnterMovesOnAndThenPressesConfirmWithoutClosing)
{
    ModalScript script([](CTqDlg &) { return int(QDialog::Accepted); });
    // Braces are needed: with round brackets and three QString() arguments this line would declare
    // a function.
    CReportPasswordSetDlg dialog{QString(), QString(), QString()};
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    CReportPasswordEdit *write = Edit(dialog, CReportPasswordSetDlg::IdWritePassword);
    CReportPasswordEdit *read = Edit(dialog, CReportPasswordSetDlg::IdReadPassword);
    write->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), write);

    dialog.OnEnterKey();
    EXPECT_EQ(QApplication::focusWidget(), read);
    // Back to the first field, to show that Enter there leads to the read-only field again and not
    // further.
    write->setFocus();
    dialog.OnEnterKey();
    EXPECT_EQ(QApplication::focusWidget(), read) << "from the modify field Enter only moves on";
    // From the read-only field with both fields empty, Enter moves the focus away but does not
    // press the button, so no confirmation runs.
    dialog.OnEnterKey();
    EXPECT_NE(QApplication::focusWidget(), read);
    EXPECT_EQ(script.runs, 0);
    EXPECT_TRUE(dialog.isVisible()) << "Enter never closes the dialog by itself";

    // Filling the fields by setText does not move the focus, so the next Enter starts from where
    // the last one left it. With passwords present it now presses the button, and the script
    // accepts without typing anything.
    read->setText(QStringLiteral("r9"));
    write->setText(QStringLiteral("w9"));
    dialog.OnEnterKey();
    EXPECT_EQ(script.runs, 1) << "Enter now presses 确认";
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.WritePassword(), QStringLiteral("w9"));
}
