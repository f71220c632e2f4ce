// The tariff of one tariff category in one tariff period (table ElPrice),
// and what is computed from tariffs: the unit price of a category for an
// energy, and the split of a customer's energy over the categories of a
// tiered-category tariff.
//
// The price kind CL says what the price text PRI holds: "1" a tiered price
// (limits in kWh, then one price per tier), "2" tiered categories (limits,
// then one category code per tier), anything else a plain number. Tiers
// run from each limit to the next, the last one without an upper limit.
// Copied by value; the computations read the rows in memory only.
#pragma once

#include <QList>
#include <QString>

class CDatabase;
class CUserInfo;

class CElPrice
{
public:
    // Appends the tariffs of the period in category order from the database;
    // false (nothing appended) when they could not all be read.
    [[nodiscard]] static bool LoadAll(CDatabase &db, const QString &period, QList<CElPrice> &rows);
    // The first row of the category; null when there is none.
    static const CElPrice *Find(const QString &category, const QList<CElPrice> &rows);

    QString T;
    QString KNO;
    QString CL = QStringLiteral("0");
    QString PRI;
};

// The price of one kWh of the category at that energy: the tiered amount
// (rounded to cents) over the energy for kind "1", the number for the
// other kinds; 0 for a category without a tariff and for kind "1" at no
// energy. The sign of the energy does not change the price.
double GetUnitPrice(const QString &category, int energy, const QList<CElPrice> &rows);

// When one of the customer's price parts names a tiered-category tariff,
// the parts are rewritten in memory to the tier categories: each tier's
// energy (into `tierEnergies`, one per part), its whole percentage of the
// energy and the levy percentage of that part, equal categories joined and
// the percentages made to add up to 100. 1 when it applied, else 0 with
// nothing changed.
int SplitByTieredCategories(CUserInfo &customer, int energy, const QList<CElPrice> &rows, QList<int> &tierEnergies);
