#include "COperatorRec.h"

#include "db/CTqDbRd.h"
#include "db/SqlHelpers.h"
#include "db/SqlLiteral.h"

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

int COperatorRec::LoadAll(QList<COperatorRec> &operators, CDatabase *db, bool withAdministrator)
{
    CTqDbRd rd(0, 0, 3, db);
    if (!rd.Open(QStringLiteral("SELECT RTrim(Opno),RTrim(Na),RTrim(Psd) FROM Opr Order By Opno")))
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
