// The rows of the fee statistics: merging result rows by grouping code, the
// subtotals of the upper code levels, and the names of the codes.
#include "CDlDfSumDoc.h"

#include "electricity/master/cardbooks/CKBook.h"
#include "electricity/master/codes/CDepart.h"
#include "electricity/master/codes/CDlco.h"
#include "electricity/master/codes/CElPriceCl.h"
#include "electricity/master/codes/CUserClass.h"
#include "electricity/master/module/CDlDataType.h"
#include "electricity/master/network/CDirSheet.h"
#include "electricity/master/network/CElnet.h"
#include "util/NumberText.h"

#include <cmath>
#include <iterator>

namespace {

template<class Record>
QHash<QString, QString> NamesOf(const QList<Record> &records)
{
    QHash<QString, QString> names;
    for (const Record &record : records)
        names.insert(record.KNO, record.NA);
    return names;
}

// The names of every code of a code table; none when they could not be
// read (its box has shown): the names are only shown.
template<class Record>
QHash<QString, QString> AllNames()
{
    QList<Record> list;
    if (!Record::LoadAll(list))
        return {};
    return NamesOf(list);
}

// Figures of at most this many digits are read as whole units: with the
// decimals of a total they stay within a 64-bit integer.
constexpr int kMostUnitDigits = 12;

// The characters of units written with their decimal point, exactly, at
// the end of `digits`; gives where they begin.
char *WriteUnits(qint64 units, int decimals, char (&digits)[32])
{
    char *p = std::end(digits);
    quint64 magnitude = units < 0 ? 0 - quint64(units) : quint64(units);
    int written = 0;
    do {
        if (decimals > 0 && written == decimals)
            *--p = '.';
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
        ++written;
    } while (magnitude != 0 || written <= decimals);
    if (units < 0)
        *--p = '-';
    return p;
}

// The units written with their decimal point, exactly.
QString UnitsText(qint64 units, int decimals)
{
    char digits[32];
    const char *begin = WriteUnits(units, decimals, digits);
    return QString::fromLatin1(begin, std::end(digits) - begin);
}

// Writes the units into the cell as UnitsText does, keeping the text the
// cell or the added figure already has when it reads the same: most
// figures of a merged row are a figure of one of the two rows.
void SetUnits(QString &cell, const QString &added, qint64 units, int decimals)
{
    char digits[32];
    const char *begin = WriteUnits(units, decimals, digits);
    const QLatin1String text(begin, std::end(digits) - begin);
    if (cell == text)
        return;
    cell = added == text ? added : QString(text);
}

// A count as StrToInt reads it, a plain one of digits without its copies.
qint64 CountOf(const QString &text)
{
    constexpr qsizetype kPlainDigits = 9;
    if (text.size() > kPlainDigits)
        return StrToInt(text);
    qint64 count = 0;
    for (const QChar c : text) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return StrToInt(text);
        count = count * 10 + (c.unicode() - u'0');
    }
    return count;
}

} // namespace

qint64 CDlDfSumDoc::FigureUnits(const QString &text, int decimals)
{
    const auto throughNumber = [&] { return std::llround(RoundTo(StrToDouble(text), decimals) * std::pow(10.0, decimals)); };
    qint64 units = 0;
    int digits = 0;
    int after = -1;
    const bool negative = text.startsWith(u'-');
    for (qsizetype i = negative ? 1 : 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'.' && after < 0 && digits > 0) {
            after = 0;
        } else if (c >= u'0' && c <= u'9' && after < decimals && ++digits <= kMostUnitDigits) {
            units = units * 10 + (c - u'0');
            after += after >= 0;
        } else {
            return throughNumber();
        }
    }
    if (after == 0 || (digits == 0 && !text.isEmpty()))
        return throughNumber();
    for (int i = qMax(after, 0); i < decimals; ++i)
        units *= 10;
    return negative ? -units : units;
}

void CDlDfSumDoc::MergeRow(QStringList &row, const QString &flags, const QString &code)
{
    row[m_nShownCount] = code;
    const int codeColumn = GetChosenColumnOrdinal(kCodeField);
    if (codeColumn >= 0)
        row[codeColumn] = code;
    const auto found = m_rowOfCode.constFind(code);
    if (found == m_rowOfCode.constEnd()) {
        m_rowOfCode.insert(code, int(m_rows.size()));
        m_rows.append(row);
        m_rowFlags.append(flags);
        return;
    }
    QStringList &into = m_rows[*found];
    for (const StatColumn &column : std::as_const(m_statColumns)) {
        QString &cell = into[column.shown];
        const QString &added = row[column.shown];
        if (column.money)
            SetUnits(cell, added, FigureUnits(cell, 2) + FigureUnits(added, 2), 2);
        else
            SetUnits(cell, added, CountOf(cell) + CountOf(added), 0);
    }
}

QList<int> CDlDfSumDoc::LevelLengths() const
{
    const int substation = DlIntParam(DlSystemParams::SubstationLength);
    switch (m_nGroupIndex) {
    case ByOffice:
        return {DlIntParam(m_bReport ? DlSystemParams::BranchLength : DlSystemParams::OfficeLength)};
    case ByLine:
        return {substation};
    case ByTransformer:
        return {substation, substation + DlIntParam(DlSystemParams::LineLength)};
    default:
        return {};
    }
}

