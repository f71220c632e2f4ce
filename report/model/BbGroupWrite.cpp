/*
 * Runs each list of statements in order inside one ScopedTransaction, stopping at the first
 * failure, and hands the outcome to Finish. The uniqueness count uses the same connection before
 * the commit, so it sees the rows just written.
 */
#include "BbGroupWrite.h"

#include "db/CTqDbRd.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"

namespace {

bool ExecEach(CDatabase *db, const QList<BoundSql> &statements)
{
    for (const BoundSql &statement : statements) {
        if (!ExecSql(db, statement))
            return false;
    }
    return true;
}

} // namespace

std::optional<int> BbGroupWrite::Count(CDatabase *db, const QString &sql)
{
    CTqDbRd rd(1, 0, 0, db);
    if (!rd.Open(sql))
        return std::nullopt;
    // No row reads as 0, not as a failure.
    return rd.IsEOF() ? 0 : int(rd.m_lValues[0]);
}

BbGroupResult BbGroupWrite::Checked(CDatabase *db, const QList<BoundSql> &writes, const QString &check,
                                    BbGroupResult duplicate, const QList<BoundSql> &followUps)
{
    ScopedTransaction transaction(db);
    if (!ExecEach(db, writes)) {
        transaction.Finish(false);
        return BbGroupResult::Failed;
    }
    const std::optional<int> count = Count(db, check);
    // The written row counts itself: 1 means unique, 2 a taken number. A failed count also differs
    // from 1, but gives Failed.
    if (count != 1) {
        transaction.Finish(false);
        return count ? duplicate : BbGroupResult::Failed;
    }
    const bool ok = ExecEach(db, followUps);
    return transaction.Finish(ok) ? BbGroupResult::Ok : BbGroupResult::Failed;
}

bool BbGroupWrite::All(CDatabase *db, const QList<BoundSql> &statements)
{
    ScopedTransaction transaction(db);
    return transaction.Finish(ExecEach(db, statements));
}
