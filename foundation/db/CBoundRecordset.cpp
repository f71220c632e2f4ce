#include "CBoundRecordset.h"

#include "text/Gbk.h"
#include "util/WorkPulse.h"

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

bool CBoundRecordset::OpenWith(const QString &sql, const std::function<QList<int>(const SqlRows &)> &bind,
                               const QVariantList &params)
{
    Close();
    m_sql = sql;
    m_lastError.clear();
    SqlEngine *engine = m_db ? m_db->engine() : nullptr;
    if (!engine) {
        m_lastError = QStringLiteral("The database is not open.");
        return false;
    }
    auto rows = engine->query(sql, params);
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
    WorkPulse::pulse();
    m_longs.resize(size_t(m_nLongs));
    const SqlRowTarget target{m_columns, m_longs, m_dValues, m_strValues};
    m_eof = !m_rows->nextRow(target);
    if (m_eof) {
        ClearValues();
        return false;
    }
    for (int i = 0; i < m_nLongs; ++i)
        m_lValues[i] = qint32(qBound(qint64(std::numeric_limits<qint32>::min()), m_longs[size_t(i)],
                                      qint64(std::numeric_limits<qint32>::max())));
    for (QString &text : m_strValues) {
        // No character takes more than two bytes.
        if (text.size() * 2 > m_nTextLength)
            text = Gbk::cutToWidth(text, m_nTextLength);
        qsizetype n = text.size();
        while (n > 0 && text[n - 1].isSpace())
            --n;
        text.truncate(n);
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
