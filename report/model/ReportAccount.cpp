/*
 * Stores the account values unchecked; the administrator test looks at the operator code alone, so
 * a default-built account passes it.
 */
#include "ReportAccount.h"

ReportAccount::ReportAccount(CDatabase *database, int year, const QString &dataCode, const QString &operatorCode,
                             const QString &operatorName)
    : m_pDatabase(database), m_nYear(year), m_strDataCode(dataCode), m_strOperatorCode(operatorCode),
      m_strOperatorName(operatorName)
{
}

bool ReportAccount::IsAdministrator() const
{
    return m_strOperatorCode.isEmpty() || m_strOperatorCode == QLatin1String("101");
}
