/*
 * Builds SQL from pieces so that text and bound values grow together, in the same order: the nth
 * "?" keeps meeting the nth value.
 */
#include "DlBoundSql.h"

#include "db/SqlHelpers.h"

DlBoundSql &DlBoundSql::operator+=(const DlBoundSql &piece)
{
    text += piece.text;
    params += piece.params;
    return *this;
}

DlBoundSql DlBoundSql::Join(const QList<DlBoundSql> &pieces, const QString &separator)
{
    DlBoundSql joined;
    for (const DlBoundSql &piece : pieces) {
        // Empty pieces are skipped before the separator test, so "", "A=?" and "B=?" joined by "
        // And " give "A=? And B=?".
        if (piece.IsEmpty())
            continue;
        if (!joined.IsEmpty())
            joined.text += separator;
        joined += piece;
    }
    return joined;
}

DlBoundSql DlBoundSql::Insert(const QString &table, const QStringList &columns, const QVariantList &values)
{
    QStringList marks;
    // One mark per value, not per column: both lists must be equally long.
    for (qsizetype i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    return {QStringLiteral("Insert Into %1(%2) Values(%3)").arg(table, columns.join(u','), marks.join(u',')), values};
}

void DlBoundSql::AppendTo(QStringList &texts, QVariantList &values) const
{
    if (IsEmpty())
        return;
    texts << text;
    values << params;
}

bool DlBoundSql::Exec(CDatabase *db) const
{
    return ExecSql(db, text, params) != 0;
}

DlBoundSql operator+(DlBoundSql head, const DlBoundSql &tail)
{
    head += tail;
    return head;
}
