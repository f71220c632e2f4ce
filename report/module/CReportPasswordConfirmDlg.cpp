/*
 * Asks for new passwords a second time and compares them with those given to the constructor.
 * OnInitDialog enables just the fields that have something to confirm, and CheckData decides
 * whether OK may close the dialog. A caller passes an empty string for a password that needs no
 * confirmation.
 */
#include "CReportPasswordConfirmDlg.h"

#include "CReportPasswordEdit.h"

#include "core/MessageBox.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "ui/ControlIds.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

CReportPasswordConfirmDlg::CReportPasswordConfirmDlg(const QString &readPassword, const QString &writePassword,
                                                     QWidget *parent)
    : CTqDlg(Idd::ReportPasswordConfirm, parent)
    , m_strReadPsd(readPassword)
    , m_strWritePsd(writePassword)
    , m_writeConfirm(new CReportPasswordEdit(IdWriteConfirm, this))
    , m_readConfirm(new CReportPasswordEdit(IdReadConfirm, this))
{
    setWindowTitle(QStringLiteral("确认密码"));
    auto *writeLabel = new QLabel(QStringLiteral("&M.确认修改权限密码:"), this);
    writeLabel->setBuddy(m_writeConfirm);
    auto *readLabel = new QLabel(QStringLiteral("&R.确认只读权限密码:"), this);
    readLabel->setBuddy(m_readConfirm);
    auto *warning = new QLabel(QStringLiteral("    警告：设置了密码之后，必须保存文件一次，以便使所设置的密码有效。"
                                              "并且要牢牢记住密码，一旦忘记了密码，将永远无法打开这个文件。"),
                               this);
    warning->setWordWrap(true);
    QDialogButtonBox *buttons = CreateOkCancelBox(QStringLiteral("确认"), QStringLiteral("取消"));
    FindControlAs<QPushButton>(buttons, DlgId::Ok)->setDefault(true);
    auto *layout = new QGridLayout(this);
    layout->addWidget(writeLabel, 0, 0);
    layout->addWidget(m_writeConfirm, 0, 1);
    layout->addWidget(readLabel, 1, 0);
    layout->addWidget(m_readConfirm, 1, 1);
    layout->addWidget(warning, 2, 0, 1, 2);
    layout->addWidget(buttons, 3, 0, 1, 2);
}

bool CReportPasswordConfirmDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    // A disabled field stays empty and so equals its empty password, which is why CheckData needs
    // no special case for it.
    m_readConfirm->setEnabled(!m_strReadPsd.isEmpty());
    m_writeConfirm->setEnabled(!m_strWritePsd.isEmpty());
    return true;
}

bool CReportPasswordConfirmDlg::CheckData()
{
    const bool writeMatches = m_writeConfirm->Password() == m_strWritePsd;
    const bool readMatches = m_readConfirm->Password() == m_strReadPsd;
    if (writeMatches && readMatches)
        return true;
    // This general text stays when both fields are wrong; if one matches, the text names the
    // other.
    QString text = QStringLiteral("确认的密码与先前输入的不一致。");
    if (writeMatches)
        text = QStringLiteral("确认的只读密码与先前输入的不一致。");
    else if (readMatches)
        text = QStringLiteral("确认的修改密码与先前输入的不一致。");
    // After the message the focus goes to the field that failed, and to the modify password when
    // both did.
    ShowMessage(text, MsgButtons::Ok, MsgIcon::Stop);
    (writeMatches ? m_readConfirm : m_writeConfirm)->setFocus();
    return false;
}
