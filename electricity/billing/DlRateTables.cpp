#include "DlRateTables.h"

#include "electricity/master/module/CDlDataType.h"
#include "electricity/master/network/CDirSheet.h"

#include <functional>

namespace {

// The start month of the period of the kind valid in the month; empty
// when there is none.
QString PeriodOf(int kind, const QString &month)
{
    CDirSheet period;
    return period.LoadForMonth(kind, month) ? period.T : QString();
}

} // namespace

void DlRateTables::Load(const QString &loadedMonth)
{
    *this = DlRateTables();
    month = loadedMonth;
    const struct
    {
        int kind;
        std::function<void(const QString &)> load;
    } kinds[] = {
        {1, [this](const QString &t) { CLLiPercent::LoadAll(t, powerFactors); }},
        {2, [this](const QString &t) { CElPrice::LoadAll(t, prices); }},
        {3,
         [this](const QString &t) {
             CBh1::LoadAll(t, 0, capacityLosses);
             CBh1::LoadAll(t, DlIntParam(DlSystemParams::TransformerLossTable) == 2 ? 2 : 1, specialLosses);
         }},
        {4, [this](const QString &t) { CBh2::LoadAll(t, energyLosses); }},
        {5, [this](const QString &t) { CDnbDl::LoadAll(t, meterLosses); }},
    };
    for (const auto &k : kinds) {
        const QString period = PeriodOf(k.kind, month);
        if (!period.isEmpty())
            k.load(period);
    }
    CDnb::LoadAll(meterModels);
}
