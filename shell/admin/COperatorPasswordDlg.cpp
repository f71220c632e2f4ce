/*
 * Sets an operator's password in two stages within one dialog, with OK serving both. Stage 0 tests
 * the old password against the session and keeps the dialog open; stage 1 compares the two new
 * entries and stores the result through COperatorRec. FirstPassword mode starts directly at stage
 * 1 and insists on a password, while the other mode also lets the operator remove his. A hash is
 * stored, not the typed text, and it is kept in m_strStored once the write has succeeded.
 */
#include "COperatorPasswordDlg.h"

#include "COperatorRec.h"
#include "core/MessageBox.h"
#include "db/OperatorPassword.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "shell/frame/CTqApp.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "toolkit/pictures/ResourceIcon.h"
#include "ui/ControlIds.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Limits the edits here and the value kind in OnInitDialog, which have to agree.
constexpr int kMaxLength = 10;

CCheckEdit *passwordEdit(QWidget *parent, int id)
{
    auto *edit = new CCheckEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(kMaxLength);
    SetControlId(edit, id);
    return edit;
}

} // namespace

COperatorPasswordDlg::COperatorPasswordDlg(CDatabase *db, const QString &operatorCode, QWidget *parent, Mode mode)
    : CTqDlg(Idd::Password, parent)
    , m_pDb(db)
    , m_strOperator(operatorCode)
    , m_nMode(mode)
    , m_first(passwordEdit(this, IdFirst))
    , m_second(passwordEdit(this, IdSecond))
    , m_firstLabel(new QLabel(this))
    , m_secondLabel(new QLabel(QStringLiteral("确认口令："), this))
{
    setWindowTitle(QStringLiteral("操作员口令设置"));
    SetControlId(m_firstLabel, IdFirstLabel);
    SetControlId(m_secondLabel, IdSecondLabel);
    auto *picture = new QLabel(this);
    picture->setPixmap(LoadResourceIcon(IconId::Password).pixmap(32, 32));
    auto *layout = new QGridLayout(this);
    layout->addWidget(picture, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("设置口令是保护操作员身份的有效手段"), this), 0, 1, 1, 2);
    layout->addWidget(m_firstLabel, 1, 1);
    layout->addWidget(m_first, 1, 2);
    layout->addWidget(m_secondLabel, 2, 1);
    layout->addWidget(m_second, 2, 2);
    auto *buttons = new QDialogButtonBox(this);
    SetControlId(buttons->addButton(QStringLiteral("&S.确认"), QDialogButtonBox::AcceptRole), DlgId::Ok);
    SetControlId(buttons->addButton(QStringLiteral("&X.取消"), QDialogButtonBox::RejectRole), DlgId::Cancel);
    layout->addWidget(buttons, 3, 0, 1, 3);
}

bool COperatorPasswordDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    const QString kind = QStringLiteral("STRING 0123456789abcdefghijklmnopqrstuvwxyz");
    m_first->SetValueKind(kind, kMaxLength, 0);
    m_second->SetValueKind(kind, kMaxLength, 0);
    m_firstLabel->setText(QStringLiteral("输入老口令："));
    m_secondLabel->hide();
    m_second->hide();
    m_second->setEnabled(false);
    // The stage is reset with the controls at each opening, as CheckData goes by the number and
    // not by what is visible.
    m_nStage = 0;
    // There is no old password to ask for, so the stage 0 texts just set are replaced before the
    // operator can enter anything.
    if (m_nMode == FirstPassword)
        AskNewPassword();
    return true;
}

bool COperatorPasswordDlg::CheckData()
{
    if (m_nStage == 0)
        return CheckOldPassword();
    return SetNewPassword();
}

// Stays open either way: on to the new password, or back to the old one.
bool COperatorPasswordDlg::CheckOldPassword()
{
    const CTqApp *app = GetTqApp();
    // A missing application object counts as a failed test, so stage 1 is not reached without a
    // comparison.
    if (!app || !app->m_accountDb.CheckPassword(m_first->text())) {
        ShowMessage(QStringLiteral("老口令校验不能通过！"), MsgButtons::Ok, MsgIcon::Stop);
        m_first->setFocus();
        return false;
    }
    AskNewPassword();
    return false;
}

void COperatorPasswordDlg::AskNewPassword()
{
    m_second->show();
    m_second->setEnabled(true);
    m_firstLabel->setText(QStringLiteral("输入口令："));
    m_secondLabel->show();
    // The first edit is used for both stages and still holds the old password, which would
    // otherwise be taken as the new one.
    m_first->clear();
    m_first->setFocus();
    // From here on OK leads to SetNewPassword; nothing but OnInitDialog goes back to stage 0.
    m_nStage = 1;
}

bool COperatorPasswordDlg::SetNewPassword()
{
    const QString typed = m_first->text();
    // Compared before the test for empty, so two empty entries pass here. They are refused below
    // for a first password and otherwise mean that the password is removed.
    if (typed != m_second->text()) {
        ShowMessage(QStringLiteral("两次输入不一致！请重新确认。"), MsgButtons::Ok, MsgIcon::Stop);
        m_second->setFocus();
        return false;
    }
    const bool first = m_nMode == FirstPassword;
    if (first && typed.isEmpty()) {
        ShowMessage(QStringLiteral("口令不能为空，请重输！"), MsgButtons::Ok, MsgIcon::Stop);
        m_first->setFocus();
        return false;
    }
    CTqApp *app = GetTqApp();
    // A new password equal to the current one closes the dialog with nothing written and
    // m_strStored unchanged. This line also ensures that app is not null where the session is
    // updated at the end.
    if (!first && (!app || app->m_accountDb.CheckPassword(typed)))
        return true;
    // A removed password is stored as an empty text, not as the hash of one. If storing fails, a
    // first password keeps the dialog open, while a change closes it with the session's password
    // left as it was.
    const QString stored = typed.isEmpty() ? QString() : OperatorPassword::Hash(typed);
    // Without its first password stored the operator does not enter.
    if (!COperatorRec::SetPassword(m_strOperator, stored, m_pDb))
        return !first;
    ShowMessage(typed.isEmpty() ? QStringLiteral("您的口令已被取消!") : QStringLiteral("您的口令设置成功，请牢记之！"),
                MsgButtons::Ok, MsgIcon::Information);
    m_strStored = stored;
    // The session must know the new hash, or the next check of the old password would still go by
    // the former one. For a first password the session is not touched here.
    if (!first)
        app->m_accountDb.SetOperatorPassword(stored);
    return true;
}
