/*
 * Reads a period's power-factor adjustments and picks out the rows of one standard. LoadAll hands
 * its list over only after an error-free read, and OfStandard keeps the order, so power factors
 * sorted by the query stay ascending.
 */
#include "CLLiPercent.h"

#include "db/CTqDbRd.h"

#include <cmath>

bool CLLiPercent::LoadAll(CDatabase &db, const QString &period, QList<CLLiPercent> &rows)
{
    CTqDbRd rd(0, 3, 0, &db);
    if (!rd.Open(QStringLiteral("Select DCI,LLI,PERC From LLiPercent Where T=? Order By DCI,LLI"), {period}))
        return false;
    QList<CLLiPercent> read;
    for (; !rd.IsEOF(); rd.MoveNext()) {
        CLLiPercent row;
        row.T = period;
        row.DCI = rd.m_dValues[0];
        row.LLI = rd.m_dValues[1];
        row.PERC = rd.m_dValues[2];
        read.append(row);
    }
    // A row that could not be fetched ends the rows early.
    if (!rd.GetLastError().isEmpty())
        return false;
    rows += read;
    return true;
}

QList<CLLiPercent> CLLiPercent::OfStandard(const QList<CLLiPercent> &rows, double standard)
{
    QList<CLLiPercent> chosen;
    for (const CLLiPercent &row : rows) {
        // Standards are doubles, so an exact comparison could miss equal ones that were computed
        // differently.
        if (std::fabs(row.DCI - standard) < 0.00001)
            chosen.append(row);
    }
    return chosen;
}
