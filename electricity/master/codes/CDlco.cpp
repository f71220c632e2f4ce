/*
 * Gives branch companies their next code, a limit on inserted rows, a check for offices that use a
 * code, and the rewrites that follow a changed code.
 */
#include "CDlco.h"

#include "CDepart.h"
#include "electricity/master/module/CDlDataType.h"

QString CDlco::NextCode() const
{
    return NextCodeOf({}, GetDlDataType()->IntParam(DlSystemParams::BranchLength));
}

bool CDlco::AcceptsCode(CDatabase *db, bool inserted) const
{
    // Changes to existing rows pass without a count, as they add none.
    if (!inserted || GetDlDataType()->IntParam(DlSystemParams::SingleBranchCompany) != 1)
        return true;
    const std::optional<int> count = Count(db, QStringLiteral("Select Count(*) From Dlco"));
    // A count that cannot be read refuses the row, as does a count of 2.
    return count && *count <= 1;
}

bool CDlco::IsReferenced(CDatabase *db, const QString &code) const
{
    return AnyRowIn(db, {QStringLiteral("Depart Where ") + CodeCondition(QStringLiteral("KNO"), code)});
}

bool CDlco::RewriteReferences(CDatabase *db, const QString &oldCode, const QString &newCode) const
{
    const BoundSql offices = PrefixRewrite(QStringLiteral("Depart"), QStringLiteral("KNO"), oldCode, newCode);
    return ExecAll(db, QList<BoundSql>{offices} + CDepart::OfficeRewrites(oldCode, newCode));
}
