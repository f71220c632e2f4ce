/*
 * Steps through the cells of a stored report without making a text for each row where the engine
 * allows it. Open runs the select and works out where each column lies; Next then loads one row
 * into the members that the accessors return. The value is a view into one of two reused buffers,
 * so a caller that needs it longer must copy it before calling Next again.
 */
#include "CellRowReader.h"

#include "db/CDatabase.h"
#include "db/SqlHelpers.h"
#include "text/Gbk.h"
#include "util/WorkPulse.h"

#include <algorithm>
#include <limits>

namespace {


// Values outside the range of int are held at its ends instead of wrapping: 3000000000 becomes
// 2147483647.
int Coordinate(qint64 value)
{
    return int(qBound(qint64(std::numeric_limits<int>::min()), value, qint64(std::numeric_limits<int>::max())));
}

} // namespace

CellRowReader::CellRowReader(CDatabase *db) : m_db(db)
{
}

// Defined here because the header only declares SqlRows, and the unique_ptr needs the full type to
// delete it.
CellRowReader::~CellRowReader() = default;

bool CellRowReader::Open(const QString &sql, const QVariantList &params)
{
    m_sql = sql;
    m_failed = false;
    SqlEngine *engine = m_db ? m_db->engine() : nullptr;
    m_rows = engine ? engine->query(sql, params) : nullptr;
    // A result with fewer than three columns is treated like a failed select.
    if (m_rows && m_rows->columnCount() >= 3) {
        // With four columns the order becomes 1, 2, 0, 3; with three it is 0, 1, 2, 2, where the
        // value also fills the unused flag place.
        m_first = m_rows->columnCount() >= 4 ? 1 : 0;
        m_columns[0] = m_first;
        m_columns[1] = m_first + 1;
        m_columns[2] = m_first ? 0 : m_first + 2;
        m_columns[3] = m_first + 2;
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
        // The end of the rows and a broken read both arrive here; only the error text tells them
        // apart, so it is asked for before the rows are released.
        if (m_rows && !m_rows->error().isEmpty())
            Fail();
        m_rows.reset();
        return false;
    }
    qint64 xy[2];
    QByteArrayView texts[2];
    // The engine may decline to give the row in one call; the columns are then fetched one by one
    // with the same result.
    if (m_rows->readPlainRow({m_columns, xy, texts})) {
        m_flag = m_first ? FlagOf(texts[0]) : -1;
        SetValue(texts[1]);
    } else {
        xy[0] = m_rows->integer(m_first);
        xy[1] = m_rows->integer(m_first + 1);
        m_flag = m_first ? FlagOf(m_rows->text(0).toUtf8()) : -1;
        SetValue(m_rows->text(m_first + 2));
    }
    m_nx = Coordinate(xy[0]);
    m_ny = Coordinate(xy[1]);
    return true;
}

int CellRowReader::FlagOf(QByteArrayView utf8)
{
    // Read in place: a text made for each of a million one-digit flags
    // would cost more than the rest of the row.
    const char digit = utf8.size() == 1 ? utf8[0] : ' ';
    // The text "7" gives 7; "12", "x" and an empty text give -1.
    return digit >= '0' && digit <= '9' ? digit - '0' : -1;
}

void CellRowReader::SetValue(QByteArrayView utf8)
{
    // Most values are short ASCII texts: they widen as they stand, each
    // byte one character and one byte wide, with no decoder between.
    qsizetype kept = std::min(utf8.size(), qsizetype(kTextWidth));
    const char *bytes = utf8.data();
    // Only the bytes that will be kept are tested, so characters beyond the first 255 bytes do not
    // force the slower way.
    if (std::all_of(bytes, bytes + kept, [](char c) { return uchar(c) < 0x80; })) {
        while (kept > 0 && QChar::isSpace(uchar(bytes[kept - 1])))
            --kept;
        std::transform(bytes, bytes + kept, m_ascii, [](char c) { return char16_t(uchar(c)); });
        m_value = QStringView(m_ascii, kept);
        return;
    }
    const qsizetype room = m_decoder.requiredSpace(utf8.size());
    if (m_buffer.capacity() < room)
        m_buffer.reserve(room * 2);
    // The decoder writes straight into the buffer, which is therefore sized for the longest
    // possible result and then shortened to what was written.
    m_buffer.resize(room);
    QChar *end = m_decoder.appendToBuffer(m_buffer.data(), utf8);
    m_buffer.truncate(end - m_buffer.constData());
    CutAndTrimValue();
}

void CellRowReader::SetValue(const QString &text)
{
    m_buffer = text;
    CutAndTrimValue();
}

// Cutting comes before trimming, so spaces left at the cut are removed too. A text of 127
// characters takes at most 254 bytes and skips the cut; from 128 on the width is measured.
void CellRowReader::CutAndTrimValue()
{
    // No character takes more than two bytes.
    if (m_buffer.size() * 2 > kTextWidth)
        m_buffer = Gbk::cutToWidth(m_buffer, kTextWidth);
    qsizetype n = m_buffer.size();
    while (n > 0 && m_buffer[n - 1].isSpace())
        --n;
    m_value = QStringView(m_buffer).first(n);
}

// Uses the statement kept by Open, since a read may fail many rows later.
void CellRowReader::Fail()
{
    m_failed = true;
    const SqlEngine *engine = m_db ? m_db->engine() : nullptr;
    ShowSqlError(engine, m_sql, engine ? engine->lastError() : QStringLiteral("The database is not open."));
}
