/*
 * Moves a formula's value between three forms: the double it came from, the number its text reads
 * as, and the text itself. The setters store the double and a kind, and mostly leave m_number as
 * NaN, which number() takes as the sign to call readNumber and cache the result. Text is produced
 * late too: writeText, plainView, appendPlainText and becomeText pass writeNumber a callable that
 * supplies the destination, so one writer serves strings, scratch texts and the value's own
 * storage.
 */
#include "CaculateValue.h"

#include "CaculateDecimal.h"
#include "DecimalDigits.h"
#include "LeadingNumber.h"
#include "util/NumberText.h"

#include <algorithm>
#include <climits>
#include <cmath>

// For a computed kind m_text is only spare storage with stale content, so the copy starts with an
// empty one.
CaculateValue::CaculateValue(const CaculateValue &other)
    : m_raw(other.m_raw)
    , m_number(other.m_number)
    , m_kind(other.m_kind)
    , m_minDecimals(other.m_minDecimals)
    , m_maxDecimals(other.m_maxDecimals)
{
    if (other.holdsText())
        m_text = other.m_text;
}

CaculateValue &CaculateValue::operator=(CaculateValue &&other) noexcept
{
    if (this == &other)
        return *this;
    if (other.holdsText())
        m_text = std::move(other.m_text);
    // When the source holds no text, m_text is left alone and its storage stays available for
    // later edits.
    copyNumber(other);
    return *this;
}

CaculateValue CaculateValue::fromText(const QString &text, int type)
{
    CaculateValue value;
    value.setText(text, type);
    return value;
}

// A value made to be kept knows its number at once.
CaculateValue CaculateValue::computed(double x)
{
    CaculateValue value;
    value.setComputed(x);
    value.number();
    return value;
}

CaculateValue CaculateValue::whole(qint64 n)
{
    CaculateValue value;
    value.setWhole(n);
    return value;
}

void CaculateValue::setFixed(double x)
{
    m_raw = x;
    m_number = kUnread;
    m_kind = Kind::Fixed;
}

void CaculateValue::setWhole(qint64 n)
{
    // The integer is kept as a double, which is exact for magnitudes up to 2^53.
    m_raw = double(n);
    m_number = m_raw;
    m_kind = Kind::Whole;
}

// Fewer than no decimals are none, and the maximum is at least the
// minimum, as CaculateDecimal takes them.
void CaculateValue::setRounded(double x, int minDecimals, int maxDecimals)
{
    const int minimum = std::max(minDecimals, 0);
    m_raw = x;
    // Both counts are stored in one byte each. A minimum of 3 with a maximum of 1 is stored as 3
    // and 3.
    m_minDecimals = quint8(minimum);
    m_maxDecimals = quint8(std::max(minimum, maxDecimals));
    m_number = kUnread;
    m_kind = Kind::Rounded;
}

// A number text, nearly always read as a number, is read once here rather
// than by every copy.
void CaculateValue::setText(const QString &text, int type)
{
    m_text.assign(text);
    m_kind = type == kNumber ? Kind::NumberText : Kind::Text;
    m_number = type == kNumber ? ReadLeadingDouble(m_text.view()) : kUnread;
}

// Fills the cache from a const method. A result that is itself NaN still looks unread, so it is
// worked out again at each call.
double CaculateValue::readNumber() const
{
    switch (m_kind) {
    case Kind::Computed: m_number = CaculateDecimal::numberValue(m_raw); break;
    case Kind::Fixed: m_number = CaculateDecimal::fixedValue(m_raw); break;
    case Kind::Rounded: m_number = CaculateDecimal::roundedValue(m_raw, m_minDecimals, m_maxDecimals); break;
    case Kind::Whole: m_number = m_raw; break;
    default: m_number = ReadLeadingDouble(m_text.view()); break;
    }
    return m_number;
}

// Text kinds must not get here, as the default case would write m_raw for them; writeText and
// becomeText check holdsText first.
int CaculateValue::numberChars(char *buffer) const
{
    switch (m_kind) {
    case Kind::Computed: return CaculateDecimal::numberChars(m_raw, buffer);
    case Kind::Fixed: return CaculateDecimal::fixedChars(m_raw, buffer);
    case Kind::Rounded: return CaculateDecimal::roundedChars(m_raw, m_minDecimals, m_maxDecimals, buffer);
    default: return CaculateDecimal::wholeChars(qint64(m_raw), buffer);
    }
}

