/*
 * Supplies the fee-sum document with figures from a summary table instead of single fee records.
 * The open dialog sets month and office as conditions; the grouping then picks the table, and
 * QueryCounts() and QuerySums() each build one grouped Select whose results RunAndMerge() places
 * in the shown columns. OfficeCondition() gives these queries and the month check in LoadData()
 * the same office filter.
 */
#include "CDlReportDoc.h"

#include "CDlReportOpenDlg.h"
#include "DlPeriodConditions.h"

#include "db/SqlHelpers.h"
#include "db/SqlLiteral.h"

CDlReportDoc::CDlReportDoc(QObject *parent) : CDlDfSumDoc(parent) {}

bool CDlReportDoc::AskOpenParams(bool)
{
    if (!YearRead())
        return false;
    CDlReportOpenDlg dialog(m_strMonth, m_strCardBook);
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    // Entries 0 and 1 are the month and the office, and the others are kept. The list must already
    // hold both, as operator[] adds none.
    QStringList conditions = Conditions();
    conditions[0] = dialog.Month();
    conditions[1] = dialog.Office();
    *m_pDocParams = conditions;
    SetConditions(conditions);
    return true;
}

QString CDlReportDoc::Table() const
{
    // Groupings 2, 3 and 4 share dlrpt2, and 5 reads dlrpt3; the index must lie within 0 to 5.
    static const int kTables[] = {0, 1, 2, 2, 2, 3};
    return QStringLiteral("dlrpt%1").arg(kTables[m_nGroupIndex]);
}

void CDlReportDoc::OfficeCondition(QStringList &where, QVariantList &params) const
{
    if (m_strCardBook.isEmpty())
        return;
    where << SqlLikeParameter(QStringLiteral("KO"));
    // A prefix match: "01" finds "01" as well as "0102". Wildcards in the typed code are escaped
    // before the closing % is added.
    params << SqlLikeEscape(m_strCardBook) + u'%';
}

void CDlReportDoc::LoadData()
{
    CDlDfSumDoc::LoadData();
    QStringList where{QStringLiteral("(MT=? Or T2=?)")};
    QVariantList params{m_strFullMonth, m_strFullMonth};
    OfficeCondition(where, params);
    // Max without Group By returns a row even when nothing matches, so an empty value means no row
    // of the month. A result that is absent altogether leaves the flag false, and no hint is
    // shown.
    const std::optional<QString> month = ReadCountString(
        m_pDatabase, QStringLiteral("Max(MT) From %1 Where %2").arg(Table(), where.join(QLatin1String(" And "))), params);
    m_bMonthWithoutSummary = month && month->isEmpty();
}

void CDlReportDoc::QueryCounts()
{
    QString terms;
    QVariantList params;
    QList<int> columns;
    for (const StatColumn &column : std::as_const(m_statColumns)) {
        if (column.item >= 20)
            continue;
        // A column whose `first` is 'Y' sums up to and including the month, others the month
        // alone: item 3 gives "Sum(case when MT<=? then v3 else 0 end),". Terms, parameters and
        // columns grow in step, so each sum keeps its own mark and target.
        terms += QStringLiteral("Sum(case when MT%1=? then v%2 else 0 end),")
                     .arg(column.first == u'Y' ? QStringLiteral("<") : QString())
                     .arg(column.item);
        params << m_strFullMonth;
        columns << column.shown;
    }
    if (columns.isEmpty())
        return;
    QStringList where;
    // The office value must follow the month values, because the marks of the select list come
    // before those of the Where clause.
    OfficeCondition(where, params);
    const QString condition = where.isEmpty() ? QString() : QStringLiteral("Where ") + where.join(QLatin1String(" And "));
    RunAndMerge(QStringLiteral("Select %1%2 From %3 %4 Group By %2 Order By %2").arg(terms, m_strGroupBy, Table(), condition),
                params, columns, {});
}

void CDlReportDoc::QuerySums(QChar first, QChar second)
{
    QList<int> intColumns;
    QList<int> moneyColumns;
    QString terms;
    SumColumns(first, second, [](int item) { return QStringLiteral("Sum(v%1),").arg(item); }, intColumns,
               moneyColumns, terms);
    if (terms.isEmpty())
        return;
    QStringList where;
    QVariantList params;
    OfficeCondition(where, params);
    // Here the period stands in the Where clause, so one call serves a single pair of first and
    // second.
    DlPeriodConditions::AppendPeriod(where, params, first, second, m_strFullMonth, true);
    const QString condition = where.isEmpty() ? QString() : QStringLiteral("Where ") + where.join(QLatin1String(" And "));
    RunAndMerge(QStringLiteral("Select %1%2 From %3 %4 Group By %2 Order By %2").arg(terms, m_strGroupBy, Table(), condition),
                params, intColumns, moneyColumns);
}
