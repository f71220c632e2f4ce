#include "CDsnInfo.h"

#include "util/MachineInfo.h"

void CDsnInfo::SetDefaults()
{
    m_strDsn = QStringLiteral("MQIS");
    m_strUser = GetLoginNameText();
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

namespace {

QString connectValue(const QString &value)
{
    const bool plain = !value.contains(u';') && !value.contains(u'=') && !value.contains(u'{')
                       && !value.contains(u'}') && !value.startsWith(u' ') && !value.endsWith(u' ');
    if (plain)
        return value;
    return u'{' + QString(value).replace(u'}', QStringLiteral("}}")) + u'}';
}

// Reads the value that starts at `at`, braced or plain; `at` ends after
// the ";" that closes its entry (or at the end).
QString readValue(const QString &connect, qsizetype &at)
{
    QString value;
    const bool braced = at < connect.size() && connect[at] == u'{';
    if (braced) {
        for (++at; at < connect.size(); ++at) {
            if (connect[at] != u'}') {
                value += connect[at];
            } else if (at + 1 < connect.size() && connect[at + 1] == u'}') {
                value += u'}';
                ++at;
            } else {
                ++at;
                break;
            }
        }
    }
    qsizetype end = connect.indexOf(u';', at);
    if (end < 0)
        end = connect.size();
    if (!braced)
        value = connect.mid(at, end - at);
    at = end + 1;
    return value;
}

} // namespace

QString CDsnInfo::GetConnectString() const
{
    return QStringLiteral("DSN=%1;UID=%2;PWD=%3;DATABASE=%4")
        .arg(connectValue(m_strDsn), connectValue(m_strUser), connectValue(m_strPassword), connectValue(m_strDatabase));
}

QString GetConnectValue(const QString &connect, const QString &key)
{
    qsizetype at = 0;
    while (at < connect.size()) {
        const qsizetype equals = connect.indexOf(u'=', at);
        if (equals < 0)
            break;
        const QString entryKey = connect.mid(at, equals - at).trimmed();
        at = equals + 1;
        const QString value = readValue(connect, at);
        if (entryKey.compare(key, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QString();
}
