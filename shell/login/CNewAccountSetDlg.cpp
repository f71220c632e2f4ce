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

int CNewAccountSetDlg::DoModal()
{
    InitDialog();
    return m_bEnded ? int(QDialog::Rejected) : CPosSaveDlg::DoModal();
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
        m_bEnded = true;
        return true;
    }
    if (!IsOnServerMachine(&m_server) && DatabaseExists(&m_server, kServerOnlyMarker)) {
        ShowMessage(QStringLiteral("客户端上不能执行此功能！"), MsgButtons::Ok, MsgIcon::Stop);
        m_bEnded = true;
        return true;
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
    if (m_nMode == RenameSet)
        return RenameSetNumber(number);
    const int year = StrToInt(m_year->text());
    if (year < 1900 || year > 9999)
        return Refuse(QStringLiteral("年度超界！"), m_year);
    const QString question = QStringLiteral("真的要建立账套“%1%2%3”吗？").arg(DataCode(), number).arg(year);
    if (ShowMessage(question, MsgButtons::YesNo, MsgIcon::Question) != IDYES)
        return false;
    return CreateYearDatabase(number, year);
}

// Every year database of the former set (or the one year given) gets the
// new set number; one that cannot be renamed stops the work, and those
// renamed before it keep their new names.
bool CNewAccountSetDlg::RenameSetNumber(const QString &number)
{
    const QString code = DataCode();
    QStringList years;
    for (const QString &tail : YearDatabaseTails(&m_server, code)) {
        if (tail.left(4) == m_strFormerNumber && (m_strYear.isEmpty() || tail.mid(4) == m_strYear))
            years.append(tail.mid(4));
    }
    if (years.isEmpty())
        return Refuse(QStringLiteral("该账套无数据库文件！"), m_number);
    SqlEngine *engine = m_server.engine();
    for (const QString &year : std::as_const(years)) {
        if (!engine->renameDatabase(code + m_strFormerNumber + year, code + number + year)) {
            ShowSqlError(engine->lastError());
            return Refuse(QStringLiteral("修改数据库 %1 失败！").arg(m_strFormerNumber), m_number);
        }
    }
    return true;
}

bool CNewAccountSetDlg::CreateYearDatabase(const QString &number, int year)
{
    const QString name = DataCode() + number + QString::number(year);
    QString failure;
    {
        CWaitBox wait;
        failure = MakeYearDatabase(name, number, year);
    }
    if (!failure.isEmpty())
        return Refuse(failure, m_number);
    ShowMessage(QStringLiteral(" 账套建立成功！"), MsgButtons::Ok, MsgIcon::Question);
    m_dsnInfo.m_strDatabase = name;
    return true;
}

bool CNewAccountSetDlg::OpenDatabase(CAppDatabase *db, const QString &name) const
{
    CDsnInfo dsn = m_dsnInfo;
    dsn.m_strDatabase = name;
    return db->OpenEx(dsn.GetConnectString());
}

// The message of the step that failed; empty when the database is made.
// A database once created stays, whatever fails after.
QString CNewAccountSetDlg::MakeYearDatabase(const QString &name, const QString &number, int year)
{
    SqlEngine *engine = m_server.engine();
    if (!engine->createDatabase(name)) {
        ShowSqlError(engine->lastError());
        return QStringLiteral("建立数据库失败！");
    }
    CAppDatabase target;
    if (!OpenDatabase(&target, name))
        return QStringLiteral("打开新建立数据库失败！");
    CTqApp *app = GetTqApp();
    app->CreateSystemTables(&target);
    const QString sourceYear = NearestYear(number, QString::number(year));
    if (sourceYear.isEmpty()) {
        app->SeedSystemTables(&target, year);
        return {};
    }
    const QString sourceName = DataCode() + number + sourceYear;
    CAppDatabase source;
    if (!OpenDatabase(&source, sourceName))
        return QStringLiteral("打开数据库") + sourceName + QStringLiteral("失败！");
    CopyYear(&source, &target, year, year - StrToInt(sourceYear));
    return {};
}

// The latest year of the set before the new one, else the earliest after.
QString CNewAccountSetDlg::NearestYear(const QString &number, const QString &year)
{
    QString before;
    QString after;
    for (const QString &tail : YearDatabaseTails(&m_server, DataCode())) {
        const QString other = tail.mid(4);
        if (tail.left(4) != number || other == year)
            continue;
        if (other < year)
            before = qMax(before, other);
        else if (after.isEmpty() || other < after)
            after = other;
    }
    return before.isEmpty() ? after : before;
}

// The new year starts from the source year's data: its SYSTAB row with the
// new year and no business month, the system tables and the modules'
// tables, the calendar moved by the years between them; the parameter
// groups 9000 and 6 are not carried.
void CNewAccountSetDlg::CopyYear(CAppDatabase *source, CAppDatabase *target, int year, int yearShift)
{
    CTqApp *app = GetTqApp();
    CopyTable(source, source->GetDatabaseName(), target->GetDatabaseName(), QStringLiteral("SYSTAB"));
    ExecSql(target, QStringLiteral("Update SYSTAB Set PY=%1,MM=0").arg(year));
    app->CopyYearTables(source, target);
    if (!TableExists(target, QStringLiteral("SysCsTab")))
        return;
    ExecSql(target, QStringLiteral("Update SYSCSTAB Set CSVAL=Cast(Cast(left(CSVAL,4) As int)+%1 As varchar(4))"
                                   "||right(Rtrim(CSVAL),4) Where Cs=4")
                        .arg(yearShift));
    ExecSql(target, QStringLiteral("Delete From SYSCSTAB Where Cs=9000 Or Cs=6"));
}
