#include "COperatorRec.h"

#include "db/CTqDbRd.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "db/SqlLiteral.h"
#include "shell/frame/CTqApp.h"

bool COperatorRec::Find(const QString &code, COperatorRec &rec, CDatabase *db)
{
    CTqDbRd rd(0, 0, 2, db);
    const QString sql =
        QStringLiteral("SELECT RTrim(Na),RTrim(Psd) FROM Opr Where RTrim(OPNO)=%1").arg(SqlQuote(code));
    if (!rd.Open(sql) || rd.IsEOF())
        return false;
    rec.strCode = code;
    rec.strName = rd.m_strValues[0];
    rec.strPassword = rd.m_strValues[1];
    return true;
}

int COperatorRec::LoadAll(QList<COperatorRec> &operators, CDatabase *db, bool withAdministrator,
                          const QString &database)
{
    SqlEngine *engine = db ? db->engine() : nullptr;
    if (!engine)
        return 0;
    const QString table =
        database.isEmpty() ? QStringLiteral("Opr") : engine->tableName(database, QStringLiteral("Opr"));
    CTqDbRd rd(0, 0, 3, db);
    if (!rd.Open(QStringLiteral("SELECT RTrim(Opno),RTrim(Na),RTrim(Psd) FROM %1 Order By Opno").arg(table)))
        return 0;
    int count = 0;
    for (; !rd.IsEOF(); rd.MoveNext()) {
        if (!withAdministrator && rd.m_strValues[0] == QLatin1String("101"))
            continue;
        operators.append({rd.m_strValues[0], rd.m_strValues[1], rd.m_strValues[2]});
        ++count;
    }
    return count;
}

int COperatorRec::RightCount(const QString &code, const QString &right, CDatabase *db)
{
    return SelectLong(db, QStringLiteral("Select Count(*) From PWR Where RTrim(OPNO)=%1 And RTrim(PWR)=%2")
                              .arg(SqlQuote(code), SqlQuote(right)));
}

int COperatorRec::IndexOf(const QString &code, const QList<COperatorRec> &operators)
{
    for (qsizetype i = 0; i < operators.size(); ++i) {
        if (operators[i].strCode == code)
            return int(i);
    }
    return 0;
}

bool COperatorRec::Insert(CDatabase *db) const
{
    return ExecSql(db, QStringLiteral("Insert Into OPR (OPNO,NA,PSD) Values (%1,%2,'')")
                           .arg(SqlQuote(strCode), SqlQuote(strName)));
}

bool COperatorRec::Update(const QString &formerCode, CDatabase *db) const
{
    const QString code = SqlQuote(strCode);
    const QString name = SqlQuote(strName);
    if (strCode == formerCode)
        return ExecSql(db, QStringLiteral("Update OPR Set OPNO=%1,NA=%2 Where RTrim(OPNO)=%1").arg(code, name));
    const QString former = SqlQuote(formerCode);
    ScopedTransaction transaction(db);
    bool saved = ExecSql(db, QStringLiteral("Update PWR Set OPNO=%1 Where RTrim(OPNO)=%2").arg(code, former));
    if (saved) {
        if (CTqApp *app = GetTqApp())
            app->RenameCodeReferences(db, QStringLiteral("OPR"), formerCode, strCode, nullptr, nullptr);
        saved = ExecSql(db,
                        QStringLiteral("Update OPR Set OPNO=%1,NA=%2 Where RTrim(OPNO)=%3").arg(code, name, former));
    }
    return transaction.Finish(saved);
}

bool COperatorRec::SetPassword(const QString &code, const QString &stored, CDatabase *db)
{
    const QString value = stored.isEmpty() ? QStringLiteral("NULL") : SqlQuote(stored);
    return ExecSql(db, QStringLiteral("Update OPR Set PSD=%1 Where RTrim(OPNO)=%2").arg(value, SqlQuote(code)));
}

bool COperatorRec::SetRight(const QString &code, const QString &right, bool granted, CDatabase *db)
{
    const QString op = SqlQuote(code);
    const QString value = SqlQuote(right);
    const QString sql = granted
        ? QStringLiteral("Insert Into PWR (OPNO,PWR) Values (%1,%2)").arg(op, value)
        : QStringLiteral("Delete From PWR Where RTrim(OPNO)=%1 And RTrim(PWR)=%2").arg(op, value);
    return ExecSql(db, sql);
}

bool COperatorRec::Remove(const QString &code, CDatabase *db)
{
    const QString literal = SqlQuote(code);
    ScopedTransaction transaction(db);
    return transaction.Finish(ExecSql(db, QStringLiteral("Delete From OPR Where RTrim(OPNO)=%1").arg(literal))
                              && ExecSql(db, QStringLiteral("Delete From PWR Where RTrim(OPNO)=%1").arg(literal)));
}
