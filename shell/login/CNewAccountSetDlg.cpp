#include "CNewAccountSetDlg.h"

#include "YearDatabaseNames.h"
#include "core/MessageBox.h"
#include "db/ConnectionSettings.h"
#include "db/SqlHelpers.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "shell/frame/CTqApp.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "toolkit/dialogs/CWaitBox.h"
#include "ui/ControlIds.h"
#include "util/NumberText.h"

#include <QDialogButtonBox>
#include <QDate>
#include <QFormLayout>

namespace {

const QString kServerOnlyMarker = QStringLiteral("svr0001");

CCheckEdit *addNumberEdit(QWidget *dialog, QFormLayout *layout, const QString &label, int id)
{
    auto *edit = new CCheckEdit(dialog);
    edit->SetValueKind(QStringLiteral("STRING DIGIT"), 4, 0);
    edit->setMaxLength(4);
    SetControlId(edit, id);
    layout->addRow(label, edit);
    return edit;
}

QString fourDigits(int value)
{
    return QString::asprintf("%04d", value);
}

} // namespace

CNewAccountSetDlg::CNewAccountSetDlg(int mode, const QString &name, QWidget *parent)
    : CPosSaveDlg(Idd::NewAccountSet, parent), m_nMode(mode), m_strFormerNumber(name.left(4))
{
    if (name.size() == 8)
        m_strYear = name.right(4);
    setWindowTitle(QStringLiteral("建立新账套"));
    auto *layout = new QFormLayout(this);
    m_number = addNumberEdit(this, layout, QStringLiteral("序号："), 1074);
    m_year = addNumberEdit(this, layout, QStringLiteral("年度："), 1075);
    layout->addRow(CreateOkCancelBox(QStringLiteral("&S.确认"), QStringLiteral("&X.取消")));
}

QString CNewAccountSetDlg::DataCode() const
{
    const CTqApp *app = GetTqApp();
    return app ? app->m_strDataCode : QString();
}

bool CNewAccountSetDlg::OnInitDialog()
{
    CPosSaveDlg::OnInitDialog();
    m_dsnInfo.m_strDatabase = QStringLiteral("master");
    if (!m_server.OpenEx(m_dsnInfo.GetConnectString())) {
        ShowMessage(QStringLiteral("未选择正确的数据库连接！"), MsgButtons::Ok, MsgIcon::Stop);
        EndUnshown();
        return true;
    }
    if (!IsOnServerMachine(&m_server)) {
        const std::optional<QStringList> databases = ReadDatabases(&m_server);
        if (!databases || databases->contains(kServerOnlyMarker, Qt::CaseInsensitive)) {
            if (databases)
                ShowMessage(QStringLiteral("客户端上不能执行此功能！"), MsgButtons::Ok, MsgIcon::Stop);
            EndUnshown();
            return true;
        }
    }
    ProposeNumbers();
    return true;
}

// A new set gets the number after the largest one and this year; a new
// year of a set the year after its latest one.
void CNewAccountSetDlg::ProposeNumbers()
{
    const QStringList tails = YearDatabaseTails(&m_server, DataCode());
    m_number->setText(m_strFormerNumber);
    if (m_nMode == RenameSet) {
        m_year->setText(m_strYear);
        m_year->setEnabled(false);
        return;
    }
    QString largest;
    if (!m_strFormerNumber.isEmpty()) {
        for (const QString &tail : tails) {
            if (tail.left(4) == m_strFormerNumber)
                largest = qMax(largest, tail.mid(4));
        }
        m_year->setText(fourDigits(StrToInt(largest) + 1));
        return;
    }
    for (const QString &tail : tails)
        largest = qMax(largest, tail.left(4));
    m_number->setText(fourDigits(StrToInt(largest) + 1));
    m_year->setText(QString::number(QDate::currentDate().year()));
}

bool CNewAccountSetDlg::Refuse(const QString &text, QWidget *focus)
{
    ShowMessage(text, MsgButtons::Ok, MsgIcon::Stop);
    focus->setFocus();
    return false;
}

bool CNewAccountSetDlg::CheckData()
{
    QString number;
    if (!IntToZeroPad(StrToInt(m_number->text()), number, 4, false))
        return Refuse(QStringLiteral("账套序号超界！"), m_number);
    m_number->setText(number);
    if (m_nMode == RenameSet && number == m_strFormerNumber)
        return true;
    const QString prefix = DataCode() + number + (m_nMode == RenameSet ? m_strYear : m_year->text());
    for (const QString &name : m_server.engine()->databases()) {
        if (name.startsWith(prefix, Qt::CaseInsensitive))
            return Refuse(QStringLiteral("该账套已存在！"), m_number);
    }
    if (m_nMode == RenameSet) {
        const QString failure = Store().RenameSet(m_strFormerNumber, number, m_strYear);
        return failure.isEmpty() || Refuse(failure, m_number);
    }
    const int year = StrToInt(m_year->text());
    if (year < 1900 || year > 9999)
        return Refuse(QStringLiteral("年度超界！"), m_year);
    const QString question =
        QStringLiteral("真的要建立账套“%1%2%3”吗？").arg(DataCode(), number, QString::number(year));
    if (ShowMessage(question, MsgButtons::YesNo, MsgIcon::Question) != IDYES)
        return false;
    return CreateYearDatabase(number, year);
}

bool CNewAccountSetDlg::CreateYearDatabase(const QString &number, int year)
{
    QString failure;
    {
        CWaitBox wait;
        failure = Store().CreateYear(number, year);
    }
    if (!failure.isEmpty())
        return Refuse(failure, m_number);
    ShowMessage(QStringLiteral(" 账套建立成功！"), MsgButtons::Ok, MsgIcon::Information);
    m_dsnInfo.m_strDatabase = DataCode() + number + QString::number(year);
    return true;
}

CAccountSetStore CNewAccountSetDlg::Store()
{
    return CAccountSetStore(&m_server, m_dsnInfo, DataCode());
}
