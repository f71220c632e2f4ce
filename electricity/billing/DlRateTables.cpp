#include "DlRateTables.h"

#include "electricity/master/module/CDlDataType.h"
#include "electricity/master/network/CDirSheet.h"

#include <functional>

namespace {

// The start month of the period of the kind valid in the month; empty
// when there is none.
QString PeriodOf(CDatabase &db, int kind, const QString &month)
{
    CDirSheet period;
    return period.LoadForMonth(kind, month, &db) ? period.T : QString();
}

} // namespace

void DlRateTables::Load(CDatabase &db, const QString &loadedMonth)
{
    *this = DlRateTables();
    month = loadedMonth;
    const struct
    {
        int kind;
        std::function<void(const QString &)> load;
    } kinds[] = {
        {1, [&](const QString &t) { CLLiPercent::LoadAll(db, t, powerFactors); }},
        {2,
         [&](const QString &t) {
             pricePeriod = t;
             CElPrice::LoadAll(db, t, prices);
         }},
        {3,
         [&](const QString &t) {
             CBh1::LoadAll(db, t, 0, capacityLosses);
             CBh1::LoadAll(db, t, DlIntParam(DlSystemParams::TransformerLossTable) == 2 ? 2 : 1, specialLosses);
         }},
        {4, [&](const QString &t) { CBh2::LoadAll(db, t, energyLosses); }},
        {5, [&](const QString &t) { CDnbDl::LoadAll(db, t, meterLosses); }},
    };
    for (const auto &k : kinds) {
        const QString period = PeriodOf(db, k.kind, month);
        if (!period.isEmpty())
            k.load(period);
    }
    CDnb::LoadAll(meterModels, &db);
}
