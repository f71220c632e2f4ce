// One row of the meter-loss table (DnbDl) of a period: the monthly loss
// energy of a meter model, the least energy a meter of it bills. Copied
// by value.
#pragma once

#include <QList>
#include <QString>

class CDatabase;

class CDnbDl
{
public:
    // Appends the rows of the period in model order from the database; false
    // (nothing appended) when they could not all be read.
    [[nodiscard]] static bool LoadAll(CDatabase &db, const QString &period, QList<CDnbDl> &rows);
    // The loss of the model: the last row with that code, 0 when none.
    static int LossOf(const QString &model, const QList<CDnbDl> &rows);

    QString T;
    QString KNO;
    int DL = 0;
};
