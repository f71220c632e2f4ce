// The driver of the fee calculation and its energy steps: metered energy,
// transformer loss, sub-meters, billing energy and the meter-loss minimum.
#include "DlFeeCalculation.h"

#include "CUserInfo.h"
#include "DlRateTables.h"
#include "core/MessageBox.h"
#include "db/CTqDbRd.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "db/SqlLiteral.h"
#include "electricity/master/cardbooks/CKBook.h"
#include "electricity/master/module/CDlDataType.h"
#include "electricity/master/module/DlStatementRunners.h"
#include "util/DateText.h"
#include "util/NumberText.h"

#include <QDate>
#include <QHash>

#include <cmath>

// The database, record, customer and rates are held by reference and must outlive this object. The
// customer is also copied, and SplitByTariff starts by assigning that copy back, so a change the
// caller makes to the customer after construction is lost there.
DlFeeCalculation::DlFeeCalculation(CDatabase &db, CDlDf &record, CUserInfo &customer, const DlRateTables &rates)
    : m_db(db), m_record(record), m_customer(customer), m_givenCustomer(customer), m_rates(rates)
{
}

bool DlFeeCalculation::Calculate()
{
    // Taken before any step changes the record: ClearMonth compares these inputs with the stored
    // ones, and TakeFixedAmount may later fill in QTDF, which is one of them.
    m_loaded = m_record;
    CalcMeterEnergy();
    m_rows.clear();
    if (m_customer.CCI > 3)
        return true;
    // A read that failed ends the calculation after its box: nothing more
    // is worked out or told.
    if (!CalcTransformerLoss() || !DeductSubMeters())
        return false;
    // The order matters from here: the billing energy needs the losses and sub-meters, the split
    // needs the energy after the meter-loss minimum, and the power-factor fee is taken on fees
    // that the three steps before it set. ClearClosedFees comes last because it zeroes their
    // results.
    SumBillingEnergy();
    ApplyMeterLoss();
    SplitByTariff();
    CalcCapacityFee();
    TakeFixedAmount();
    if (!CalcPowerFactorFee())
        return false;
    ClearClosedFees();
    return true;
}

bool DlFeeCalculation::HasAmounts() const
{
    return m_record.BJDL[0] != 0 || m_record.BJDL[1] != 0 || std::fabs(m_record.SumFeeParts()) >= 0.001;
}

