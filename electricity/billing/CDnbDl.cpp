/*
 * Reads a period's meter-loss rows and looks a model's loss up in them. LoadAll fills a list of
 * its own and hands it over only after an error-free read, so LossOf is not given part of a period
 * by it.
 */
#include "CDnbDl.h"

#include "db/CTqDbRd.h"

bool CDnbDl::LoadAll(CDatabase &db, const QString &period, QList<CDnbDl> &rows)
{
    CTqDbRd rd(1, 0, 1, &db);
    if (!rd.Open(QStringLiteral("Select DL,KNO From DnbDl Where T=? Order By KNO"), {period}))
        return false;
    QList<CDnbDl> read;
    for (; !rd.IsEOF(); rd.MoveNext()) {
        CDnbDl row;
        row.T = period;
        row.DL = rd.m_lValues[0];
        row.KNO = rd.m_strValues[0];
        read.append(row);
    }
    // A row that could not be fetched ends the rows early.
    if (!rd.GetLastError().isEmpty())
        return false;
    rows += read;
    return true;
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
