#include "DeleteStoredForm.h"

#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "db/SqlLiteral.h"
#include "forms/document/CFormStruct.h"

bool DeleteStoredForm(int nFlag, int nForm, CDatabase *db)
{
    const QString flag = QString::number(nFlag);
    const QString key = QStringLiteral(" Where nFlag=") + flag + QStringLiteral(" And nForm=") + QString::number(nForm);
    ScopedTransaction transaction(db);
    bool ok = transaction.LockRows(CFormStruct::LockKey(nFlag, nForm));
    for (const char *table : {"TqFormList", "TqFormFormula", "TqFormTopWord", "TqFormHeadNote"})
        ok = ok && ExecSql(db, QStringLiteral("Delete From ") + QLatin1String(table) + key);
    if (!transaction.Finish(ok))
        return false;

    const QString mode = SqlQuote(QString::number(nForm));
    ExecSql(db, QStringLiteral("Delete From FIELDWIDTH Where NFLAG=") + flag + QStringLiteral(" And RTrim(SFIELDMODE)=")
                    + mode);
    ExecSql(db, QStringLiteral("Delete From TQPAGESET Where nFlag=") + flag + QStringLiteral(" And SFIELDMODE=") + mode);
    ExecSql(db, QStringLiteral("Delete From TQFONT Where nFlag=") + flag + QStringLiteral(" And SFIELDMODE=") + mode);
    return true;
}
