/*
 * Moves ownership of statements between the caller and a map: take() removes the entry, give()
 * puts one in, and what the map still holds is finalized here.
 */
#include "SqliteStatementCache.h"

#include <sqlite3.h>

sqlite3_stmt *SqliteStatementCache::take(const QString &sql)
{
    const auto found = m_kept.constFind(sql);
    if (found == m_kept.cend())
        return nullptr;
    sqlite3_stmt *stmt = found->stmt;
    m_kept.erase(found);
    return stmt;
}

void SqliteStatementCache::give(const QString &sql, sqlite3_stmt *stmt)
{
    // Reset comes first: a statement in mid-run would keep its transaction open. Clearing the
    // bindings then frees the bound values.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    auto found = m_kept.find(sql);
    if (found != m_kept.end()) {
        // Two runs of the text overlapped: one statement of it is enough.
        sqlite3_finalize(found->stmt);
        *found = {stmt, ++m_clock};
        return;
    }
    if (m_kept.size() >= m_capacity)
        dropOldest();
    m_kept.insert(sql, {stmt, ++m_clock});
}

void SqliteStatementCache::dropOldest()
{
    auto oldest = m_kept.begin();
    // m_clock grows with each give(), so the smallest givenAt is the oldest.
    for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
        if (it->givenAt < oldest->givenAt)
            oldest = it;
    }
    if (oldest == m_kept.end())
        return;
    sqlite3_finalize(oldest->stmt);
    m_kept.erase(oldest);
}

void SqliteStatementCache::clear()
{
    for (const Kept &kept : std::as_const(m_kept))
        sqlite3_finalize(kept.stmt);
    m_kept.clear();
}
