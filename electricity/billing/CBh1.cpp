/*
 * Collects the rows in a list of its own and adds them to the caller's only when the recordset has
 * ended without an error, so a failed read leaves the caller's rows as they were.
 */
#include "CBh1.h"

#include "db/CTqDbRd.h"

bool CBh1::LoadAll(CDatabase &db, const QString &period, int table, QList<CBh1> &rows)
{
    CTqDbRd rd(3, 2, 0, &db);
    const QString sql = QStringLiteral("Select RL,FEDL0,FEDL1,CUDL0,CUDL1 From Bh1 Where T=? And RN=%1 Order By RL");
    // The table number goes into the text itself, the period is bound to the `?`.
    if (!rd.Open(sql.arg(table), {period}))
        return false;
    QList<CBh1> read;
    for (; !rd.IsEOF(); rd.MoveNext()) {
        CBh1 row;
        row.T = period;
        row.RL = rd.m_lValues[0];
        row.FeDl0 = rd.m_lValues[1];
        row.FeDl1 = rd.m_lValues[2];
        row.CuDl0 = rd.m_dValues[0];
        row.CuDl1 = rd.m_dValues[1];
        read.append(row);
    }
    // A row that could not be fetched ends the rows early.
    if (!rd.GetLastError().isEmpty())
        return false;
    rows += read;
    return true;
}