int CDlDfSumDoc::OutermostLength() const
{
    switch (m_nGroupIndex) {
    case ByOffice:
        return DlIntParam(m_bReport ? DlSystemParams::BranchLength : DlSystemParams::OfficeLength);
    case ByIndustry:
        return DlIntParam(DlSystemParams::IndustryLength);
    case ByTariff:
        return 2;
    default:
        return DlIntParam(DlSystemParams::SubstationLength);
    }
}

// Walking up from the last row, each level's running total takes every row
// and goes in above the first row of its group, the deeper level's before
// the upper one's, so that the upper subtotal stands on top. A total is
// kept in units of its column's last decimal: each row's figure, rounded
// to the column's decimals, is read once and added exactly, as adding the
// rounded texts one by one would give.
void CDlDfSumDoc::AddLevelTotals()
{
    struct Summed
    {
        int shown;
        int decimals;
    };
    const QList<int> levels = LevelLengths();
    const int hidden = m_nShownCount;
    QStringList blank;
    QString blankFlags;
    MakeBlankRow(blank, blankFlags);
    QList<Summed> summed;
    for (int shown = 0; shown < m_nShownCount; ++shown) {
        const ColumnFacts &facts = m_columnFacts[m_shownColumns[shown]];
        const int decimals = qBound(0, facts.maxDecimals, kMostTotalDecimals);
        if (facts.kind != CFormColumn::FixedColumn)
            summed.append({shown, decimals});
    }
    QList<QList<qint64>> totals(levels.size(), QList<qint64>(summed.size(), 0));
    for (qsizetype r = m_rows.size() - 1; r >= 0 && !levels.isEmpty(); --r) {
        for (qsizetype i = 0; i < summed.size(); ++i) {
            const Summed &column = summed[i];
            const qint64 units = FigureUnits(m_rows[r][column.shown], column.decimals);
            for (QList<qint64> &total : totals)
                total[i] += units;
        }
        const QString code = m_rows[r][hidden];
        for (qsizetype level = levels.size() - 1; level >= 0; --level) {
            const QStringView prefix = QStringView(code).left(levels[level]);
            if (r > 0 && QStringView(m_rows[r - 1][hidden]).left(levels[level]) == prefix)
                continue;
            QStringList row = blank;
            row[hidden] = prefix.toString();
            for (qsizetype i = 0; i < summed.size(); ++i) {
                const Summed &column = summed[i];
                row[column.shown] = UnitsText(totals[level][i], column.decimals);
                totals[level][i] = 0;
            }
            m_rows.insert(r, row);
            m_rowFlags.insert(r, blankFlags);
        }
    }
    const int codeColumn = GetChosenColumnOrdinal(kCodeField);
    if (codeColumn < 0)
        return;
    for (QStringList &row : m_rows) {
        const QString &code = row[hidden];
        row[codeColumn] = code;
        for (qsizetype level = levels.size() - 1; level >= 0; --level) {
            const int length = levels[level];
            if (length > 0 && length < code.size()) {
                row[codeColumn] = QString(length, u' ') + code.mid(length);
                break;
            }
        }
    }
}

void CDlDfSumDoc::WriteNames(const QHash<QString, QString> &names)
{
    const int nameColumn = GetChosenColumnOrdinal(kNameField);
    if (nameColumn < 0)
        return;
    for (QStringList &row : m_rows) {
        const auto found = names.constFind(row[m_nShownCount]);
        if (found != names.constEnd())
            row[nameColumn] = *found;
    }
}

void CDlDfSumDoc::GetBranchCoNames()
{
    if (m_nGroupIndex == ByOffice && m_bReport)
        WriteNames(AllNames<CDlco>());
}

void CDlDfSumDoc::GetOfficeNames()
{
    if (m_nGroupIndex == ByOffice)
        WriteNames(AllNames<CDepart>());
}

void CDlDfSumDoc::GetCardBookNames()
{
    if (m_nGroupIndex != ByOffice || m_bReport)
        return;
    QList<CKBook> list;
    if (CKBook::LoadByPrefix(QString(), list))
        WriteNames(NamesOf(list));
}

void CDlDfSumDoc::GetUserClassNames()
{
    if (m_nGroupIndex == ByIndustry)
        WriteNames(AllNames<CUserClass>());
}

void CDlDfSumDoc::GetNetNodeNames()
{
    if (m_nGroupIndex < BySubstation || m_nGroupIndex > ByTransformer)
        return;
    CDirSheet period;
    if (m_strFullMonth.size() != 6 || !period.LoadForMonth(0, m_strFullMonth, m_pDatabase).value_or(false))
        return;
    QList<CElnet> nodes;
    if (CElnet().LoadArray(m_pDatabase, nodes, CElnet::Subtree, BoundSql(QStringLiteral("Where T=?"), {period.T})))
        WriteNames(NamesOf(nodes));
}

void CDlDfSumDoc::GetPriceClassNames()
{
    if (m_nGroupIndex == ByTariff)
        WriteNames(AllNames<CElPriceCl>());
}
