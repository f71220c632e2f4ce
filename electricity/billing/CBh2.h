// One row of the transformer-loss table by energy (Bh2) of a period: from
// the energy RL in kWh up, the active and reactive copper-loss
// percentages. Copied by value.
#pragma once

#include <QList>
#include <QString>

class CDatabase;

class CBh2
{
public:
    // Appends the rows of the period in energy order from the database; false
    // (nothing appended) when they could not all be read.
    [[nodiscard]] static bool LoadAll(CDatabase &db, const QString &period, QList<CBh2> &rows);

    QString T;
    int RL = 0;
    double CuDl0 = 0;
    double CuDl1 = 0;
};
