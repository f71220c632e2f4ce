// The rate tables valid in one month, each from the latest period of its
// kind that starts in or before the month: tariffs, power-factor
// adjustments, transformer losses by capacity and by energy, meter losses,
// and the meter models. The fee calculation of every customer of the month
// reads them from here, so that a run over many records loads them once per
// month. A kind without a valid period leaves its list empty (no loss, no
// price, no percentage). Copied by value.
#pragma once

#include "CBh1.h"
#include "CBh2.h"
#include "CDnbDl.h"
#include "CElPrice.h"
#include "CLLiPercent.h"
#include "electricity/master/codes/CDnb.h"

class DlRateTables
{
public:
    // Loads every table of the month from the database; false when one
    // could not be read (the read told why): a calculation must not take
    // a table it could not read for one that holds no rows.
    bool Load(CDatabase &db, const QString &month);

    QString month;
    // The start month of the tariff period valid in the month; empty when
    // there is none.
    QString pricePeriod;
    // Transformer-loss table 0, and table 2 (no-load loss) or 1 as the
    // system parameter chooses.
    QList<CBh1> capacityLosses;
    QList<CBh1> specialLosses;
    QList<CBh2> energyLosses;
    QList<CDnbDl> meterLosses;
    QList<CElPrice> prices;
    // Every power-factor standard of the period.
    QList<CLLiPercent> powerFactors;
    QList<CDnb> meterModels;
};
