#include "CellRowReader.h"

#include "db/CDatabase.h"
#include "db/SqlHelpers.h"
#include "text/Gbk.h"
#include "util/WorkPulse.h"

#include <limits>

namespace {

// The width CTqDbRd cuts its texts to.
constexpr int kTextWidth = 255;

int Coordinate(qint64 value)
{
    return int(qBound(qint64(std::numeric_limits<int>::min()), value, qint64(std::numeric_limits<int>::max())));
}

} // namespace

CellRowReader::CellRowReader(CDatabase *db) : m_db(db)
{
}

CellRowReader::~CellRowReader() = default;

bool CellRowReader::Open(const QString &sql, const QVariantList &params)
{
    m_sql = sql;
    m_failed = false;
    SqlEngine *engine = m_db ? m_db->engine() : nullptr;
    m_rows = engine ? engine->query(sql, params) : nullptr;
    if (m_rows && m_rows->columnCount() >= 3) {
        m_first = m_rows->columnCount() >= 4 ? 1 : 0;
        return true;
    }
    m_rows.reset();
    Fail();
    return false;
}

bool CellRowReader::Next()
{
    WorkPulse::pulse();
    if (!m_rows || !m_rows->next()) {
        if (m_rows && !m_rows->error().isEmpty())
            Fail();
        m_rows.reset();
        return false;
    }
    if (m_first)
        ReadFlag();
    m_nx = Coordinate(m_rows->integer(m_first));
    m_ny = Coordinate(m_rows->integer(m_first + 1));
    ReadValue();
    return true;
}

void CellRowReader::ReadFlag()
{
    // Read in place: a text made for each of a million one-digit flags
    // would cost more than the rest of the row.
    QByteArrayView utf8;
    char digit = ' ';
    if (m_rows->plainText(0, &utf8)) {
        if (utf8.size() == 1)
            digit = utf8[0];
    } else if (const QString text = m_rows->text(0); text.size() == 1 && text[0].unicode() < 128) {
        digit = char(text[0].unicode());
    }
    m_flag = digit >= '0' && digit <= '9' ? digit - '0' : -1;
}

void CellRowReader::ReadValue()
{
    QByteArrayView utf8;
    const int column = m_first + 2;
    if (m_rows->plainText(column, &utf8)) {
        const qsizetype room = m_decoder.requiredSpace(utf8.size());
        if (m_buffer.capacity() < room)
            m_buffer.reserve(room * 2);
        m_buffer.resize(room);
        QChar *end = m_decoder.appendToBuffer(m_buffer.data(), utf8);
        m_buffer.truncate(end - m_buffer.constData());
    } else {
        m_buffer = m_rows->text(column);
    }
    // No character takes more than two bytes.
    if (m_buffer.size() * 2 > kTextWidth)
        m_buffer = Gbk::cutToWidth(m_buffer, kTextWidth);
    qsizetype n = m_buffer.size();
    while (n > 0 && m_buffer[n - 1].isSpace())
        --n;
    m_value = QStringView(m_buffer).first(n);
}

void CellRowReader::Fail()
{
    m_failed = true;
    const SqlEngine *engine = m_db ? m_db->engine() : nullptr;
    ShowSqlError(engine, m_sql, engine ? engine->lastError() : QStringLiteral("The database is not open."));
}
