/*
 * Builds summary rows from customer and fee records in one database and writes them to a Dlrpt
 * table in another. ComputeRows runs the customer counts, then the fee sums; both fill a scratch
 * row and pass it to MergeInto, which adds up rows of equal key in the caller's list. The item
 * list from Items fixes where a value sits: the positions before item 70 are whole numbers in
 * ints, the rest are in reals. A row therefore needs Reset with its table's items before values
 * are stored by position.
 */
#include "CDlSumRow.h"

#include "DlCodePrefix.h"
#include "DlPeriodConditions.h"
#include "db/BatchInsert.h"
#include "db/CTqDbRd.h"
#include "db/SqlHelpers.h"
#include "electricity/master/module/CDlDataType.h"
#include "util/NumberText.h"

#include <cmath>

namespace {

constexpr int kFirstMoneyItem = 70;
constexpr int kFirstFeeItem = 20;
// The customer counts in their order in the statement.
const int kUserCountItems[] = {1, 10, 11, 12};

} // namespace

int CDlSumRow::FindItem(int number, const QList<int> &items)
{
    return int(items.indexOf(number));
}

bool CDlSumRow::Reset(const QList<int> &items)
{
    KO.clear();
    KNO.clear();
    MT.clear();
    T2.clear();
    const int split = FindItem(kFirstMoneyItem, items);
    // For items {1, 20, 70, 71} the split is 2, giving two ints and two reals. Item 70 missing
    // (-1), first (0) or last is refused, and the value lists are left empty.
    if (split <= 0 || split == items.size() - 1) {
        ints.clear();
        reals.clear();
        return false;
    }
    ints = QList<qint64>(split, 0);
    reals = QList<double>(items.size() - split, 0.0);
    return true;
}

QString CDlSumRow::Key() const
{
    // The zero character keeps the fields apart: "1" with "23" and "12" with "3" would otherwise
    // give the same key.
    const QChar separator(0);
    return KO + separator + KNO + separator + MT + separator + T2;
}

void CDlSumRow::MergeInto(List &list) const
{
    const QString key = Key();
    const auto found = list.index.constFind(key);
    if (found == list.index.constEnd()) {
        // The row's index is the list size before the append, so the two lines must keep this
        // order.
        list.index.insert(key, list.rows.size());
        list.rows.append(*this);
        return;
    }
    CDlSumRow &row = list.rows[*found];
    for (qsizetype i = 0; i < ints.size() && i < row.ints.size(); ++i)
        row.ints[i] += ints[i];
    // Rounding at every addition stops binary fractions from drifting. The first row of a key is
    // stored unrounded; InsertIntoDlrpt rounds it on writing.
    for (qsizetype i = 0; i < reals.size() && i < row.reals.size(); ++i)
        row.reals[i] = RoundTo(row.reals[i] + reals[i], 2);
}

// Numbers and expressions are used by the same position in SumFees, so neither may be reordered
// alone.
QList<int> CDlSumRow::Items(int table, QStringList *expressions)
{
    QStringList names;
    QList<int> numbers;
    QStringList texts;
    CDlDataType::GetStatItems(true, table == 3, names, numbers, texts);
    if (expressions)
        *expressions = texts;
    return numbers;
}

bool CDlSumRow::ComputeRows(CDatabase *source, int table, int year, List &list)
{
    // substr is the engines' own: SQLite calls a function of ours for Left
    // on every row it groups.
    const QString office = QStringLiteral("substr(KO,1,%1)").arg(DlIntParam(DlSystemParams::OfficeLength));
    // The table number, 0 to 3, picks the grouping code. For table 0 the office appears twice, so
    // the readers still find a code and an office column.
    const QString codes[] = {office, QStringLiteral("UO"), QStringLiteral("WO"), QStringLiteral("DJCL")};
    const QString group = codes[table] + u',' + office;
    return (table == 3 || CountUsers(source, table, group, year, list)) && SumFees(source, table, group, list);
}