bool DlFeeCalculation::Run(bool ask, bool repair, const Stamp &stamp)
{
    if (!Calculate())
        return false;
    m_mismatch = false;
    if (ask
        && ShowMessage(QStringLiteral("“%1”用户 %2 月份的电费计算完毕，要保存吗？").arg(m_record.HO, m_record.MT),
                       MsgButtons::YesNo, MsgIcon::Question)
               != IDYES)
        return false;

    // Opened only after the operator has answered, so no lock is held while the question waits.
    // The record may change in that time, which is why ClearMonth reads it again under the lock.
    ScopedTransaction transaction(&m_db);
    if (!transaction.LockRows(MonthLock(m_record.HO, m_record.MT)))
        return false;
    QString refusal;
    if (!ClearMonth(repair, refusal)) {
        // The transaction ends before the box opens, so its locks do not wait for the operator. An
        // empty refusal means a failed read that has already been told.
        transaction.Finish(false);
        if (!refusal.isEmpty())
            ShowMessage(refusal, MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    // A month calculated before keeps its first day and operator. VerifySaved empties T1 when it
    // resets a month, so the next calculation stamps it anew.
    if (!repair && m_record.T1.isEmpty())
        StampCalculation(stamp);
    bool ok = true;
    if (HasAmounts()) {
        ok = Save(m_rows, !repair);
    } else {
        // Nothing to bill: the record stays for its readings, without rows.
        if (!repair)
            m_writes << m_record.Update();
        m_writes << CDlDfPer::WriteMonth(m_record, {});
        ok = SendWrites();
    }
    if (!transaction.Finish(ok))
        return false;
    // VerifySaved answers true once its reset is written, so that the reset is committed above
    // instead of rolled back; the flag alone tells that outcome from a good save.
    if (m_mismatch) {
        ShowMessage(QStringLiteral("%1户%2月的电量电费记录与分类电量电费记录不一致！").arg(m_record.HO, m_record.MT),
                    MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    return true;
}

QString DlFeeCalculation::MonthLock(const QString &customer, const QString &month)
{
    return QStringLiteral("fee month %1 %2").arg(customer, month);
}

void DlFeeCalculation::StampCalculation(const Stamp &stamp)
{
    const QDate today = QDate::currentDate();
    const int year = m_record.MT.left(4).toInt();
    const int month = m_record.MT.mid(4, 2).toInt();
    const bool thisMonth = today.year() == stamp.accountYear && today.month() == month;
    // In account year 2024, month 202402 gets "05" when calculated on 5 February 2024 and "29"
    // when calculated in March.
    m_record.T1 = QString::asprintf("%02d", thisMonth ? today.day() : DaysInMonth(year, month));
    m_record.OPNO[1] = stamp.operatorCode;
}

// A register that passed its full value counts on from zero.
void DlFeeCalculation::CalcMeterEnergy()
{
    const int multiplier = m_customer.GetMultiplier();
    for (int g = 0; g < 2; ++g) {
        double sum = 0;
        for (int m = 0; m < 3; ++m) {
            const double start = m_record.DL[g][m][0];
            const double end = m_record.DL[g][m][1];
            double energy = 0;
            if (end >= start) {
                energy = end - start;
            } else {
                for (const CDnb &model : m_rates.meterModels) {
                    if (model.KNO != m_customer.BH[g][m][0] || model.ZL <= 0)
                        continue;
                    // With ZL 4 the full value is 9999.99999: a start of 9990 and an end of 15
                    // give 24.99999, which the rounding of the group's sum makes 25. Without a
                    // usable model, or with a reading beyond the full value, the energy stays
                    // zero.
                    const double full = std::pow(10.0, model.ZL) - 0.00001;
                    if (full > start && full > end)
                        energy = full - start + end;
                    break;
                }
            }
            m_record.MeterEnergy[g][m] = energy;
            sum += energy;
        }
        // Rounded once for the whole group, after the multiplier, while MeterEnergy keeps each
        // meter's unrounded energy without it.
        m_record.BJDL[g] = int(RoundTo(multiplier * sum, 0));
    }
}

std::optional<QList<CDlDf>> DlFeeCalculation::LinkedRecords() const
{
    QStringList customers;
    m_customer.GetLinkedMeters(customers);
    QList<CDlDf> records;
    for (const QString &customer : std::as_const(customers)) {
        CDlDf linked;
        linked.HO = customer;
        linked.MT = m_record.MT;
        const std::optional<bool> found = linked.LoadMonth(m_db);
        if (!found)
            return std::nullopt;
        // A linked customer without a record this month is left out; only a failed read gives up
        // the whole list, since sums over part of it would be wrong.
        if (*found)
            records.append(linked);
    }
    return records;
}

bool DlFeeCalculation::CalcTransformerLoss()
{
    for (int g = 0; g < 2; ++g)
        m_record.FeDL[g] = m_record.CuDL[g] = 0;
    const QString &note = m_customer.GDFNote;
    const int rule = m_customer.DNFS;
    // These rules and classes carry no transformer loss unless the note's "&2:bh" asks for it; the
    // zeros set above are then the result.
    if (!note.contains(QLatin1String("&2:bh"))
        && ((rule >= 2 && rule <= 5) || m_customer.CCI == 1 || m_customer.CCI == 3))
        return true;
    const std::optional<QList<CDlDf>> records = LinkedRecords();
    if (!records)
        return false;
    int p = m_record.BJDL[0];
    int q = m_record.BJDL[1];
    // The loss is worked out on the energy of all linked customers together but stored on this
    // record alone.
    for (const CDlDf &linked : *records) {
        p += linked.BJDL[0];
        q += linked.BJDL[1];
    }
    const int table = DlIntParam(DlSystemParams::TransformerLossTable);
    const int capacity = m_customer.ZB;
    if (capacity > 0 && table == 2) {
        CalcNoLoadLoss(p);
    } else if (capacity > 0 && table == 1) {
        CalcLossFromTables(m_rates.specialLosses, capacity, p, q);
    } else if ((capacity > 0 && table != 0) || m_customer.DLRon > 0.00001) {
        // Without a capacity the loss depends on this setting, and when it is off there is none:
        // the branch is already taken, so the energy table below is not tried.
        if (capacity > 0 || DlIntParam(DlSystemParams::InstrumentTransformerLoss) != 0)
            CalcLossFromTables(m_rates.capacityLosses, m_customer.DLRon, p, q);
    } else if (DlIntParam(DlSystemParams::PlainTransformerLoss) != 0) {
        CalcLossFromEnergy(p, q);
    }
    if (note.contains(QLatin1String("&2:Fe"))) {
        m_record.CuDL[0] = m_record.CuDL[1] = 0;
    } else if (note.contains(QLatin1String("&2:Cu"))) {
        m_record.FeDL[0] = m_record.FeDL[1] = 0;
    }
    return true;
}

// The first row whose capacity reaches the key, else the last.
void DlFeeCalculation::CalcLossFromTables(const QList<CBh1> &rows, double key, int p, int q)
{
    if (rows.isEmpty())
        return;
    const CBh1 *row = &rows.last();
    for (const CBh1 &candidate : rows) {
        // With rows of 50, 100 and 200, a key of 80 takes 100 and a key of 250 keeps the last. The
        // tolerance lets a key that differs only by floating-point error match its own row.
        if (candidate.RL > key || std::fabs(candidate.RL - key) < 0.00001) {
            row = &candidate;
            break;
        }
    }
    m_record.FeDL[0] = row->FeDl0;
    m_record.CuDL[0] = int(RoundTo(p * row->CuDl0 * 0.01, 0));
    if (m_customer.LLQH == 1) {
        m_record.FeDL[1] = row->FeDl1;
        m_record.CuDL[1] = int(RoundTo(q * row->CuDl1 * 0.01, 0));
    }
}

// The row of the energy, else the one below the first that exceeds it,
// else the last; an energy below the whole table has no loss.
void DlFeeCalculation::CalcLossFromEnergy(int p, int q)
{
    const QList<CBh2> &rows = m_rates.energyLosses;
    qsizetype chosen = rows.size() - 1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].RL == p) {
            chosen = i;
            break;
        }
        if (rows[i].RL > p) {
            chosen = i - 1;
            break;
        }
    }
    // Minus one stands for an empty table as well as for an energy below the first row. With rows
    // of 100 and 500, an energy of 300 takes 100 and one of 50 takes none.
    if (chosen < 0)
        return;
    m_record.CuDL[0] = int(RoundTo(p * rows[chosen].CuDl0 * 0.01, 0));
    if (m_customer.LLQH == 1)
        m_record.CuDL[1] = int(RoundTo(q * rows[chosen].CuDl1 * 0.01, 0));
}

// Below the threshold that the note's ratio makes of the capacity's loss,
// the no-load loss is charged.
void DlFeeCalculation::CalcNoLoadLoss(int p)
{
    const double ratio = m_customer.GetNoteValue();
    const QList<CBh1> &rows = m_rates.specialLosses;
    if (ratio < 0.001 || rows.isEmpty())
        return;
    const int capacity = m_customer.ZB;
    qsizetype chosen = 0;
    // Stopping at the last row keeps the look at the next one in range. A capacity between two
    // rows takes the lower, unlike CalcLossFromTables: 125 between 100 and 160 takes 100.
    for (; chosen < rows.size() - 1; ++chosen) {
        if (rows[chosen].RL == capacity || (rows[chosen].RL < capacity && rows[chosen + 1].RL > capacity))
            break;
    }
    // The fraction is cut off: 150 times 1.505 is 225.75, so the threshold is 225. An energy of
    // 224 is charged FeDl1, one of 225 nothing.
    const int threshold = int(RoundTo(rows[chosen].FeDl0 * ratio, 2));
    m_record.FeDL[0] = p < threshold ? rows[chosen].FeDl1 : 0;
}

bool DlFeeCalculation::DeductSubMeters()
{
    m_record.ZBDL[0] = m_record.ZBDL[1] = 0;
    if (m_customer.CCI != 2 && m_customer.CCI != 3)
        return true;
    const QString prefix = CKBook::CardBookOf(m_record.KO);
    CTqDbRd rd(0, 0, 2, &m_db);
    QHash<QString, int> signs;
    // A sub-meter that could not be read would go undeducted.
    if (!rd.Open(QStringLiteral("Select HO,MBO From UserInfo Where %1 And (CCI='1' Or CCI='3') And %2 And T0<=? "
                                "And (T1>=? Or T1='') And BState<>'0'")
                     .arg(SqlLikeParameter(QStringLiteral("KO")), SqlLikeParameter(QStringLiteral("MBO"))),
                 {SqlLikeEscape(prefix) + u'%', u'%' + SqlLikeEscape(m_record.HO) + u'%', m_record.MT, m_record.MT}))
        return false;
    // Keyed by customer number, so several rows of one sub-meter count once. A minus before this
    // customer's number in MBO makes the sub-meter's energy an addition to the bill instead of a
    // deduction.
    for (; !rd.IsEOF(); rd.MoveNext())
        signs.insert(rd.m_strValues[0], rd.m_strValues[1].contains(u'-' + m_record.HO) ? -1 : 1);
    if (!rd.GetLastError().isEmpty())
        return false;
    // An empty list would make "In ()", which is not valid SQL.
    if (!signs.isEmpty()) {
        QVariantList params{m_record.MT};
        for (auto it = signs.cbegin(); it != signs.cend(); ++it)
            params << it.key();
        CTqDbRd fees(2, 0, 1, &m_db);
        if (!fees.Open(QStringLiteral("Select BJDL0,BJDL1,HO From DLDF Where MT=? And HO In (%1)")
                           .arg(BoundSql::Marks(signs.size())),
                       params))
            return false;
        for (; !fees.IsEOF(); fees.MoveNext()) {
            const int sign = signs.value(fees.m_strValues[0]);
            // Sub-meters of 300 counted plus and 120 counted minus leave 180 to deduct.
            m_record.ZBDL[0] += sign * fees.m_lValues[0];
            m_record.ZBDL[1] += sign * fees.m_lValues[1];
        }
        if (!fees.GetLastError().isEmpty())
            return false;
    }
    if (m_customer.LLQH != 1 || m_customer.BNUM1 < 1)
        m_record.ZBDL[1] = 0;
    // Only a warning: the calculation goes on, and SumBillingEnergy keeps the billing energy from
    // falling below zero.
    if (m_record.BJDL[0] < m_record.ZBDL[0] || m_record.BJDL[1] < m_record.ZBDL[1])
        ShowMessage(QStringLiteral("    户号为：%1、卡本号为：%2的用户的分表电量过大！").arg(m_customer.HO, m_customer.KO),
                    MsgButtons::Ok, MsgIcon::Information);
    return true;
}

void DlFeeCalculation::SumBillingEnergy()
{
    // Metered 1000, copper loss 20, iron loss 10, no adjustment and 180 of sub-meters give 850.
    const int sum = m_record.BJDL[0] + m_record.CuDL[0] + m_record.FeDL[0] + m_record.TZDL[0] - m_record.ZBDL[0];
    m_record.JFDL = sum < 0 ? 0 : sum;
}

// The active meters' losses are the least the customer is billed; what
// is missing counts as copper loss.
void DlFeeCalculation::ApplyMeterLoss()
{
    int least = 0;
    for (int m = 0; m < 3; ++m)
        least += CDnbDl::LossOf(m_customer.BH[0][m][0], m_rates.meterLosses);
    if (m_record.JFDL >= least)
        return;
    // A billing energy of 4 against a least of 9 adds 5 to the copper loss, and the new sum is 9.
    // Raising the part instead of JFDL itself keeps JFDL the sum of its parts and lets
    // SplitByTariff share the added loss over the categories.
    m_record.CuDL[0] += least - m_record.JFDL;
    SumBillingEnergy();
}
