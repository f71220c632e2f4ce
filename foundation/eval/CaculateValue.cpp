#include "CaculateValue.h"

#include "CaculateDecimal.h"
#include "LeadingNumber.h"
#include "util/NumberText.h"

#include <algorithm>
#include <climits>
#include <cmath>

CaculateValue CaculateValue::fromText(const QString &text, int type)
{
    CaculateValue value;
    value.m_text = text;
    value.m_kind = type == kNumber ? Kind::NumberText : Kind::Text;
    value.m_number = std::numeric_limits<double>::quiet_NaN();
    return value;
}

CaculateValue CaculateValue::fromText(const QString &text, int type, double number)
{
    CaculateValue value = fromText(text, type);
    value.m_number = number;
    return value;
}

CaculateValue CaculateValue::computed(double x)
{
    CaculateValue value;
    value.setComputed(x);
    return value;
}

CaculateValue CaculateValue::fixed(double x)
{
    CaculateValue value;
    value.m_raw = x;
    value.m_number = CaculateDecimal::fixedValue(x);
    value.m_kind = Kind::Fixed;
    return value;
}

double CaculateValue::readNumber() const
{
    m_number = ReadLeadingDouble(m_text);
    return m_number;
}

QString CaculateValue::text() const
{
    switch (m_kind) {
    case Kind::Computed: return CaculateDecimal::numberText(m_raw);
    case Kind::Fixed: return CaculateDecimal::fixedText(m_raw);
    default: return m_text;
    }
}

void CaculateValue::writeText(QString &out) const
{
    if (m_kind == Kind::Text || m_kind == Kind::NumberText) {
        out = m_text;
        return;
    }
    char buffer[CaculateDecimal::kLongest];
    const int length = m_kind == Kind::Computed ? CaculateDecimal::numberChars(m_raw, buffer)
                                                : CaculateDecimal::fixedChars(m_raw, buffer);
    if (!out.isDetached() || out.capacity() < length) {
        out = QString::fromLatin1(buffer, length);
        return;
    }
    out.resize(length);
    std::copy(buffer, buffer + length, out.data());
}

// A computed number's text is its digits with at most 6 decimals, whose
// integer part is the truncated number: nothing near an integer rounds
// across it within the range of int.
int CaculateValue::leadingInt() const
{
    if (m_kind == Kind::Text || m_kind == Kind::NumberText)
        return ReadLeadingInt(m_text);
    const double whole = std::trunc(number());
    return int(qBound(double(INT_MIN), whole, double(INT_MAX)));
}

QString CaculateValue::plainText() const
{
    return isNumber() ? CaculateDecimal::numberText(number()) : text();
}
