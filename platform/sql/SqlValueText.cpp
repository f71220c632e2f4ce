/*
 * Reads result texts as numbers and writes reals as texts; toInteger() falls back on toReal() and
 * realToInteger(), so "12.7" gives 12.
 */
#include "SqlValueText.h"

#include <QLocale>

#include <cmath>
#include <limits>

qint64 SqlValueText::toInteger(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    // Tried first because a double would lose digits past 2^53, as in 9007199254740993.
    const qint64 n = t.toLongLong(&ok);
    if (ok)
        return n;
    return realToInteger(toReal(t));
}

double SqlValueText::toReal(const QString &text)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0.0;
}

qint64 SqlValueText::realToInteger(double value)
{
    if (!std::isfinite(value))
        return 0;
    // Clamped short of 2^63 (about 9.223e18), beyond which the cast below is undefined.
    if (value >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (value <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(value));
}

QString SqlValueText::fromReal(double value)
{
    // Whole values go through qint64, so -0.0 gives "0".
    if (std::isfinite(value) && std::fabs(value) < 1e15 && value == std::trunc(value))
        return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}
