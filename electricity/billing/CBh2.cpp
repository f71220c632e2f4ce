/*
 * Reads a period's rows with one select into a local list, which joins the caller's list only
 * after the recordset has ended without an error.
 */
#include "CBh2.h"

#include "db/CTqDbRd.h"

bool CBh2::LoadAll(CDatabase &db, const QString &period, QList<CBh2> &rows)
{
    CTqDbRd rd(1, 2, 0, &db);
    if (!rd.Open(QStringLiteral("Select RL,CUDL0,CUDL1 From Bh2 Where T=? Order By RL"), {period}))
        return false;
    QList<CBh2> read;
    for (; !rd.IsEOF(); rd.MoveNext()) {
        CBh2 row;
        row.T = period;
        // The recordset keeps integers and reals apart, so CUDL0, the second column selected, is
        // real number 0.
        row.RL = rd.m_lValues[0];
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
