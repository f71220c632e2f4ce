/*
 * Runs one statement as a series of smaller ones, each limited to the customers whose KO or HO
 * begins with one code. The runners first gather the codes, then hand RunSlices a function that
 * builds the statement for one code. No transaction is opened here, so after a failure the slices
 * already run are undone only by a transaction of the caller's.
 */
#include "DlStatementRunners.h"

#include "CDlDataType.h"
#include "db/CTqDbRd.h"
#include "db/SqlHelpers.h"
#include "db/SqlLiteral.h"
#include "electricity/master/cardbooks/CKBook.h"
#include "shell/frame/CTqApp.h"
#include "toolkit/dialogs/CWaitBox.h"

#include <functional>

namespace {

// The slice's condition: its code bound as a LIKE prefix.
BoundSql Slice(const QString &column, const QString &code)
{
    return {SqlLikeParameter(column), {SqlLikeEscape(code) + u'%'}};
}

bool RunSlices(CDatabase *db, const QStringList &codes, const std::function<BoundSql(const QString &)> &statement)
{
    for (const QString &code : codes) {
        if (!ExecSql(db, statement(code)))
            return false;
    }
    return true;
}

} // namespace

bool ExecPerCardBook(const BoundSql &sql, CDatabase *db, const QStringList *codes)
{
    CWaitBox wait;
    QStringList books;
    // Null reads the database's card books; a given but empty list runs nothing and returns true.
    if (codes)
        books = *codes;
    else if (!CKBook::LoadCodes(books, db))
        return false;
    // The search is case-sensitive: a statement with "where" would get a second Where.
    const QString connector =
        sql.text.contains(QLatin1String("Where")) ? QStringLiteral(" And ") : QStringLiteral(" Where ");
    return RunSlices(db, books, [&](const QString &code) { return sql + connector + Slice(QStringLiteral("KO"), code); });
}

bool ExecPerCardBookNoWait(const QString &head, const QString &tail)
{
    QStringList books;
    if (!CKBook::LoadCodes(books, GetAppDatabase()))
        return false;
    return RunSlices(GetAppDatabase(), books,
                     [&](const QString &code) {
                         // The head must end where a condition can follow, such as after Where or
                         // And.
                         return BoundSql(head + u' ') + Slice(QStringLiteral("KO"), code) + tail;
                     });
}

bool ExecPerAccountPrefix(const QString &sql)
{
    QStringList prefixes;
    // Tests for a failed read, not for zero: without customers nothing runs and the result is
    // true.
    if (!LoadAccountPrefixes(*GetAppDatabase(), prefixes))
        return false;
    return RunSlices(GetAppDatabase(), prefixes,
                     [&](const QString &prefix) {
                         return BoundSql(sql + u' ') + Slice(QStringLiteral("HO"), prefix);
                     });
}

std::optional<int> LoadAccountPrefixes(CDatabase &db, QStringList &prefixes)
{
    prefixes.clear();
    const int length = DlIntParam(DlSystemParams::CustomerNumberLength);
    CTqDbRd rd(0, 0, 1, &db);
    if (!rd.Open(QStringLiteral("Select Distinct Left(HO,%1) From UserInfo").arg(length - 2)))
        return std::nullopt;
    for (; !rd.IsEOF(); rd.MoveNext())
        prefixes << rd.m_strValues[0];
    // A row that could not be fetched ends the rows early.
    if (rd.GetLastError().isEmpty())
        return int(prefixes.size());
    prefixes.clear();
    return std::nullopt;
}
