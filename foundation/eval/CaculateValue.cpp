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
    value.m_type = qint8(type);
    value.m_form = Form::Text;
    value.m_numberRead = false;
    return value;
}

CaculateValue CaculateValue::fromText(const QString &text, int type, double number)
{
    CaculateValue value = fromText(text, type);
    value.m_number = number;
    value.m_numberRead = true;
    return value;
}

CaculateValue CaculateValue::computed(double x)
{
    CaculateValue value;
    value.setComputed(x);
    return value;
}

void CaculateValue::setComputed(double x)
{
    if (!m_text.isNull())
        m_text = QString();
    m_raw = x;
    m_number = CaculateDecimal::numberValue(x);
    m_type = kNumber;
    m_form = Form::Computed;
    m_numberRead = true;
}

CaculateValue CaculateValue::fixed(double x)
{
    CaculateValue value;
    value.m_raw = x;
    value.m_number = CaculateDecimal::fixedValue(x);
    value.m_form = Form::Fixed;
    return value;
}

double CaculateValue::number() const
{
    if (!m_numberRead) {
        m_number = ReadLeadingDouble(m_text);
        m_numberRead = true;
    }
    return m_number;
}

QString CaculateValue::text() const
{
    switch (m_form) {
    case Form::Text: return m_text;
    case Form::Computed: return CaculateDecimal::numberText(m_raw);
    case Form::Fixed: return CaculateDecimal::fixedText(m_raw);
    }
    return {};
}

void CaculateValue::writeText(QString &out) const
{
    if (m_form == Form::Text) {
        out = m_text;
        return;
    }
    char buffer[CaculateDecimal::kLongest];
    const int length = m_form == Form::Computed ? CaculateDecimal::numberChars(m_raw, buffer)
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
    if (m_form == Form::Text)
        return ReadLeadingInt(m_text);
    const double whole = std::trunc(number());
    return int(qBound(double(INT_MIN), whole, double(INT_MAX)));
}

QString CaculateValue::plainText() const
{
    return isNumber() ? CaculateDecimal::numberText(number()) : text();
}
