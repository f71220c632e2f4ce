/*
 * Asks for a password and lets OK close the dialog only when the typed text equals the one given
 * to the constructor. OnInitDialog shows the prompt that the constructor composed, and CheckData
 * makes the comparison.
 */
#include "CReportPasswordDlg.h"

#include "CReportPasswordEdit.h"

#include "core/MessageBox.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "ui/ControlIds.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

CReportPasswordDlg::CReportPasswordDlg(const QString &name, const QString &expected, QWidget *parent)
    : CTqDlg(Idd::ReportPassword, parent)
    , m_strPrompt(QStringLiteral("“") + name + QStringLiteral("”有密码保护"))
    , m_strExpected(expected)
    , m_prompt(new QLabel(this))
    , m_password(new CReportPasswordEdit(IdPassword, this))
{
    setWindowTitle(QStringLiteral("密码"));
    SetControlId(m_prompt, IdPrompt);
    auto *label = new QLabel(QStringLiteral("密码(&P):"), this);
    label->setBuddy(m_password);
    QDialogButtonBox *buttons = CreateOkCancelBox(QStringLiteral("确认"), QStringLiteral("取消"));
    FindControlAs<QPushButton>(buttons, DlgId::Ok)->setDefault(true);
    auto *layout = new QGridLayout(this);
    layout->addWidget(m_prompt, 0, 0, 1, 2);
    layout->addWidget(label, 1, 0);
    layout->addWidget(m_password, 1, 1);
    layout->addWidget(buttons, 2, 0, 1, 2);
}

bool CReportPasswordDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    m_prompt->setText(m_strPrompt);
    return true;
}

bool CReportPasswordDlg::CheckData()
{
    const QString typed = m_password->Password();
    // An empty entry is refused even when the expected password is empty, so a caller must not
    // show the dialog for an unprotected report; CTqbbTree::UnlockSelected returns before that.
    if (!typed.isEmpty() && typed == m_strExpected)
        return true;
    ShowMessage(typed.isEmpty() ? QStringLiteral("请输入密码以进行验证。密码应区分大小写字母。")
                                : QStringLiteral("输入的密码不正确。密码应区分大小写字母。"),
                MsgButtons::Ok, MsgIcon::Stop);
    // The refused text stays in the field for correction.
    m_password->setFocus();
    return false;
}
