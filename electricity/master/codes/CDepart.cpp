/*
 * Ties office codes to the branch company whose code they begin with, and to the tables that carry
 * office codes as a prefix. NextCode proposes a code, while AcceptsCode, IsReferenced and
 * RewriteReferences are called by the base class inside its transaction, where a false acceptance
 * or a found reference undoes the write.
 */
#include "CDepart.h"

#include "db/SqlHelpers.h"
#include "electricity/master/module/CDlDataType.h"
#include "shell/frame/CTqApp.h"

std::optional<int> CDepart::BranchCount(CDatabase *db, const QString &branch)
{
    return Count(db, QStringLiteral("Select Count(*) From Dlco Where ") + CodeEquals(QStringLiteral("KNO"), branch));
}

// The greatest office's code plus one, as long as it begins with a branch
// company's code; otherwise (no office yet, or the number left every
// branch company behind) the next office of the first branch company, so
// that the code proposed can be stored. Empty when a read failed.
QString CDepart::NextCode() const
{
    const int width = GetDlDataType()->IntParam(DlSystemParams::OfficeLength);
    const int branchLength = GetDlDataType()->IntParam(DlSystemParams::BranchLength);
    // With an office length of 4 and a branch length of 2, a greatest code of 0103 gives 0104,
    // which stands if branch 01 exists. With no office yet it gives 0001; if branch 00 is missing
    // and the smallest branch is 01, the code becomes 01 plus the next two digits, 0101.
    const QString next = NextCodeOf({}, width);
    CDatabase *db = GetAppDatabase();
    if (next.isEmpty())
        return QString();
    const std::optional<int> branches = BranchCount(db, next.left(branchLength));
    if (!branches)
        return QString();
    if (branches == 1)
        return next;
    const std::optional<QString> first = ReadCountString(db, QStringLiteral("Min(KNO) From Dlco"));
    if (!first)
        return QString();
    // Without a branch company, or without digits left after its code, there is nothing to build
    // on and the plain next code is returned.
    if (first->isEmpty() || width <= branchLength)
        return next;
    const QString office = NextCodeOf(CodeCondition(QStringLiteral("KNO"), *first), width - branchLength);
    return office.isEmpty() ? QString() : *first + office;
}

// Only the prefix changes: moving 0101 to 0203 turns 0101005 into 0203005. A shorter old code,
// such as a branch company's, moves every office below it in the same way.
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
    // Dlrpt0 comes up a second time because it holds such codes in KO as well as in KNO; each
    // update tests its own column.
    for (int i = 0; i < 4; ++i)
        statements << PrefixRewrite(QStringLiteral("Dlrpt%1").arg(i), KO, oldCode, newCode);
    return statements;
}

bool CDepart::AcceptsCode(CDatabase *db, bool) const
{
    // A failed count is an empty optional, which never equals 1, so it refuses the code too.
    return BranchCount(db, KNO.left(GetDlDataType()->IntParam(DlSystemParams::BranchLength))) == 1;
}

bool CDepart::IsReferenced(CDatabase *db, const QString &code) const
{
    // The match is by prefix, so a card book whose longer code begins with the office's counts as
    // a reference. A count that fails also counts as one and keeps the office.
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
