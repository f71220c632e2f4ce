/*
 * Lets the operator set, change or clear the two passwords of a report. The old values are kept
 * beside the new ones, and OnConfirm compares the pairs to choose between cancelling, removing the
 * protection and having the changes confirmed by ConfirmNewPasswords. It fills the members that
 * callers read, so these count only after the dialog was accepted. Enter arrives in OnOK, which
 * moves the focus according to the field number that eventFilter records.
 */
#include "CReportPasswordSetDlg.h"

#include "CReportPasswordConfirmDlg.h"
#include "CReportPasswordEdit.h"

#include "core/MessageBox.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "ui/ControlIds.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

CReportPasswordSetDlg::CReportPasswordSetDlg(const QString &label, const QString &readPassword,
                                             const QString &writePassword, QWidget *parent)
    : CTqDlg(Idd::ReportPasswordSet, parent)
    , m_strLabel(label)
    , m_strOldReadPsd(readPassword)
    , m_strOldWritePsd(writePassword)
    , m_strReadPsd(readPassword)
    , m_strWritePsd(writePassword)
    , m_fileCaption(new QLabel(QStringLiteral("文件:"), this))
    , m_label(new QLabel(this))
    , m_writePassword(new CReportPasswordEdit(IdWritePassword, this))
    , m_readPassword(new CReportPasswordEdit(IdReadPassword, this))
{
    setWindowTitle(QStringLiteral("密码设置"));
    // OnOK moves the focus on Enter here, so the base class is told not to.
    m_bEnterMovesFocus = false;
    SetControlId(m_label, IdLabel);
    m_writePassword->installEventFilter(this);
    m_readPassword->installEventFilter(this);
    auto *writeLabel = new QLabel(QStringLiteral("&M.修改权限密码:"), this);
    writeLabel->setBuddy(m_writePassword);
    auto *readLabel = new QLabel(QStringLiteral("&R.只读权限密码:"), this);
    readLabel->setBuddy(m_readPassword);
    auto *buttons = new QDialogButtonBox(this);
    // A button with the action role does not make the box emit accepted(), so a click leads to
    // OnConfirm alone.
    QPushButton *confirm = buttons->addButton(QStringLiteral("确认"), QDialogButtonBox::ActionRole);
    SetControlId(confirm, IdConfirm);
    connect(confirm, &QPushButton::clicked, this, &CReportPasswordSetDlg::OnConfirm);
    SetControlId(buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole), DlgId::Cancel);
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("设置密码可以确保文件的所有权"), this), 0, 0, 1, 2);
    layout->addWidget(m_fileCaption, 1, 0);
    layout->addWidget(m_label, 1, 1);
    layout->addWidget(writeLabel, 2, 0);
    layout->addWidget(m_writePassword, 2, 1);
    layout->addWidget(readLabel, 3, 0);
    layout->addWidget(m_readPassword, 3, 1);
    layout->addWidget(buttons, 4, 0, 1, 2);
}

bool CReportPasswordSetDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    m_label->setText(m_strLabel);
    m_fileCaption->setVisible(!m_strLabel.isEmpty());
    m_label->setVisible(!m_strLabel.isEmpty());
    m_writePassword->setText(m_strWritePsd);
    m_readPassword->setText(m_strReadPsd);
    return true;
}

bool CReportPasswordSetDlg::eventFilter(QObject *watched, QEvent *event)
{
    // The constructor installs the filter on the two password fields, so whatever is not the
    // modify field counts as the read-only one. Losing the focus changes nothing: the number still
    // names the last field while a button has the focus.
    if (event->type() == QEvent::FocusIn)
        m_nFocusField = watched == m_writePassword ? 1 : 2;
    return CTqDlg::eventFilter(watched, event);
}

void CReportPasswordSetDlg::OnOK()
{
    // Moving on changes the tracked field: decide from where Enter came.
    const bool fromReadOnly = m_nFocusField != 1;
    focusNextChild();
    if (fromReadOnly)
        SetDefaultId(IdConfirm);
}

void CReportPasswordSetDlg::OnConfirm()
{
    m_strWritePsd = m_writePassword->Password();
    m_strReadPsd = m_readPassword->Password();
    // Nothing changed, so the dialog ends as cancelled and the caller has nothing to store.
    if (m_strReadPsd == m_strOldReadPsd && m_strWritePsd == m_strOldWritePsd) {
        OnCancel();
        return;
    }
    const bool wasProtected = !m_strOldReadPsd.isEmpty() || !m_strOldWritePsd.isEmpty();
    // With both fields cleared there is nothing to type again, so the confirmation is skipped. The
    // qualified call runs QDialog's accept() itself, not an override.
    if (wasProtected && m_strReadPsd.isEmpty() && m_strWritePsd.isEmpty()) {
        QDialog::accept();
        return;
    }
    if (!ConfirmNewPasswords())
        return;
    ShowMessage(QStringLiteral("请牢记密码。存盘时，系统将提示“其他设置”已改变，\r\r"
                               "您应确保其他设置被选中并存盘，否则设置无效。"),
                MsgButtons::Ok, MsgIcon::Information);
    // Only a read-only password that the operator agreed to use twice gets here with an empty
    // modify password: "abc" and "" become "abc" and "abc".
    if (m_strWritePsd.isEmpty())
        m_strWritePsd = m_strReadPsd;
    m_writePassword->setText(m_strWritePsd);
    m_readPassword->setText(m_strReadPsd);
    QDialog::accept();
}

// The warning about a read-only password alone, then the confirmation of
// the passwords that changed; false keeps the dialog open.
bool CReportPasswordSetDlg::ConfirmNewPasswords()
{
    // Only this combination needs a warning; a modify password alone is accepted as it is.
    if (!m_strReadPsd.isEmpty() && m_strWritePsd.isEmpty()) {
        const int answer = ShowMessage(QStringLiteral("    设置了只读权限密码必须同时设置修改权密码。\r\r"
                                                      "若您坚持不设置修改权限密码，则本系统自动为您设\r\r"
                                                      "置修改权限密码与只读权限密码一样样。\r\r\r您愿意这样做吗？"),
                                       MsgButtons::YesNo, MsgIcon::Warning, QStringLiteral("黄牌警告："));
        if (answer != IDYES) {
            m_writePassword->setFocus();
            return false;
        }
    }
    // An unchanged password is passed as empty, which disables its field. A modify password that
    // is to be filled in automatically is empty as well, so then just the read-only one is typed
    // again.
    CReportPasswordConfirmDlg confirm(m_strReadPsd == m_strOldReadPsd ? QString() : m_strReadPsd,
                                      m_strWritePsd == m_strOldWritePsd ? QString() : m_strWritePsd, this);
    return confirm.DoModal() == QDialog::Accepted;
}