bool CDlSumRow::CountUsers(CDatabase *source, int table, const QString &group, int year, List &list)
{
    // The year's months as a range of the column, which its index serves:
    // the last one is found without a walk of every fee record.
    const BoundSql ofYear = DlCodePrefix::OfCode(QStringLiteral("MT"), QString::number(year));
    const std::optional<QString> last =
        ReadCountString(source, QStringLiteral("Max(MT) From DLDF Where ") + ofYear.text, ofYear.params);
    if (!last)
        return false;
    // No last month means there is nothing to count, which is a success and not a failure.
    if (last->isEmpty())
        return true;
    QStringList months;
    // A last month of "202403" gives 3, hence the months 202401 to 202403.
    for (int month = 1; month <= last->mid(4, 2).toInt(); ++month)
        months << QString::number(year * 100 + month);
    QString sql = QStringLiteral("Select ");
    QVariantList params;
    // One statement counts all months at once. The parameters must be added in the order of their
    // terms, month by month.
    for (const QString &month : std::as_const(months)) {
        for (int item : kUserCountItems) {
            const BoundSql term = DlPeriodConditions::UserCountSum(item, true, month);
            sql += term.text + u',';
            params << term.params;
        }
    }
    sql += QStringLiteral("%1 From UserInfo Where CCI<'4' Group By %1").arg(group);
    const int counts = int(months.size()) * 4;
    CTqDbRd rd(counts, 0, 2, source);
    if (!rd.Open(sql, params))
        return false;
    struct Group
    {
        QString code;
        QString office;
        QList<qint64> counts;
    };
    QList<Group> groups;
    for (; !rd.IsEOF(); rd.MoveNext())
        groups.append({rd.m_strValues[0], rd.m_strValues[1], QList<qint64>(rd.m_lValues.begin(), rd.m_lValues.end())});
    if (!rd.GetLastError().isEmpty())
        return false;
    const QList<int> items = Items(table);
    CDlSumRow row;
    for (qsizetype m = 0; m < months.size(); ++m) {
        for (const Group &group : std::as_const(groups)) {
            // Reset also empties T2, so counts merge only with fee rows whose T2 is empty too.
            row.Reset(items);
            row.MT = months[m];
            row.KNO = group.code;
            row.KO = group.office;
            for (int i = 0; i < 4; ++i) {
                const int at = FindItem(kUserCountItems[i], items);
                // Guards against an item the table lacks, and against the empty ints left by a
                // refused Reset.
                if (at >= 0 && at < row.ints.size())
                    row.ints[at] = group.counts.value(m * 4 + i);
            }
            row.MergeInto(list);
        }
    }
    return true;
}

// The sums are read as reals: a sum of whole numbers stays exact far beyond
// what 32 bits hold.
bool CDlSumRow::SumFees(CDatabase *source, int table, const QString &group, List &list)
{
    QStringList expressions;
    const QList<int> items = Items(table, &expressions);
    // Items before number 20 are not summed here and stay zero, so merging leaves the counts of
    // CountUsers unchanged.
    const int first = FindItem(kFirstFeeItem, items);
    CDlSumRow row;
    if (first < 0 || !row.Reset(items))
        return false;
    const int split = int(row.ints.size());
    QString sql = QStringLiteral("Select ");
    for (int i = first; i < items.size(); ++i)
        sql += QStringLiteral("Sum(%1),").arg(expressions[i]);
    sql += QStringLiteral("%1,MT,substr(T2,1,6) From %2 Where CCI<'4' Group By %1,MT,substr(T2,1,6)")
               .arg(group, table == 3 ? QStringLiteral("DlDfPer") : QStringLiteral("DlDf"));
    CTqDbRd rd(0, int(items.size()) - first, 4, source);
    if (!rd.Open(sql))
        return false;
    for (; !rd.IsEOF(); rd.MoveNext()) {
        row.Reset(items);
        row.KNO = rd.m_strValues[0];
        row.KO = rd.m_strValues[1];
        row.MT = rd.m_strValues[2];
        row.T2 = rd.m_strValues[3];
        for (int i = first; i < items.size(); ++i) {
            // With first = 4 and split = 6, column 0 goes to ints[4] and column 2 to reals[0].
            const double sum = rd.m_dValues[i - first];
            if (i < split)
                row.ints[i] = std::llround(sum);
            else
                row.reals[i - split] = sum;
        }
        row.MergeInto(list);
    }
    // Rows read before an error are already merged, so after a false result the list is
    // incomplete.
    return rd.GetLastError().isEmpty();
}

bool CDlSumRow::InsertIntoDlrpt(int table, const QList<CDlSumRow> &rows, CDatabase *target)
{
    const QList<int> items = Items(table);
    QStringList columns{QStringLiteral("KO"), QStringLiteral("KNO"), QStringLiteral("MT"), QStringLiteral("T2")};
    for (int number : items)
        columns << QStringLiteral("v%1").arg(number);
    // Values are added in column order: the four key texts, then ints, then reals. Rows must have
    // been Reset with this same table's items, or the values no longer match the columns.
    BatchInsert insert(target, QStringLiteral("Dlrpt%1").arg(table), columns);
    for (const CDlSumRow &row : rows) {
        for (const QString *text : {&row.KO, &row.KNO, &row.MT, &row.T2})
            insert.AddText(text->toUtf8());
        for (qint64 value : row.ints)
            insert.AddInteger(value);
        for (double value : row.reals)
            insert.AddReal(RoundTo(value, 2));
        if (!insert.EndRow()) {
            insert.ShowFailure();
            return false;
        }
    }
    // Success is reported only once Finish has passed too, not after the last EndRow.
    if (!insert.Finish()) {
        insert.ShowFailure();
        return false;
    }
    return true;
}
