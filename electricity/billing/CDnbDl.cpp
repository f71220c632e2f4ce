#include "CDnbDl.h"

#include "db/CTqDbRd.h"

int CDnbDl::LoadAll(CDatabase &db, const QString &period, QList<CDnbDl> &rows)
{
    CTqDbRd rd(1, 0, 1, &db);
    if (!rd.Open(QStringLiteral("Select DL,KNO From DnbDl Where T=? Order By KNO"), {period}))
        return -1;
    int count = 0;
    for (; !rd.IsEOF(); rd.MoveNext(), ++count) {
        CDnbDl row;
        row.T = period;
        row.DL = rd.m_lValues[0];
        row.KNO = rd.m_strValues[0];
        rows.append(row);
    }
    // A row that could not be fetched ends the rows early.
    return rd.GetLastError().isEmpty() ? count : -1;
}

int CDnbDl::LossOf(const QString &model, const QList<CDnbDl> &rows)
{
    int loss = 0;
    for (const CDnbDl &row : rows) {
        if (row.KNO == model)
            loss = row.DL;
    }
    return loss;
}
