#include "CDepart.h"

#include "electricity/master/module/CDlDataType.h"

QString CDepart::NextCode() const
{
    return NextCodeOf({}, GetDlDataType()->IntParam(DlSystemParams::OfficeLength));
}

QList<BoundSql> CDepart::OfficeRewrites(const QString &oldCode, const QString &newCode)
{
    const QString KO = QStringLiteral("KO");
    QList<BoundSql> statements = {
        PrefixRewrite(QStringLiteral("KBook"), QStringLiteral("KNO"), oldCode, newCode),
        PrefixRewrite(QStringLiteral("UserInfo"), KO, oldCode, newCode),
        PrefixRewrite(QStringLiteral("DLDF"), KO, oldCode, newCode),
        PrefixRewrite(QStringLiteral("DLDFPer"), KO, oldCode, newCode),
        PrefixRewrite(QStringLiteral("CBBook"), QStringLiteral("BKO"), oldCode, newCode),
        PrefixRewrite(QStringLiteral("Dlrpt0"), QStringLiteral("KNO"), oldCode, newCode),
    };
    for (int i = 0; i < 4; ++i)
        statements << PrefixRewrite(QStringLiteral("Dlrpt%1").arg(i), KO, oldCode, newCode);
    return statements;
}

bool CDepart::AcceptsCode(CDatabase *db, bool) const
{
    const QString branch = KNO.left(GetDlDataType()->IntParam(DlSystemParams::BranchLength));
    return Count(db, QStringLiteral("Select Count(*) From Dlco Where ") + CodeEquals(QStringLiteral("KNO"), branch))
           == 1;
}

bool CDepart::IsReferenced(CDatabase *db, const QString &code) const
{
    QList<BoundSql> counts = {QStringLiteral("KBook Where ") + CodeCondition(QStringLiteral("KNO"), code)};
    for (int i = 0; i < 4; ++i)
        counts << QStringLiteral("Dlrpt%1 Where ").arg(i) + CodeCondition(QStringLiteral("KO"), code);
    counts << QStringLiteral("UserInfo Where ") + CodeCondition(QStringLiteral("KO"), code);
    return AnyRowIn(db, counts);
}

bool CDepart::RewriteReferences(CDatabase *db, const QString &oldCode, const QString &newCode) const
{
    return ExecAll(db, OfficeRewrites(oldCode, newCode));
}
