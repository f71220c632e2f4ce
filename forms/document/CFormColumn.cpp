#include "CFormColumn.h"

#include "util/NumberText.h"

#include <QStringList>

namespace {

const QLatin1Char kSeparator('/');
constexpr int kPartCount = 6;

bool isNumberType(const QString &valueType)
{
    return valueType.startsWith(QLatin1String("NUMBER"));
}

// The parts of a descriptor from the left: each of the first five ends at
// the next separator, the last is the whole remainder.
QStringList splitDescriptor(const QString &text)
{
    QStringList parts;
    qsizetype start = 0;
    while (parts.size() < kPartCount - 1) {
        const qsizetype slash = text.indexOf(kSeparator, start);
        if (slash < 0)
            break;
        parts << text.mid(start, slash - start);
        start = slash + 1;
    }
    parts << text.mid(start);
    return parts;
}

int digitValue(QChar c)
{
    return StrToInt(QString(c));
}

} // namespace

void CFormColumn::Set(int type, int fact, int less, int more, const QString &formula)
{
    nType = type;
    nFact = fact;
    nLess = less;
    nMore = more;
    sFormula = formula;
}

bool CFormColumn::IsEqual(const CFormColumn &other) const
{
    return nType == other.nType && nFact == other.nFact && nLess == other.nLess && nMore == other.nMore
           && sFormula == other.sFormula;
}

void CFormColumn::ParseDescriptor(QString &name, QString &valueType, QString &alignment, int &kind, QString &formula,
                                  int &scale, int &total) const
{
    valueType = QStringLiteral("MDBSTRING");
    alignment = QStringLiteral("LEFT");
    kind = FixedColumn;
    scale = 0;
    total = SumDown;

    const QStringList parts = splitDescriptor(sFormula);
    const auto part = [&parts](int i) { return i < parts.size() ? parts[i] : QString(); };
    name = part(0);
    if (!part(1).isEmpty())
        valueType = part(1);
    if (!part(2).isEmpty())
        alignment = part(2);
    const QString totalAndKind = part(3);
    if (totalAndKind.size() == 2)
        total = digitValue(totalAndKind.front());
    if (!totalAndKind.isEmpty())
        kind = digitValue(totalAndKind.back());
    if (!part(4).isEmpty())
        scale = StrToInt(part(4));
    formula = part(5);
    if (!isNumberType(valueType))
        total = NoTotal;
}

// The name is the operator's text: a separator in it would shift every
// later part, so it is written as the full-width slash.
void CFormColumn::SetDescriptor(const QString &name, const QString &valueType, const QString &alignment, int kind,
                                const QString &formula, int scale, int total)
{
    const QString type = valueType.isEmpty() ? QStringLiteral("STRING") : valueType;
    const QString align = alignment.isEmpty() ? QStringLiteral("LEFT") : alignment;
    if (kind < FixedColumn || kind > ComputedColumn)
        kind = FixedColumn;
    // Total and kind are one digit each: a total of two digits would be
    // read back as another kind.
    if (!isNumberType(type) || total < NoTotal || total > ComputeAcross)
        total = NoTotal;
    QString safeName = name;
    safeName.replace(kSeparator, QChar(0xFF0F));
    sFormula = safeName + kSeparator + type + kSeparator + align + kSeparator + QString::number(total)
               + QString::number(kind) + kSeparator + QString::number(scale) + kSeparator + formula;
    if (kind != FixedColumn)
        nType = nType / kChosen * kChosen;
}
