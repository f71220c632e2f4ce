#include "CBh1.h"

#include "db/CTqDbRd.h"

int CBh1::LoadAll(CDatabase &db, const QString &period, int table, QList<CBh1> &rows)
{
    CTqDbRd rd(3, 2, 0, &db);
    const QString sql = QStringLiteral("Select RL,FEDL0,FEDL1,CUDL0,CUDL1 From Bh1 Where T=? And RN=%1 Order By RL");
    if (!rd.Open(sql.arg(table), {period}))
        return -1;
    int count = 0;
    for (; !rd.IsEOF(); rd.MoveNext(), ++count) {
        CBh1 row;
        row.T = period;
        row.RL = rd.m_lValues[0];
        row.FeDl0 = rd.m_lValues[1];
        row.FeDl1 = rd.m_lValues[2];
        row.CuDl0 = rd.m_dValues[0];
        row.CuDl1 = rd.m_dValues[1];
        rows.append(row);
    }
    // A row that could not be fetched ends the rows early.
    return rd.GetLastError().isEmpty() ? count : -1;
}
