/*
 * Fills a recordset's values from columns found by name rather than by place. Open turns the
 * names, integers first, then doubles, then texts, into column positions for OpenWith, so the
 * names must be set before it is called.
 */
#include "TQ_Dbset.h"

namespace {

int columnIndex(const SqlRows &rows, const QString &name)
{
    for (int i = 0; i < rows.columnCount(); ++i) {
        if (rows.columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    // Reached only when no column has the name itself: Expr1000 is then position 0 and Expr1002
    // position 2.
    if (name.startsWith(QLatin1String("Expr"), Qt::CaseInsensitive)) {
        bool ok = false;
        const int position = name.mid(4).toInt(&ok) - 1000;
        if (ok && position >= 0 && position < rows.columnCount())
            return position;
    }
    return -1;
}

} // namespace

TQ_Dbset::TQ_Dbset(int nLongs, int nDoubles, int nTexts, CDaoDatabase *db) : CBoundRecordset(nLongs, nDoubles, nTexts, db)
{
    SizeNames();
}

void TQ_Dbset::SetColumns(int nLongs, int nDoubles, int nTexts, CDaoDatabase *db)
{
    SetCounts(nLongs, nDoubles, nTexts, db);
    SizeNames();
}

void TQ_Dbset::SizeNames()
{
    auto sized = [](QStringList &names, int n) {
        while (names.size() < n)
            names.append(QString());
        while (names.size() > n)
            names.removeLast();
    };
    sized(m_lNames, m_nLongs);
    sized(m_dNames, m_nDoubles);
    sized(m_strNames, m_nTexts);
}

bool TQ_Dbset::Open(const QString &sql, const QVariantList &params)
{
    // Each list must hold exactly its count, or the positions after it would shift into another
    // type's values.
    SizeNames();
    const QStringList names = m_lNames + m_dNames + m_strNames;
    return OpenWith(sql, [&names](const SqlRows &rows) {
        QList<int> columns;
        for (const QString &name : names) {
            const int index = columnIndex(rows, name);
            // A name that is not found ends the search, leaving fewer positions than names.
            if (index < 0)
                break;
            columns.append(index);
        }
        return columns;
    }, params);
}
