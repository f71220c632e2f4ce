/*
 * Serves the tables FMT1, FMT2 and FMT3 with one class by deriving the table name, the number
 * column and the parent conditions from the level. Reading and writing build their SQL from these
 * pieces and so keep to the chosen parent. Add and Modify pass BbGroupWrite a count select that
 * looks for a taken number, and Modify adds updates for rows elsewhere that carry the old one. The
 * object holds the choice but no rows, so each Read asks the database again.
 */
#include "CBbGroupFmtTable.h"

#include "BbGroupWrite.h"
#include "db/CTqDbRd.h"

#include <QStringList>

CBbGroupFmtTable::CBbGroupFmtTable(CDatabase *db, Level level, int format, int key)
    : m_db(db), m_level(level), m_format(format), m_key(key)
{
}

bool CBbGroupFmtTable::HasChoice() const
{
    // Each half is true when the level does not need that choice: Formats needs none, Keys a
    // format, Values a format and a key. 0 is a valid number, so only negative ones count as no
    // choice.
    return (m_level < Keys || m_format >= 0) && (m_level < Values || m_key >= 0);
}

QString CBbGroupFmtTable::Table() const
{
    // Levels count from 0 and tables from 1: Keys gives FMT2 here and N2 in Column.
    return QStringLiteral("FMT%1").arg(int(m_level) + 1);
}

QString CBbGroupFmtTable::Column() const
{
    return QStringLiteral("N%1").arg(int(m_level) + 1);
}

// The conditions naming the level's parent, each followed by " And ".
QString CBbGroupFmtTable::ParentClause() const
{
    // For values of key 2 in format 3 this gives N1=3 And N2=2 with the joining word behind it;
    // for formats it stays empty. Where can thus append its own condition without a special case.
    QString clause;
    if (m_level >= Keys)
        clause += QStringLiteral("N1=%1 And ").arg(m_format);
    if (m_level >= Values)
        clause += QStringLiteral("N2=%1 And ").arg(m_key);
    return clause;
}

QString CBbGroupFmtTable::Where(int number) const
{
    return QStringLiteral(" Where ") + ParentClause() + QStringLiteral("%1=%2").arg(Column(), QString::number(number));
}

QList<CBbGroupFmtTable::Item> CBbGroupFmtTable::Read() const
{
    QList<Item> items;
    if (!HasChoice())
        return items;
    QString parent = ParentClause();
    // Chopping an empty text does nothing, so the formats are read without a Where.
    parent.chop(5); // the trailing " And "
    const QString sql = QStringLiteral("Select Cast(%1 As INT),RTrim(Na) From %2").arg(Column(), Table())
        + (parent.isEmpty() ? QString() : QStringLiteral(" Where ") + parent)
        + QStringLiteral(" Order By ") + Column();
    CTqDbRd rd(1, 0, 1, m_db);
    if (!rd.Open(sql))
        return items;
    for (; !rd.IsEOF(); rd.MoveNext())
        items.append({rd.m_lValues[0], rd.m_strValues[0]});
    return items;
}

BbGroupResult CBbGroupFmtTable::CheckInput(int number, const QString &name) const
{
    if (number < 0)
        return BbGroupResult::NegativeNumber;
    if (name.trimmed().isEmpty())
        return BbGroupResult::NoItemName;
    if (!HasChoice())
        return BbGroupResult::NoSelection;
    return BbGroupResult::Ok;
}

BbGroupResult CBbGroupFmtTable::Add(int number, const QString &name) const
{
    const BbGroupResult check = CheckInput(number, name);
    if (check != BbGroupResult::Ok)
        return check;
    QStringList columns;
    QVariantList values;
    // Each level adds its parents' columns, so a value is stored with N1, N2, N3 and Na. Columns
    // and values are matched by place and must be appended in the same order.
    if (m_level >= Keys) {
        columns << QStringLiteral("N1");
        values << m_format;
    }
    if (m_level >= Values) {
        columns << QStringLiteral("N2");
        values << m_key;
    }
    columns << Column() << QStringLiteral("Na");
    values << number << name.trimmed();
    return BbGroupWrite::Checked(m_db, {BoundSql::Insert(Table(), columns, values)}, QStringLiteral("Select Count(*) From ") + Table() + Where(number),
                                 BbGroupResult::DuplicateItem);
}

// The rows that carry a format's or key's number in other tables.
QList<BoundSql> CBbGroupFmtTable::Renumbering(int oldNumber, int number) const
{
    // A mere change of name touches no dependent rows.
    if (oldNumber == number)
        return {};
    // A format's number is N1 in the two lower tables but N2 in SheetTab.
    if (m_level == Formats)
        return {QStringLiteral("Update FMT2 Set N1=%1 Where N1=%2").arg(number).arg(oldNumber),
                QStringLiteral("Update FMT3 Set N1=%1 Where N1=%2").arg(number).arg(oldNumber),
                QStringLiteral("Update SheetTab Set N2=%1 Where N2=%2").arg(number).arg(oldNumber)};
    // The update is limited to the format, because another format may have a key of the same
    // number.
    if (m_level == Keys)
        return {QStringLiteral("Update FMT3 Set N2=%1 Where N1=%2 And N2=%3").arg(number).arg(m_format).arg(oldNumber)};
    return {};
}

BbGroupResult CBbGroupFmtTable::Modify(int oldNumber, int number, const QString &name) const
{
    const BbGroupResult check = CheckInput(number, name);
    if (check != BbGroupResult::Ok)
        return check;
    // The old number finds the row and the new one is bound as its value; the count below looks
    // under the new number.
    const BoundSql update(QStringLiteral("Update %1 Set %2=?,Na=?").arg(Table(), Column()) + Where(oldNumber),
                          {number, name.trimmed()});
    return BbGroupWrite::Checked(m_db, {update}, QStringLiteral("Select Count(*) From ") + Table() + Where(number),
                                 BbGroupResult::DuplicateItem, Renumbering(oldNumber, number));
}

BbGroupResult CBbGroupFmtTable::Delete(int number) const
{
    if (!HasChoice())
        return BbGroupResult::NoSelection;
    if (m_level == Formats) {
        const QString sql = QStringLiteral("Select Count(*) From SheetTab Where N2=%1").arg(number);
        const std::optional<int> users = BbGroupWrite::Count(m_db, sql);
        // An empty optional is unequal to 0, just like a count above 0, so this test stops the
        // deletion both when the format is used and when the count failed. The inner test tells
        // the two apart.
        if (users != 0)
            return users ? BbGroupResult::FormatInUse : BbGroupResult::Failed;
    }
    QList<BoundSql> statements;
    for (int level = m_level; level <= Values; ++level) {
        const CBbGroupFmtTable below(m_db, Level(level), m_format, m_key);
        // Only the table name comes from the lower level; the condition stays this level's own.
        // Deleting key 2 of format 3 thus runs N1=3 And N2=2 on FMT2 and on FMT3.
        statements << QStringLiteral("Delete From ") + below.Table() + Where(number);
    }
    return BbGroupWrite::All(m_db, statements) ? BbGroupResult::Ok : BbGroupResult::Failed;
}
