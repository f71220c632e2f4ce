/*
 * Maps rows of two parameter groups to connection settings and back. Group 1202 holds one value
 * per item number, which LoadConnectionSettings and SaveConnectionSettings must number alike; the
 * password goes to the credential store instead, under a key built from data source and user.
 * Group 1203 is searched by name: LastYearKey builds the names, KeptYearDatabase looks them up and
 * RememberYearDatabase writes them, so all three depend on the same spelling of a key.
 */
#include "ConnectionSettings.h"

#include "CCsRecord.h"
#include "store/CredentialStore.h"
#include "util/MachineInfo.h"

#include <algorithm>

namespace {

const int kGroup = 1202;
// The last year database per data source (CsNa the data source) and per
// operator on it (CsNa the data source, "/" and the operator code).
const int kLastYearGroup = 1203;

} // namespace

namespace {

// A part of a key in which no "/" can pass for the one between the parts.
QString keyPart(const QString &text)
{
    // The "%" is escaped before the "/", or the "%" of each new "%2F" would be escaped again.
    // "A/b%c" becomes "a%2Fb%25c".
    return text.toLower().replace(u'%', QStringLiteral("%25")).replace(u'/', QStringLiteral("%2F"));
}

} // namespace

// Both parts are lowered, so names that differ only in case share one password: data source
// "Srv/1" and user "SA" give "datasource/srv%2F1/sa". Changing this form would leave the passwords
// already stored out of reach.
QString ConnectionCredentialKey(const QString &dsn, const QString &user)
{
    return QStringLiteral("datasource/%1/%2").arg(keyPart(dsn), keyPart(user));
}

namespace {

// The operator code goes in as it stands, its case kept. The escaped data source holds no "/", so
// the first one ends it: "Main" and "01" give "main/01", "Main" alone gives "main".
QString LastYearKey(const QString &dsn, const QString &operatorCode = QString())
{
    return operatorCode.isEmpty() ? keyPart(dsn) : keyPart(dsn) + u'/' + operatorCode;
}

// The year database kept under the first of the keys that group 1203
// holds; empty when none is, or the file could not be read.
QString KeptYearDatabase(CDaoDatabase *local, const QStringList &keys)
{
    QList<CCsRecord> rows;
    if (!CCsRecord(local).ReadGroup(kLastYearGroup, rows))
        return QString();
    // The keys run in the outer loop so that their order decides, not the order of the rows: an
    // operator's own entry wins even when the data source's row comes first.
    for (const QString &key : keys) {
        for (const CCsRecord &row : std::as_const(rows)) {
            if (row.m_strCsNa == key)
                return row.m_strCsVal;
        }
    }
    return QString();
}

} // namespace

QString LastYearDatabase(CDaoDatabase *local, const QString &dsn, const QString &operatorCode)
{
    if (operatorCode.isEmpty())
        return KeptYearDatabase(local, {LastYearKey(dsn)});
    return KeptYearDatabase(local, {LastYearKey(dsn, operatorCode), LastYearKey(dsn)});
}

QString OperatorsLastYearDatabase(CDaoDatabase *local, const QString &dsn, const QString &operatorCode)
{
    // Without an operator the key would be that of the data source alone, and somebody else's last
    // database would pass for the operator's.
    return operatorCode.isEmpty() ? QString() : KeptYearDatabase(local, {LastYearKey(dsn, operatorCode)});
}

bool RememberYearDatabase(CDaoDatabase *local, const QString &dsn, const QString &operatorCode,
                          const QString &database)
{
    CCsRecord store(local);
    QList<CCsRecord> rows;
    if (!store.ReadGroup(kLastYearGroup, rows))
        return false;
    // New rows are numbered after the highest item in the group: if that is 4, two missing keys
    // get 5 and 6. An empty group starts at 1.
    int last = 0;
    for (const CCsRecord &row : std::as_const(rows))
        last = qMax(last, row.m_nCsN);
    bool ok = true;
    for (const QString &key : {LastYearKey(dsn), LastYearKey(dsn, operatorCode)}) {
        const auto kept = std::find_if(rows.cbegin(), rows.cend(), [&key](const CCsRecord &row) {
            return row.m_strCsNa == key;
        });
        if (kept != rows.cend()) {
            // A value that already stands is not written again. The write comes before "&& ok", so
            // the second key is still tried after the first has failed.
            ok = (kept->m_strCsVal == database || store.UpdateValue(kLastYearGroup, kept->m_nCsN, database)) && ok;
            continue;
        }
        CCsRecord row;
        row.Set(kLastYearGroup, ++last, key, database);
        ok = store.Insert(row) && ok;
    }
    return ok;
}

void LoadConnectionSettings(CDsnInfo *dsn, QString *operatorCode, CDaoDatabase *local)
{
    QList<CCsRecord> rows;
    QString storedPassword;
    // A group that could not be read keeps every value passed in, as
    // missing rows do.
    if (CCsRecord(local).ReadGroup(kGroup, rows)) {
        for (const CCsRecord &row : std::as_const(rows)) {
            switch (row.m_nCsN) {
            case 0:
                dsn->m_strDsn = row.m_strCsVal;
                break;
            case 1:
                dsn->m_strUser = row.m_strCsVal;
                break;
            case 2:
                storedPassword = row.m_strCsVal;
                break;
            case 3:
                dsn->m_strDatabase = row.m_strCsVal;
                break;
            case 10:
                *operatorCode = row.m_strCsVal;
                break;
            default:
                break;
            }
        }
    }
    // The lookup has to follow the rows, since they may have changed the data source and user that
    // form the key. With neither a stored secret nor a password row, the password passed in stays.
    const std::optional<QString> secret = CredentialStore::read(ConnectionCredentialKey(dsn->m_strDsn, dsn->m_strUser));
    if (secret)
        dsn->m_strPassword = *secret;
    else if (!storedPassword.isEmpty())
        dsn->m_strPassword = storedPassword;
}

bool SaveConnectionSettings(const CDsnInfo &dsn, const QString &operatorCode, CDaoDatabase *local)
{
    CCsRecord record(local);
    // Deleting the whole group also clears a password that row 2 may still hold as text, before
    // the row is made again empty.
    if (!record.DeleteGroup(kGroup))
        return false;
    const struct
    {
        int item;
        const char *name;
        QString value;
    } rows[] = {
        {0, "数据源名", dsn.m_strDsn},
        {1, "用户名", dsn.m_strUser},
        {2, "用户口令", QString()},
        {3, "数据库名", dsn.m_strDatabase},
        {10, "操作员代码", operatorCode},
    };
    for (const auto &r : rows) {
        CCsRecord row;
        row.Set(kGroup, r.item, QString::fromUtf8(r.name), r.value);
        if (!record.Insert(row))
            return false;
    }
    // Reached only when all five rows are in, so a failed insert leaves the credential store
    // untouched. An empty password removes the entry instead of storing an empty one.
    const QString key = ConnectionCredentialKey(dsn.m_strDsn, dsn.m_strUser);
    return dsn.m_strPassword.isEmpty() ? CredentialStore::remove(key) : CredentialStore::write(key, dsn.m_strPassword);
}

bool IsOnServerMachine(CDatabase *db)
{
    SqlEngine *engine = db ? db->engine() : nullptr;
    if (!engine)
        return false;
    // The computer name is known only to its first 15 characters.
    const QString local = GetComputerNameText();
    // The server's name is cut to the same length before comparing: "ACCOUNTING-SERVER01" is
    // compared as "ACCOUNTING-SERV".
    return engine->serverMachineName().left(15).compare(local, Qt::CaseInsensitive) == 0;
}
