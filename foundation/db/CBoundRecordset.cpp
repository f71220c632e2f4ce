#include "CBoundRecordset.h"

#include "text/Gbk.h"

#include <limits>

CBoundRecordset::CBoundRecordset(int nLongs, int nDoubles, int nTexts, CDatabase *db)
{
    SetCounts(nLongs, nDoubles, nTexts, db);
}

CBoundRecordset::~CBoundRecordset() = default;

void CBoundRecordset::SetCounts(int nLongs, int nDoubles, int nTexts, CDatabase *db)
{
    m_nLongs = qMax(0, nLongs);
    m_nDoubles = qMax(0, nDoubles);
    m_nTexts = qMax(0, nTexts);
    m_db = db;
    ClearValues();
}

void CBoundRecordset::ClearValues()
{
    m_lValues.fill(0, m_nLongs);
    m_dValues.fill(0.0, m_nDoubles);
    m_strValues.clear();
    for (int i = 0; i < m_nTexts; ++i)
        m_strValues.append(QString());
}

bool CBoundRecordset::OpenWith(const QString &sql, const std::function<QList<int>(const SqlRows &)> &bind)
{
    Close();
    m_sql = sql;
    m_lastError.clear();
    SqlEngine *engine = m_db ? m_db->engine() : nullptr;
    if (!engine) {
        m_lastError = QStringLiteral("The database is not open.");
        return false;
    }
    auto rows = engine->query(sql);
    if (!rows) {
        m_lastError = engine->lastError();
        return false;
    }
    m_columns = bind(*rows);
    if (m_columns.size() != fieldCount()) {
        m_lastError = QStringLiteral("The statement does not give the columns the recordset binds.");
        return false;
    }
    m_rows = std::move(rows);
    if (!Fetch() && !m_rows->error().isEmpty()) {
        m_lastError = m_rows->error();
        m_rows.reset();
        ClearValues();
        return false;
    }
    return true;
}

bool CBoundRecordset::Fetch()
{
    m_eof = !m_rows->next();
    if (m_eof) {
        ClearValues();
        return false;
    }
    int field = 0;
    for (int i = 0; i < m_nLongs; ++i) {
        const qint64 v = m_rows->integer(m_columns[field++]);
        m_lValues[i] = qint32(qBound(qint64(std::numeric_limits<qint32>::min()), v,
                                      qint64(std::numeric_limits<qint32>::max())));
    }
    for (int i = 0; i < m_nDoubles; ++i)
        m_dValues[i] = m_rows->real(m_columns[field++]);
    for (int i = 0; i < m_nTexts; ++i) {
        QString text = Gbk::cutToWidth(m_rows->text(m_columns[field++]), m_nTextLength);
        qsizetype n = text.size();
        while (n > 0 && text[n - 1].isSpace())
            --n;
        text.truncate(n);
        m_strValues[i] = text;
    }
    return true;
}

void CBoundRecordset::MoveNext()
{
    if (!m_rows || m_eof)
        return;
    if (!Fetch() && !m_rows->error().isEmpty()) {
        m_lastError = m_rows->error();
        OnReadError(m_sql);
    }
}

void CBoundRecordset::Close()
{
    m_rows.reset();
    m_eof = true;
}
