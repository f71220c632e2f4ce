/*
 * Builds insert statements with a mark for each value and carries the values in a list beside the
 * text, so that joining two pieces appends to both.
 */
#include "BoundSql.h"

QString BoundSql::Marks(qsizetype count)
{
    QString marks;
    marks.reserve(2 * count);
    for (qsizetype i = 0; i < count; ++i)
        marks += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    return marks;
}

BoundSql BoundSql::Insert(const QString &table, const QStringList &columns, const QVariantList &values)
{
    return {QStringLiteral("Insert Into %1(%2) Values(%3)").arg(table, columns.join(u','), Marks(values.size())),
            values};
}

// The row's values come before those of `where`, as their marks do. With an empty `where` the row
// goes in only when the table is empty.
BoundSql BoundSql::InsertIfNone(const QString &table, const QStringList &columns, const QVariantList &values,
                                const BoundSql &where)
{
    return BoundSql(QStringLiteral("Insert Into %1(%2) Select %3 Where Not Exists (Select 1 From %1")
                        .arg(table, columns.join(u','), Marks(values.size())),
                    values)
        + where + BoundSql(QStringLiteral(")"));
}

// Appends at the very end of the text, so the text must still end with its Values list.
void BoundSql::AddRow(const QVariantList &values)
{
    text += QStringLiteral(",(%1)").arg(Marks(values.size()));
    params += values;
}

BoundSql &BoundSql::operator+=(const BoundSql &other)
{
    text += other.text;
    params += other.params;
    return *this;
}

BoundSql operator+(BoundSql left, const BoundSql &right)
{
    left += right;
    return left;
}
