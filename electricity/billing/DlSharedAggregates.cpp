/*
 * Turns a source into one grouped Select and keeps the resulting groups in memory, so that later
 * questions about the same rows are answered by adding up groups. Answer looks the source up by
 * its key, reads it if it is missing or lacks the wanted sum, then tests the groups with the
 * caller's predicate. Sums announced through Expect narrow the statement only if they arrive
 * before that read. The catalogue lookups keep their answers in the same object, for as long as it
 * lives.
 */
#include "DlSharedAggregates.h"

#include "db/CDatabase.h"
#include "sql/SqlEngine.h"

namespace {

using Grouping = DlSharedAggregates::Grouping;
using Column = DlPeriodConditions::Column;

// The grouping columns of the statement, as selected and grouped by.
QString GroupColumns(Grouping grouping)
{
    if (grouping != Grouping::Versions)
        return QStringLiteral("MT,T2");
    // The order must match columns 0 to 3 in Read. BCl is folded to its sign to keep the groups
    // few; a null BCl falls to Else and counts as -1.
    return QStringLiteral("T0,T1,Case When BCl=0 Then 0 When BCl>0 Then 1 Else -1 End,"
                          "Case When BState='7' Then 1 Else 0 End");
}

Column TextColumn(const SqlRows &rows, int column)
{
    return rows.isNull(column) ? Column() : Column(rows.text(column));
}

// A text that tells apart a null from every text.
QString KeyPart(const Column &column)
{
    // The prefix keeps the text "null", keyed as "=null", apart from a real null.
    return column ? u'=' + *column : QStringLiteral("null");
}

// Fee records' groups of settlement dates in the same month are one group:
// their conditions read the month only.
QString MergeKey(const DlSharedAggregates::Group &group)
{
    return KeyPart(group.MT) + QChar(0) + KeyPart(group.T2);
}

} // namespace

const QString DlSharedAggregates::kCountSum = QStringLiteral("1");

QString DlSharedAggregates::Key(const Source &source)
{
    // The bound values belong in the key: two conditions with the same text but different values
    // read different rows.
    QStringList parts{source.table, source.where.text, QString::number(int(source.grouping)), source.sums.join(u',')};
    for (const QVariant &value : source.where.params)
        parts << value.toString();
    return parts.join(QChar(0));
}

void DlSharedAggregates::Expect(const Source &source, const QString &sum)
{
    // The entry is made even when only a count is asked for: an empty list then tells Answer that
    // the source was foreseen and needs no sums.
    QStringList &sums = m_expected[Key(source)];
    if (!sum.isEmpty() && sum != kCountSum && source.sums.contains(sum) && !sums.contains(sum))
        sums << sum;
}

DlSharedAggregates::Groups DlSharedAggregates::Read(CDatabase *db, const Source &source, const QStringList &sums)
{
    Groups read;
    // Set before anything can fail, so that Answer finds a failed read under its key and does not
    // repeat the statement for the same sums.
    read.sums = sums;
    SqlEngine *engine = db ? db->engine() : nullptr;
    if (!engine)
        return read;
    const QString columns = GroupColumns(source.grouping);
    QString sql = QStringLiteral("Select %1,Count(*)").arg(columns);
    for (const QString &sum : sums)
        sql += QStringLiteral(",Sum(%1)").arg(sum);
    sql += QStringLiteral(" From ") + source.table;
    if (!source.where.isEmpty())
        sql += QStringLiteral(" Where ") + source.where.text;
    sql += QStringLiteral(" Group By ") + columns;
    auto rows = engine->query(sql, source.where.params);
    if (!rows)
        return read;
    // Count(*) follows the grouping columns and the sums follow it: for versions the count is
    // column 4 and the first sum column 5.
    const int first = source.grouping == Grouping::Versions ? 4 : 2;
    QHash<QString, qsizetype> merged;
    while (rows->next()) {
        Group group;
        if (source.grouping == Grouping::Versions) {
            group.versions = {TextColumn(*rows, 0), TextColumn(*rows, 1), int(rows->integer(2)), rows->integer(3) == 1};
        } else {
            group.MT = TextColumn(*rows, 0);
            group.T2 = TextColumn(*rows, 1);
            // Settlements 20240105 and 20240120 both become 202401, so their two result rows merge
            // below.
            if (source.grouping == Grouping::FeeMonths && group.T2)
                group.T2 = group.T2->left(6);
        }
        group.count = rows->integer(first);
        for (int i = 0; i < sums.size(); ++i)
            group.sums << rows->real(first + 1 + i);
        // An empty key means no merging; MergeKey itself is never empty, since it holds a
        // separator.
        const QString key = source.grouping == Grouping::FeeMonths ? MergeKey(group) : QString();
        const auto found = key.isEmpty() ? merged.constEnd() : merged.constFind(key);
        if (found == merged.constEnd()) {
            if (!key.isEmpty())
                merged.insert(key, read.groups.size());
            read.groups << group;
            continue;
        }
        Group &into = read.groups[*found];
        into.count += group.count;
        for (int i = 0; i < into.sums.size(); ++i)
            into.sums[i] += group.sums[i];
    }
    // An error met while fetching also ends the loop, so the groups may be partial and must not be
    // used.
    read.read = rows->error().isEmpty();
    return read;
}

bool DlSharedAggregates::Answer(CDatabase *db, const Source &source, const QString &sum, const Holds &holds,
                                qint64 &count, double &value)
{
    const bool counted = sum.isEmpty() || sum == kCountSum;
    if (!counted && !source.sums.contains(sum))
        return false;
    const QString key = Key(source);
    auto found = m_sources.find(key);
    if (found == m_sources.end() || (!counted && !found->sums.contains(sum))) {
        const auto expected = m_expected.constFind(key);
        const bool foreseen = expected != m_expected.constEnd() && (counted || expected->contains(sum));
        // This replaces an entry that lacks the sum. If the sum was not foreseen, all the source's
        // sums are read, so no later item needs a third reading.
        found = m_sources.insert(key, Read(db, source, foreseen ? *expected : source.sums));
    }
    if (!found->read)
        return false;
    const qsizetype at = counted ? -1 : found->sums.indexOf(sum);
    // The outputs stay untouched on failure; when no group is taken the answer is true with zeros.
    count = 0;
    value = 0.0;
    for (const Group &group : std::as_const(found->groups)) {
        if (!holds(group))
            continue;
        count += group.count;
        value += at < 0 ? double(group.count) : group.sums[at];
    }
    return true;
}

bool DlSharedAggregates::DatabaseExists(SqlEngine *engine, const QString &database)
{
    // Names differing only in case share one entry, and a negative answer is kept too.
    const QString key = database.toLower();
    auto found = m_databases.constFind(key);
    if (found == m_databases.constEnd())
        found = m_databases.insert(key, engine->databaseExists(database));
    return *found;
}

QString DlSharedAggregates::TableName(SqlEngine *engine, const QString &database, const QString &table)
{
    const QString key = database.toLower() + QChar(0) + table;
    auto found = m_tableNames.constFind(key);
    if (found == m_tableNames.constEnd())
        found = m_tableNames.insert(key, engine->tableName(database, table));
    return *found;
}

QStringList DlSharedAggregates::ColumnNames(SqlEngine *engine, const QString &database, const QString &table)
{
    const QString key = database.toLower() + QChar(0) + table;
    auto found = m_columnNames.constFind(key);
    if (found == m_columnNames.constEnd()) {
        QStringList names;
        for (const SqlColumn &column : engine->columns(table, database))
            names << column.name;
        found = m_columnNames.insert(key, names);
    }
    return *found;
}
