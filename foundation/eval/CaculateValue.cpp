#include "CaculateValue.h"

#include "CaculateDecimal.h"
#include "LeadingNumber.h"
#include "util/NumberText.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace {

// The least room a value's own buffer gets, so that the next short texts
// fit in it.
constexpr qsizetype kLeastRoom = 32;

} // namespace

CaculateValue::CaculateValue(const CaculateValue &other)
    : m_text(other.holdsText() ? other.m_text : QString())
    , m_raw(other.m_raw)
    , m_number(other.m_number)
    , m_kind(other.m_kind)
    , m_minDecimals(other.m_minDecimals)
    , m_maxDecimals(other.m_maxDecimals)
{
}

CaculateValue &CaculateValue::operator=(CaculateValue &&other) noexcept
{
    if (this == &other)
        return *this;
    if (other.holdsText() && !other.m_text.isDetached())
        assignText(other.m_text);
    else if (other.holdsText())
        m_text.swap(other.m_text);
    copyNumber(other);
    return *this;
}

CaculateValue CaculateValue::fromText(const QString &text, int type)
{
    CaculateValue value;
    value.setText(text, type);
    return value;
}

CaculateValue CaculateValue::fromText(const QString &text, int type, double number)
{
    CaculateValue value = fromText(text, type);
    value.m_number = number;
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

CaculateValue CaculateValue::fixed(double x)
{
    CaculateValue value;
    value.setFixed(x);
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
    m_raw = double(n);
    m_number = m_raw;
    m_kind = Kind::Whole;
}

void CaculateValue::setRounded(double x, int minDecimals, int maxDecimals)
{
    // Fewer than no decimals are none, and the maximum is at least the
    // minimum, as CaculateDecimal takes them.
    const int minimum = std::max(minDecimals, 0);
    m_raw = x;
    m_minDecimals = quint8(minimum);
    m_maxDecimals = quint8(std::max(minimum, maxDecimals));
    m_number = kUnread;
    m_kind = Kind::Rounded;
}

void CaculateValue::setText(const QString &text, int type)
{
    assignText(text);
    m_kind = type == kNumber ? Kind::NumberText : Kind::Text;
    m_number = kUnread;
}

double CaculateValue::readNumber() const
{
    switch (m_kind) {
    case Kind::Computed: m_number = CaculateDecimal::numberValue(m_raw); break;
    case Kind::Fixed: m_number = CaculateDecimal::fixedValue(m_raw); break;
    case Kind::Rounded: m_number = CaculateDecimal::roundedValue(m_raw, m_minDecimals, m_maxDecimals); break;
    case Kind::Whole: m_number = m_raw; break;
    default: m_number = ReadLeadingDouble(m_text); break;
    }
    return m_number;
}

int CaculateValue::numberChars(char *buffer) const
{
    switch (m_kind) {
    case Kind::Computed: return CaculateDecimal::numberChars(m_raw, buffer);
    case Kind::Fixed: return CaculateDecimal::fixedChars(m_raw, buffer);
    case Kind::Rounded: {
        double value = 0.0;
        return CaculateDecimal::roundedChars(m_raw, m_minDecimals, m_maxDecimals, value, buffer);
    }
    default: return int(std::to_chars(buffer, buffer + CaculateDecimal::kLongest, qint64(m_raw)).ptr - buffer);
    }
}

QString CaculateValue::text() const
{
    if (holdsText())
        return m_text;
    char buffer[CaculateDecimal::kLongest];
    return QString::fromLatin1(buffer, numberChars(buffer));
}

// Qt writes into a buffer of its own with room in place.
void CaculateValue::writeText(QString &out) const
{
    if (holdsText()) {
        copyText(m_text, out);
        return;
    }
    char buffer[CaculateDecimal::kLongest];
    out = QLatin1StringView(buffer, numberChars(buffer));
}

// A computed number's text is its digits with at most 6 decimals, whose
// integer part is the truncated number: nothing near an integer rounds
// across it within the range of int. The other numbers write their
// integer part as it stands too.
int CaculateValue::leadingInt() const
{
    if (holdsText())
        return ReadLeadingInt(m_text);
    const double whole = std::trunc(number());
    return int(qBound(double(INT_MIN), whole, double(INT_MAX)));
}

QString CaculateValue::plainText() const
{
    return isNumber() ? CaculateDecimal::numberText(number()) : text();
}

void CaculateValue::appendPlainText(QString &out) const
{
    if (!isNumber()) {
        out.append(m_text);
        return;
    }
    char buffer[CaculateDecimal::kLongest];
    out.append(QLatin1StringView(buffer, CaculateDecimal::numberChars(number(), buffer)));
}

int CaculateValue::textInt() const
{
    return holdsText() ? StrToInt(m_text) : leadingInt();
}

QString &CaculateValue::editText(bool plain)
{
    if (m_kind == Kind::Text || (m_kind == Kind::NumberText && !plain)) {
        ownBuffer(m_text.size(), true);
    } else {
        char buffer[CaculateDecimal::kLongest];
        const int length = plain ? CaculateDecimal::numberChars(number(), buffer) : numberChars(buffer);
        setLatin1(buffer, length);
    }
    m_kind = Kind::Text;
    m_number = kUnread;
    return m_text;
}

QString &CaculateValue::newText()
{
    ownBuffer(0, false).resize(0);
    m_kind = Kind::Text;
    m_number = kUnread;
    return m_text;
}

void CaculateValue::keepPart(QStringView part)
{
    if (part.isEmpty()) {
        m_text.resize(0);
        return;
    }
    const qsizetype from = part.data() - m_text.constData();
    QChar *data = m_text.data();
    std::copy(data + from, data + from + part.size(), data);
    m_text.resize(part.size());
}

void CaculateValue::assignText(const QString &text)
{
    if (&text != &m_text)
        copyText(text, m_text);
}

// Shares the text unless `to` has room for it.
void CaculateValue::copyText(const QString &text, QString &to)
{
    if (!to.isDetached() || to.capacity() < text.size()) {
        to = text;
        return;
    }
    to.resize(0);
    to.append(text);
}

QString &CaculateValue::ownBuffer(qsizetype length, bool keep)
{
    if (m_text.isDetached() && m_text.capacity() >= length)
        return m_text;
    QString buffer;
    buffer.reserve(std::max(length, kLeastRoom));
    if (keep)
        buffer.append(m_text);
    m_text.swap(buffer);
    return m_text;
}

void CaculateValue::setLatin1(const char *chars, int length)
{
    ownBuffer(length, false) = QLatin1StringView(chars, length);
}
