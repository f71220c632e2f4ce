/*
 * Reads the tariffs of a period and works out prices and energy splits from their price texts.
 * Both computations find the tariff by its category and let TieredText cut the absolute energy
 * into tiers. They differ in what a tier's value means: GetUnitPrice multiplies by it as a price,
 * SplitByTieredCategories writes it into the customer as a category code.
 */
#include "CElPrice.h"

#include "CUserInfo.h"
#include "db/CTqDbRd.h"
#include "electricity/master/module/CDlDataType.h"
#include "util/NumberText.h"
#include "util/TextUtil.h"

namespace {

// One tier an energy reaches: its index and the part of the energy in it.
struct Tier
{
    int index;
    int energy;
};

// A tiered text: k limits, then k values (a text of an odd number of
// fields repeats its last one).
class TieredText
{
public:
    explicit TieredText(const QString &text)
    {
        const int count = CountDelimitedFields(text, u',', QChar());
        for (int i = 0; i < count; ++i)
            m_fields << GetDelimitedField(text, i, u',', QChar()).trimmed();
        if (m_fields.size() % 2 == 1)
            m_fields << m_fields.last();
    }

    int tierCount() const { return int(m_fields.size() / 2); }
    int limit(int tier) const { return StrToInt(m_fields.value(tier)); }
    QString value(int tier) const { return m_fields.value(tierCount() + tier); }

    // The tiers that an energy of `amount` kWh reaches, from the first
    // limit up, at most `most` of them.
    QList<Tier> tiersOf(int amount, int most) const
    {
        QList<Tier> tiers;
        const int k = tierCount();
        int lower = limit(0);
        for (int j = 0; j < k && j < most; ++j) {
            // An energy equal to a limit reaches the tier above it with no energy there. With
            // limits 0, 200 and 400, an energy of 250 gives 200 and 50, and an energy of 200 gives
            // 200 and 0.
            const bool last = j == k - 1 || amount < limit(j + 1);
            const int upper = last ? amount : limit(j + 1);
            tiers.append({j, upper - lower});
            if (last)
                break;
            lower = upper;
        }
        return tiers;
    }

private:
    QStringList m_fields;
};

} // namespace

bool CElPrice::LoadAll(CDatabase &db, const QString &period, QList<CElPrice> &rows)
{
    // The three counts are the integer, real and text columns, and the select must list its
    // columns in that order.
    CTqDbRd rd(0, 0, 3, &db);
    if (!rd.Open(QStringLiteral("Select KNO,CL,PRI From ElPrice Where T=? Order By KNO"), {period}))
        return false;
    QList<CElPrice> read;
    for (; !rd.IsEOF(); rd.MoveNext()) {
        CElPrice row;
        row.T = period;
        row.KNO = rd.m_strValues[0];
        row.CL = rd.m_strValues[1];
        row.PRI = rd.m_strValues[2];
        read.append(row);
    }
    // A row that could not be fetched ends the rows early.
    if (!rd.GetLastError().isEmpty())
        return false;
    rows += read;
    return true;
}

const CElPrice *CElPrice::Find(const QString &category, const QList<CElPrice> &rows)
{
    for (const CElPrice &row : rows) {
        if (row.KNO == category)
            return &row;
    }
    return nullptr;
}

double GetUnitPrice(const QString &category, int energy, const QList<CElPrice> &rows)
{
    const CElPrice *tariff = CElPrice::Find(category, rows);
    if (!tariff)
        return 0;
    if (tariff->CL != QLatin1String("1"))
        return StrToDouble(tariff->PRI.trimmed());
    // The price is an amount divided by the energy, so zero has to leave before the division.
    if (energy == 0)
        return 0;
    const TieredText text(tariff->PRI);
    double amount = 0;
    // With the text "0,200,0.5,0.6" and 250 kWh the amount is 200 * 0.5 + 50 * 0.6 = 130, which
    // makes a price of 130 / 250 = 0.52.
    for (const Tier &tier : text.tiersOf(AbsInt(energy), text.tierCount()))
        amount += tier.energy * StrToDouble(text.value(tier.index));
    return RoundTo(amount, 2) / AbsInt(energy);
}

int SplitByTieredCategories(CUserInfo &customer, int energy, const QList<CElPrice> &rows, QList<int> &tierEnergies)
{
    const int parts = DlIntParam(DlSystemParams::PricePartCount);
    tierEnergies = QList<int>(parts, 0);
    // The loops below index all three lists up to the number of parts, so each gets that length
    // first.
    customer.DJCL.resize(parts);
    customer.DLPer.resize(parts);
    customer.DJJPer.resize(parts);
    const CElPrice *tariff = nullptr;
    int levy = 0;
    // The first part with a tiered-category tariff decides. Its levy is kept aside because the
    // lists are cleared before they are refilled.
    for (int i = 0; i < parts && !tariff; ++i) {
        const CElPrice *found = customer.DJCL[i].isEmpty() ? nullptr : CElPrice::Find(customer.DJCL[i], rows);
        if (found && found->CL == QLatin1String("2")) {
            tariff = found;
            levy = customer.DJJPer[i];
        }
    }
    if (!tariff)
        return 0;
    customer.DJCL.fill(QString());
    customer.DLPer.fill(0);
    customer.DJJPer.fill(0);
    const TieredText text(tariff->PRI);
    for (const Tier &tier : text.tiersOf(AbsInt(energy), parts)) {
        customer.DJCL[tier.index] = text.value(tier.index);
        tierEnergies[tier.index] = tier.energy;
        // Integer division cuts the fraction off: 200 and 100 of 300 kWh become 66 and 33 percent.
        customer.DLPer[tier.index] = energy == 0 ? 0 : AbsInt(tier.energy * 100 / energy);
        customer.DJJPer[tier.index] = levy;
    }
    // A category named by several tiers takes their energies in one part.
    for (int i = 0; i < parts; ++i) {
        // A part emptied by an earlier join is skipped, so its energy is not added twice.
        for (int j = i + 1; j < parts && !customer.DJCL[i].isEmpty(); ++j) {
            if (customer.DJCL[j] != customer.DJCL[i])
                continue;
            customer.DLPer[i] += customer.DLPer[j];
            tierEnergies[i] += tierEnergies[j];
            customer.DJCL[j].clear();
            customer.DLPer[j] = 0;
            customer.DJJPer[j] = 0;
            tierEnergies[j] = 0;
        }
    }
    int total = 0;
    int last = -1;
    for (int i = 0; i < parts; ++i) {
        if (!customer.DJCL[i].isEmpty()) {
            total += customer.DLPer[i];
            last = i;
        }
    }
    // The last used part takes up the rounding: 66 and 33 add up to 99, so the 33 becomes 34. At
    // no energy all shares are 0 and the last used part gets 100.
    if (last >= 0 && total != 100)
        customer.DLPer[last] += 100 - total;
    return 1;
}
