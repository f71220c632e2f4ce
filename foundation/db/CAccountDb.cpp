/*
 * Opens a year database, checks its SYSTAB row against the year in the database name and holds the
 * row's texts and the current operator in memory. Open() goes in order through the connection,
 * SYSTAB and the wanted operator or a substitute. LoadRights() is not part of that and has to be
 * called once the operator is settled. The methods that update the database change the held values
 * only after the statement has succeeded.
 */
#include "CAccountDb.h"

#include "CTqDbRd.h"
#include "OperatorPassword.h"
#include "SqlHelpers.h"
#include "core/MessageBox.h"
#include "util/NumberText.h"

CAccountDb::CAccountDb() = default;
CAccountDb::~CAccountDb() = default;

// A copy that reloads does so through its own connection, not through that of the object it was
// copied from.
CAccountDb &CAccountDb::operator=(const CAccountDb &other)
{
    m_strDatabaseName = other.m_strDatabaseName;
    m_strUnitName = other.m_strUnitName;
    m_strSupervisor = other.m_strSupervisor;
    m_strLegalPerson = other.m_strLegalPerson;
    m_strT13 = other.m_strT13;
    m_nYear = other.m_nYear;
    m_nMonth = other.m_nMonth;
    m_strOperatorCode = other.m_strOperatorCode;
    m_strOperatorName = other.m_strOperatorName;
    m_strIdentCode = other.m_strIdentCode;
    m_strOperatorPassword = other.m_strOperatorPassword;
    m_strRights = other.m_strRights;
    m_strDataCode = other.m_strDataCode;
    return *this;
}

int CAccountDb::ReportOpenError(int code, bool show)
{
    static const char *const texts[] = {
        "数据库名长度不合适！", "打开数据库失败！",   "打开系统参数表失败！", "系统参数表中无记录！",
        "数据库名中的年度与系统参数表中的年度不符！\n", "打开操作员表失败！", "数据库中无操作员！",
        "无此操作员！",
    };
    // Code -1 takes texts[0] and -8 takes texts[7]; other codes show nothing.
    if (show && code <= -1 && code >= -8)
        ShowMessage(QString::fromUtf8(texts[-code - 1]), MsgButtons::Ok, MsgIcon::None);
    return 0;
}

bool CAccountDb::Open(CDsnInfo *dsn, const QString &name, const QString &operatorCode, bool show)
{
    if (name.size() != 11)
        return ReportOpenError(-1, show);
    // "ABC00012024" gives the data code "ABC" and the year 2024; the four characters between them
    // are not looked at here.
    m_strDatabaseName = name;
    m_strDataCode = name.left(3);
    m_nYear = StrToInt(name.mid(7));
    // This changes the caller's settings, which keep the new name even when the connection fails.
    dsn->m_strDatabase = name;
    if (!m_database.OpenEx(dsn->GetConnectString(), 0))
        return ReportOpenError(-2, show);
    m_strOperatorCode = operatorCode;
    if (!LoadSystab(show))
        return false;
    // With `show` set, an unknown code is told in a box before the first operator is tried, and
    // Open() can still return true.
    if (LoadOperator(show))
        return true;
    return LoadFirstOperator(show);
}

bool CAccountDb::LoadSystab(bool show)
{
    CTqDbRd rd(2, 0, 5, &m_database);
    if (!rd.Open(QStringLiteral("Select PY,MM,Rtrim(NA),Rtrim(KJ),Rtrim(AN),Rtrim(T1),Rtrim(T13) From SYSTAB")))
        return ReportOpenError(-3, show);
    if (rd.IsEOF())
        return ReportOpenError(-4, show);
    // The fields are filled only after this check, so a failed reload leaves them as they were.
    // m_nYear is compared here, not set.
    if (rd.m_lValues[0] != m_nYear)
        return ReportOpenError(-5, show);
    m_nMonth = rd.m_lValues[1];
    m_strUnitName = rd.m_strValues[0];
    m_strSupervisor = rd.m_strValues[1];
    m_strIdentCode = rd.m_strValues[2];
    m_strLegalPerson = rd.m_strValues[3];
    m_strT13 = rd.m_strValues[4];
    return true;
}

bool CAccountDb::LoadOperator(bool show)
{
    // An empty code shows no box; Open() simply goes on to the first operator.
    if (m_strOperatorCode.isEmpty())
        return false;
    CTqDbRd rd(0, 0, 2, &m_database);
    if (!rd.Open(QStringLiteral("Select Rtrim(NA),Rtrim(PSD) From OPR Where OPNO=?"), {m_strOperatorCode}))
        return ReportOpenError(-6, show);
    if (rd.IsEOF())
        return ReportOpenError(-8, show);
    m_strOperatorName = rd.m_strValues[0];
    m_strOperatorPassword = rd.m_strValues[1];
    return true;
}

