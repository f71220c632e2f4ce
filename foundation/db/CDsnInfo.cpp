#include "CDsnInfo.h"

void CDsnInfo::SetDefaults()
{
    m_strDsn = QStringLiteral("MQIS");
    m_strUser = QStringLiteral("sa");
    m_strPassword.clear();
    m_strDatabase = QStringLiteral("master");
}

bool CDsnInfo::IsSame(const CDsnInfo &other) const
{
    return m_strDsn.compare(other.m_strDsn, Qt::CaseInsensitive) == 0
           && m_strUser.compare(other.m_strUser, Qt::CaseInsensitive) == 0
           && m_strPassword.compare(other.m_strPassword, Qt::CaseInsensitive) == 0
           && m_strDatabase.compare(other.m_strDatabase, Qt::CaseInsensitive) == 0;
}

QString CDsnInfo::GetConnectString() const
{
    return QStringLiteral("DSN=%1;UID=%2;PWD=%3;DATABASE=%4").arg(m_strDsn, m_strUser, m_strPassword, m_strDatabase);
}

QString GetConnectValue(const QString &connect, const QString &key)
{
    const qsizetype at = connect.toUpper().indexOf(key + u'=');
    if (at < 0)
        return QString();
    const qsizetype start = at + key.size() + 1;
    const qsizetype end = connect.indexOf(u';', start);
    return connect.mid(start, end < 0 ? -1 : end - start);
}
