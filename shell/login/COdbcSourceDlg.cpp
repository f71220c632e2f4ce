#include "COdbcSourceDlg.h"

#include "core/MessageBox.h"
#include "db/CAppDatabase.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "store/DataSourceList.h"
#include "ui/ControlIds.h"

#include <QDialogButtonBox>
#include <QCompleter>
#include <QFormLayout>
#include <QLineEdit>

namespace {

QLineEdit *addEdit(QWidget *dialog, QFormLayout *layout, const QString &label, int id)
{
    auto *edit = new QLineEdit(dialog);
    SetControlId(edit, id);
    layout->addRow(label, edit);
    return edit;
}

} // namespace

COdbcSourceDlg::COdbcSourceDlg(QWidget *parent) : CTqDlg(Idd::OdbcSource, parent)
{
    setWindowTitle(QStringLiteral("打开数据源"));
    auto *layout = new QFormLayout(this);
    m_dsn = addEdit(this, layout, QStringLiteral("&Y.数 据 源:"), 1073);
    m_user = addEdit(this, layout, QStringLiteral("&U.用 户 名:"), 1074);
    m_password = addEdit(this, layout, QStringLiteral("&P.用户口令:"), 1075);
    m_password->setEchoMode(QLineEdit::Password);
    // The names this workstation knows are offered as the name is typed.
    m_dsn->setCompleter(new QCompleter(DataSourceList::names(), m_dsn));
    layout->addRow(CreateOkCancelBox(QStringLiteral("&S.确认"), QStringLiteral("&X.取消")));
}

bool COdbcSourceDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    m_dsnInfo.m_strDatabase = QStringLiteral("master");
    m_original = m_dsnInfo;
    m_dsn->setText(m_dsnInfo.m_strDsn);
    m_user->setText(m_dsnInfo.m_strUser);
    m_password->setText(m_dsnInfo.m_strPassword);
    return true;
}

bool COdbcSourceDlg::CheckData()
{
    m_dsnInfo.m_strDsn = m_dsn->text();
    m_dsnInfo.m_strUser = m_user->text();
    m_dsnInfo.m_strPassword = m_password->text();
    if (m_dsnInfo.m_strDsn.isEmpty()) {
        ShowMessage(QStringLiteral("数据源名不能为空！"), MsgButtons::Ok, MsgIcon::Stop);
        m_dsn->setFocus();
        return false;
    }
    if (m_dsnInfo.m_strUser.isEmpty()) {
        ShowMessage(QStringLiteral("用户名不能为空！"), MsgButtons::Ok, MsgIcon::Stop);
        m_user->setFocus();
        return false;
    }
    if (m_dsnInfo.IsSame(m_original) && m_pServer && m_pServer->IsOpen())
        return true;
    CAppDatabase test;
    if (!test.OpenEx(m_dsnInfo.GetConnectString())) {
        ReportNotOpened(test);
        m_dsn->setFocus();
        return false;
    }
    return true;
}

void COdbcSourceDlg::ReportNotOpened(const CAppDatabase &failed)
{
    ShowMessage(failed.NotOpenedText(), MsgButtons::Ok, MsgIcon::Stop);
}