bool CAccountDb::LoadFirstOperator(bool show)
{
    m_strOperatorCode.clear();
    m_strOperatorName.clear();
    m_strOperatorPassword.clear();
    CTqDbRd rd(0, 0, 3, &m_database);
    if (!rd.Open(QStringLiteral("Select Rtrim(OPNO),Rtrim(NA),Rtrim(PSD) From OPR Order By OPNO")))
        return ReportOpenError(-6, show);
    if (rd.IsEOF())
        return ReportOpenError(-7, show);
    // The administrator is taken only when no other operator exists.
    QStringList first = rd.m_strValues;
    // With 101, 102 and 103 in OPR the result is 102; with 101 alone it is 101. `first` is a copy,
    // so it outlasts the move to a next row that may not exist.
    if (first[0] == QLatin1String("101")) {
        rd.MoveNext();
        if (!rd.IsEOF())
            first = rd.m_strValues;
    }
    m_strOperatorCode = first[0];
    m_strOperatorName = first[1];
    m_strOperatorPassword = first[2];
    return true;
}

bool CAccountDb::LoadRights()
{
    m_strRights.clear();
    if (!m_database.IsOpen())
        return false;
    CTqDbRd rd(0, 0, 1, &m_database);
    const QString sql = QStringLiteral("Select Rtrim(PWR) From PWR Where OPNO=?");
    // Rows "A" and "B" give "A B ", with a space after each. A query that fails to open ends the
    // loop at once, and the result is false, as for an operator without rights.
    for (rd.Open(sql, {m_strOperatorCode}); rd.IsOpen() && !rd.IsEOF(); rd.MoveNext())
        m_strRights += rd.m_strValues[0] + u' ';
    return !m_strRights.isEmpty();
}

bool CAccountDb::CheckPassword(const QString &typed) const
{
    return OperatorPassword::Verify(typed, m_strOperatorPassword);
}

bool CAccountDb::UpgradePassword(const QString &typed)
{
    // A stored hash is left as it is, so later logins write nothing.
    if (OperatorPassword::IsHash(m_strOperatorPassword))
        return true;
    const QString hash = OperatorPassword::Hash(typed);
    if (!ExecSql(&m_database, QStringLiteral("Update OPR Set PSD=? Where OPNO=?"),
                                  {hash, m_strOperatorCode}))
        return false;
    m_strOperatorPassword = hash;
    return true;
}

void CAccountDb::Reload(bool reload)
{
    if (reload)
        LoadSystab(false);
}

QString CAccountDb::GetUnitName(bool reload)
{
    Reload(reload);
    return m_strUnitName;
}

QString CAccountDb::GetSupervisor(bool reload)
{
    Reload(reload);
    return m_strSupervisor;
}

QString CAccountDb::GetIdentCode(bool reload)
{
    Reload(reload);
    return m_strIdentCode;
}

QString CAccountDb::GetLegalPerson(bool reload)
{
    Reload(reload);
    return m_strLegalPerson;
}

QString CAccountDb::GetSystabT13(bool reload)
{
    Reload(reload);
    return m_strT13;
}

int CAccountDb::GetYear(bool reload)
{
    Reload(reload);
    return m_nYear;
}

int CAccountDb::GetMonth(bool reload)
{
    Reload(reload);
    return m_nMonth;
}

// Sets the texts in memory only; SYSTAB is not written, and m_strIdentCode is not among them.
void CAccountDb::SetSystabTexts(const QString &unitName, const QString &supervisor, const QString &legalPerson,
                                const QString &t13)
{
    m_strUnitName = unitName;
    m_strSupervisor = supervisor;
    m_strLegalPerson = legalPerson;
    m_strT13 = t13;
}

bool CAccountDb::SaveIdentity(const QString &unitName, const QString &identCode, const QString &supervisor,
                              const QString &legalPerson)
{
    // The values follow the order NA, AN, KJ, T1, which differs from that of the Select in
    // LoadSystab(). There is no Where, so every row of SYSTAB is changed.
    if (!ExecSql(&m_database, QStringLiteral("Update Systab Set NA=?,AN=?,KJ=?,T1=?"),
                                  {unitName, identCode, supervisor, legalPerson}))
        return false;
    SetSystabTexts(unitName, supervisor, legalPerson, m_strT13);
    m_strIdentCode = identCode;
    return true;
}

// Data code, year and connection stay as they were, so this alone does not switch to another
// database.
void CAccountDb::SetLoginDefaults(const QString &databaseName, const QString &operatorCode)
{
    m_strDatabaseName = databaseName;
    m_strOperatorCode = operatorCode;
}
