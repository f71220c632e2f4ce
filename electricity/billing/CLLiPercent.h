// One row of the power-factor adjustment table (LLiPercent) of a period:
// for a power-factor standard DCI, the adjustment percentage PERC that
// applies from the power factor LLI up. Copied by value.
#pragma once

#include <QList>
#include <QString>

class CDatabase;

class CLLiPercent
{
public:
    // Appends the rows of the period, every standard, ordered by standard and
    // power factor, from the database; false (nothing appended) when they
    // could not all be read.
    [[nodiscard]] static bool LoadAll(CDatabase &db, const QString &period, QList<CLLiPercent> &rows);
    // The rows of one standard (equal within 0.00001), in their order.
    static QList<CLLiPercent> OfStandard(const QList<CLLiPercent> &rows, double standard);

    QString T;
    double DCI = 0;
    double LLI = 0;
    double PERC = 0;
};
