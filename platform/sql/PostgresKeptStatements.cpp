/*
 * Decides by key how a statement goes out: under its kept name, unnamed, or to be prepared first.
 * The last needs prepared() called on success, since until then use() offers the key another new
 * name each time.
 */
#include "PostgresKeptStatements.h"

namespace {

constexpr qsizetype kMostKept = 200;
// Statements sent once are counted until there are this many of them.
constexpr qsizetype kMostCounted = 2000;

} // namespace

PostgresKeptStatements::Use PostgresKeptStatements::use(const QByteArray &key)
{
    if (const auto kept = m_names.constFind(key); kept != m_names.cend())
        return {*kept, false};
    if (m_names.size() >= kMostKept)
        return {};
    // Dropping all counts bounds the memory; a key counted once before then needs two more calls
    // to be prepared.
    if (m_sent.size() >= kMostCounted)
        m_sent.clear();
    if (++m_sent[key] < 2)
        return {};
    return {"tq_kept_" + QByteArray::number(++m_made), true};
}

void PostgresKeptStatements::prepared(const QByteArray &key, const QByteArray &name)
{
    m_sent.remove(key);
    m_names.insert(key, name);
}

void PostgresKeptStatements::forget(const QByteArray &key)
{
    m_names.remove(key);
}

void PostgresKeptStatements::clear()
{
    m_names.clear();
    m_sent.clear();
}
