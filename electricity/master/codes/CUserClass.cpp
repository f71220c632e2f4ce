#include "CUserClass.h"

#include "db/SqlLiteral.h"
#include "electricity/master/module/CDlDataType.h"

QString CUserClass::NextCode() const
{
    return NextCodeOf(QString(), GetDlDataType()->IntParam(DlSystemParams::IndustryLength));
}

bool CUserClass::IsReferenced(CDatabase *db, const QString &code) const
{
    return AnyRowIn(db, {QStringLiteral("UserInfo Where UO=") + SqlQuote(code),
                         QStringLiteral("Dlrpt1 Where KNO=") + SqlQuote(code)});
}

QString CUserClass::MergeQuestion(const QString &oldCode, const QString &newCode) const
{
    return QStringLiteral("要将用电类别<%1>与<%2>合并吗？").arg(oldCode, newCode);
}

bool CUserClass::RewriteReferences(CDatabase *db, const QString &oldCode, const QString &newCode) const
{
    QStringList statements;
    for (const char *table : {"UserInfo", "DLDF", "DLDFPer"})
        statements << QStringLiteral("Update %1 Set UO=%2 Where UO=%3")
                          .arg(QLatin1String(table), SqlQuote(newCode), SqlQuote(oldCode));
    statements << QStringLiteral("Update Dlrpt1 Set KNO=%1 Where KNO=%2").arg(SqlQuote(newCode), SqlQuote(oldCode));
    return ExecAll(db, statements);
}
