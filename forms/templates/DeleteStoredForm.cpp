/*
 * Deletes a stored form in two stages: the four definition tables go first, under the form's lock
 * and in one transaction, and the print settings follow by separate statements once Finish has
 * succeeded.
 */
#include "DeleteStoredForm.h"

#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "forms/document/CFormStruct.h"

bool DeleteStoredForm(int nFlag, int nForm, CDatabase *db)
{
    const QString key =
        QStringLiteral(" Where nFlag=") + QString::number(nFlag) + QStringLiteral(" And nForm=") + QString::number(nForm);
    ScopedTransaction transaction(db);
    bool ok = transaction.LockRows(CFormStruct::LockKey(nFlag, nForm));
    // After the first failure ok stays false, so the remaining deletes are skipped and Finish
    // receives the failure.
    for (const char *table : {"TqFormList", "TqFormFormula", "TqFormTopWord", "TqFormHeadNote"})
        ok = ok && ExecSql(db, QStringLiteral("Delete From ") + QLatin1String(table) + key);
    if (!transaction.Finish(ok))
        return false;

    // The form's print settings are kept under its number as the field mode.
    const QVariantList mode{nFlag, QString::number(nForm)};
    ExecSql(db, QStringLiteral("Delete From FIELDWIDTH Where NFLAG=? And RTrim(SFIELDMODE)=?"), mode);
    ExecSql(db, QStringLiteral("Delete From TQPAGESET Where nFlag=? And SFIELDMODE=?"), mode);
    ExecSql(db, QStringLiteral("Delete From TQFONT Where nFlag=? And SFIELDMODE=?"), mode);
    return true;
}