// Numbers the quick way does not serve are written as bytes first.
template <class Room>
void CaculateValue::writeNumber(bool plain, Room room) const
{
    if (writeQuick(plain, room))
        return;
    char buffer[CaculateDecimal::kLongest];
    const int length = plain ? plainChars(buffer) : numberChars(buffer);
    // Going through uchar keeps the widening to UTF-16 free of sign extension.
    std::copy_n(reinterpret_cast<const uchar *>(buffer), length, room(length));
}

template <class Room>
bool CaculateValue::writeQuick(bool plain, Room &room) const
{
    // Starts from the read-back number, not m_raw: 1.2345 rounded to 2 decimals gives 1.23 here,
    // not 1.2345.
    if (plain)
        return CaculateDecimal::writeQuick(number(), 6, 0, false, room);
    switch (m_kind) {
    case Kind::Computed: return CaculateDecimal::writeQuick(m_raw, 6, 0, false, room);
    case Kind::Fixed: return CaculateDecimal::writeQuick(m_raw, 6, 6, true, room);
    // The maximum goes before the minimum here, the reverse of roundedChars.
    case Kind::Rounded: return CaculateDecimal::writeQuick(m_raw, m_maxDecimals, m_minDecimals, false, room);
    default: return CaculateDecimal::writeQuick(m_raw, 0, 0, true, room);
    }
}

QString CaculateValue::text() const
{
    QString text;
    writeText(text);
    return text;
}

void CaculateValue::writeText(QString &out) const
{
    if (holdsText())
        m_text.writeTo(out);
    else
        writeNumber(false, [&out](qsizetype length) {
            if (char16_t *room = CaculateText::roomIn(out, length))
                return room;
            out = QString(length, Qt::Uninitialized);
            return reinterpret_cast<char16_t *>(out.data());
        });
}

bool CaculateValue::scaledNumber(int decimals, qint64 &scaled) const
{
    // Below 10^12, up to 6 decimals keep the product under 10^18, which fits a qint64.
    if (m_kind == Kind::Whole && std::fabs(m_raw) < 1e12) {
        scaled = qint64(m_raw) * qint64(DecimalDigits::kPowers[size_t(decimals)]);
        return true;
    }
    if (m_kind != Kind::Rounded || m_maxDecimals > decimals
        || !CaculateDecimal::roundedScaled(m_raw, m_minDecimals, m_maxDecimals, scaled))
        return false;
    // Raises the scale from m_maxDecimals to the one asked for: 1.5 with one decimal is 15, and
    // for two decimals becomes 150.
    scaled *= qint64(DecimalDigits::kPowers[size_t(decimals - m_maxDecimals)]);
    return true;
}

// A computed number's text is its digits with at most 6 decimals, whose
// integer part is the truncated number: nothing near an integer rounds
// across it within the range of int. The other numbers write their
// integer part as it stands too.
int CaculateValue::leadingInt() const
{
    if (holdsText())
        return ReadLeadingInt(m_text.view());
    const double x = number();
    if (x > double(INT_MIN) && x < double(INT_MAX))
        return int(x);
    // Converting an out-of-range double to int is undefined, so the result saturates: 3e9 gives
    // INT_MAX.
    return x < 0 ? INT_MIN : INT_MAX;
}

int CaculateValue::textInt() const
{
    return holdsText() ? StrToInt(m_text.toString()) : leadingInt();
}

QStringView CaculateValue::plainView(CaculateText &scratch) const
{
    // A number text counts as a number here, so "1.50" is written anew as "1.5".
    if (!isNumber())
        return m_text.view();
    writeNumber(true, [&scratch](qsizetype length) { return scratch.room(length); });
    return scratch.view();
}

void CaculateValue::appendPlainText(CaculateText &out) const
{
    if (isNumber())
        writeNumber(true, [&out](qsizetype length) { return out.appendRoom(length); });
    else
        out.append(m_text.view());
}

// A number text keeps its text, but for its plain text.
void CaculateValue::becomeText(bool plain)
{
    if (!holdsText() || plain)
        writeNumber(plain, [this](qsizetype length) { return m_text.room(length); });
    // The kind changes last because writeNumber still chooses the format by the old one.
    m_kind = Kind::Text;
}

CaculateText &CaculateValue::newText()
{
    m_text.clear();
    m_kind = Kind::Text;
    // The number will be read from what the caller writes, so it should not be asked for before
    // the writing is done.
    m_number = kUnread;
    return m_text;
}
