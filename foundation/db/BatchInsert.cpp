#include "BatchInsert.h"

#include "CDatabase.h"

namespace {

// Bound values per statement: well below what either engine takes.
constexpr int kValuesPerStatement = 2000;

} // namespace

BatchInsert::BatchInsert(CDatabase *db, const QString &table, const QStringList &columns)
    : m_db(db),
      m_head(QStringLiteral("Insert Into %1(%2) Values").arg(table, columns.join(u','))),
      m_batch(qMax(1, kValuesPerStatement / int(qMax<qsizetype>(1, columns.size()))))
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    m_rowMarks = u'(' + marks.join(u',') + u')';
    m_fullStatement = StatementFor(m_batch);
    m_values.reserve(qsizetype(m_batch) * columns.size());
}

QString BatchInsert::StatementFor(int rows) const
{
    QString sql = m_head;
    sql.reserve(m_head.size() + rows * (m_rowMarks.size() + 1));
    for (int i = 0; i < rows; ++i) {
        if (i > 0)
            sql += u',';
        sql += m_rowMarks;
    }
    return sql;
}

bool BatchInsert::Add(const QVariantList &row)
{
    m_values.append(row);
    ++m_rows;
    return m_rows < m_batch || Flush();
}

bool BatchInsert::Finish()
{
    return m_rows == 0 || Flush();
}

bool BatchInsert::Flush()
{
    SqlEngine *engine = m_db->engine();
    const bool ok = engine && engine->exec(m_rows == m_batch ? m_fullStatement : StatementFor(m_rows), m_values);
    if (!ok)
        m_lastError = engine ? engine->lastError() : QStringLiteral("The database is not open.");
    m_values.clear();
    m_rows = 0;
    return ok;
}
