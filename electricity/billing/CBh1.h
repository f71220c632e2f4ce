// One row of a transformer-loss table by capacity (Bh1) of a period: from
// the capacity RL in kVA up, the iron-loss energies and the copper-loss
// percentages. The table number RN tells the three tables apart (0 by
// instrument-transformer rating, 1 special transformers, 2 no-load loss).
// Copied by value.
#pragma once

#include <QList>
#include <QString>

class CDatabase;

class CBh1
{
public:
    // Appends the rows of one table of the period in capacity order from the
    // database; false (nothing appended) when they could not all be read.
    [[nodiscard]] static bool LoadAll(CDatabase &db, const QString &period, int table, QList<CBh1> &rows);

    QString T;
    int RL = 0;
    int FeDl0 = 0;
    int FeDl1 = 0;
    double CuDl0 = 0;
    double CuDl1 = 0;
};
