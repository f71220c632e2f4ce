/*
 * Gives industries their next code and keeps the columns that name them in step: a code is looked
 * up before removal, rewritten when it changes, and used to pick fee records.
 */
#include "CUserClass.h"

#include "electricity/master/module/CDlDataType.h"

QString CUserClass::NextCode() const
{
    return NextCodeOf({}, GetDlDataType()->IntParam(DlSystemParams::IndustryLength));
}

bool CUserClass::IsReferenced(CDatabase *db, const QString &code) const
{
    return AnyRowIn(db, {QStringLiteral("UserInfo Where ") + CodeEquals(QStringLiteral("UO"), code),
                         QStringLiteral("Dlrpt1 Where ") + CodeEquals(QStringLiteral("KNO"), code)});
}

QString CUserClass::MergeQuestion(const QString &oldCode, const QString &newCode) const
{
    return QStringLiteral("要将用电类别<%1>与<%2>合并吗？").arg(oldCode, newCode);
}

bool CUserClass::RewriteReferences(CDatabase *db, const QString &oldCode, const QString &newCode) const
{
    QList<BoundSql> statements;
    // These three tables hold the industry in a column of the same name, so one statement text
    // serves them; Dlrpt1 holds it in KNO and is added separately.
    for (const char *table : {"UserInfo", "DLDF", "DLDFPer"})
        statements << BoundSql(QStringLiteral("Update %1 Set UO=? Where UO=?").arg(QLatin1String(table)),
                                 {newCode, oldCode});
    statements << BoundSql(QStringLiteral("Update Dlrpt1 Set KNO=? Where KNO=?"), {newCode, oldCode});
    return ExecAll(db, statements);
}

BoundSql CUserClass::FeeRecordsOf(const QString &code) const
{
    return CodeEquals(QStringLiteral("UO"), code);
}
