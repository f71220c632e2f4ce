/*
 * Loading starts from an empty object, then finds for each kind of table the period valid in the
 * month and reads that period's rows into its list. The meter models come last and depend on no
 * period.
 */
#include "DlRateTables.h"

#include "electricity/master/module/CDlDataType.h"
#include "electricity/master/network/CDirSheet.h"

#include <functional>

bool DlRateTables::Load(CDatabase &db, const QString &loadedMonth)
{
    *this = DlRateTables();
    month = loadedMonth;
    const struct
    {
        int kind;
        std::function<bool(const QString &)> load;
    } kinds[] = {
        {1, [&](const QString &t) { return CLLiPercent::LoadAll(db, t, powerFactors); }},
        {2,
         [&](const QString &t) {
             pricePeriod = t;
             return CElPrice::LoadAll(db, t, prices);
         }},
        {3,
         [&](const QString &t) {
             // Any parameter value other than 2 selects table 1.
             const int special = DlIntParam(DlSystemParams::TransformerLossTable) == 2 ? 2 : 1;
             return CBh1::LoadAll(db, t, 0, capacityLosses) && CBh1::LoadAll(db, t, special, specialLosses);
         }},
        {4, [&](const QString &t) { return CBh2::LoadAll(db, t, energyLosses); }},
        {5, [&](const QString &t) { return CDnbDl::LoadAll(db, t, meterLosses); }},
    };
    for (const auto &k : kinds) {
        CDirSheet period;
        const std::optional<bool> found = period.LoadForMonth(k.kind, month, &db);
        // No value means the period could not be read and ends the load; false means there is
        // none, and the kind is skipped.
        if (!found || (*found && !k.load(period.T)))
            return false;
    }
    return CDnb::LoadAll(meterModels, &db).has_value();
}
