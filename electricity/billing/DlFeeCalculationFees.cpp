// The fee steps of the fee calculation: the split over tariff categories
// with the energy fees, the basic fee, the fixed amount, the power-factor
// fee and the state-8 rule; then clearing, saving and checking the month.
#include "DlFeeCalculation.h"

#include "CUserInfo.h"
#include "DlRateTables.h"
#include "core/MessageBox.h"
#include "db/SqlHelpers.h"
#include "electricity/master/module/CDlDataType.h"
#include "electricity/master/module/DlStatementRunners.h"
#include "util/NumberText.h"

#include <cmath>
#include <utility>

namespace {

// The base price of a category in the price-difference text: groups
// separated by ";", each category codes and a price joined by ":", the
// price last. Codes are matched whole.
bool FindBasePrice(const QString &text, const QString &category, double &price)
{
    for (const QString &group : text.split(u';')) {
        QStringList fields = group.split(u':');
        const QString value = fields.takeLast();
        for (const QString &code : std::as_const(fields)) {
            if (code.trimmed() == category) {
                price = StrToDouble(value.trimmed());
                return true;
            }
        }
    }
    return false;
}

// The master meter of a customer in power-factor mode 3: the first number
// of MBO, a sign in front of it marking only how a sub-meter counts.
QString MasterNumber(const QString &mbo)
{
    QString text = mbo;
    text.replace(u'-', u'+');
    const qsizetype start = text.startsWith(u'+') ? 1 : 0;
    const qsizetype end = text.indexOf(u'+', start);
    return text.mid(start, end < 0 ? -1 : end - start);
}

BoundSql MonthCondition(const CDlDf &record)
{
    return {QStringLiteral(" Where HO=? And MT=?"), {record.HO, record.MT}};
}

// Whether two records agree in what the calculation reads from them: the
// readings in thousandths, the adjustment energies and the other fee in
// cents.
bool SameInputs(const CDlDf &a, const CDlDf &b)
{
    for (int g = 0; g < 2; ++g) {
        if (a.TZDL[g] != b.TZDL[g])
            return false;
        for (int m = 0; m < 3; ++m) {
            for (int k = 0; k < 2; ++k) {
                if (RoundTo(a.DL[g][m][k], 3) != RoundTo(b.DL[g][m][k], 3))
                    return false;
            }
        }
    }
    return RoundTo(a.QTDF, 2) == RoundTo(b.QTDF, 2);
}

// What the record carries without working it out: where the customer
// stands, the stamps of the other stages, payments, balance and late fees.
// Another workstation may have written them since the record was loaded.
void CarryStoredFields(CDlDf &record, const CDlDf &stored)
{
    record.KO = stored.KO;
    record.JO = stored.JO;
    record.WO = stored.WO;
    record.UO = stored.UO;
    record.CCI = stored.CCI;
    record.T0 = stored.T0;
    record.T2 = stored.T2;
    record.T3 = stored.T3;
    for (int stage : {0, 2, 3, 4})
        record.OPNO[stage] = stored.OPNO[stage];
    record.XSDL = stored.XSDL;
    record.FPO = stored.FPO;
    record.ZNO = stored.ZNO;
    record.YE = stored.YE;
    record.BC1 = stored.BC1;
    record.BC2 = stored.BC2;
    record.FL = stored.FL;
    record.ZN = stored.ZN;
    record.SZN = stored.SZN;
}

// Adjustment, iron loss, copper loss, minus the sub-meters, metered.
int FlaggedGroupEnergy(const CDlDf &record, int group, const QString &flags)
{
    const int parts[] = {record.TZDL[group], record.FeDL[group], record.CuDL[group], -record.ZBDL[group],
                         record.BJDL[group]};
    int sum = 0;
    for (int digit = 0; digit < 5; ++digit) {
        if (flags.contains(QChar(u'0' + digit)))
            sum += parts[digit];
    }
    return sum < 0 ? 0 : sum;
}

} // namespace

double DlFeeCalculation::FlaggedFees(const CDlDf &record)
{
    const QString flags = DlTextParam(DlSystemParams::PowerFactorFees);
    const struct
    {
        char digit;
        double value;
    } parts[] = {{'0', record.JBDF}, {'1', record.DLDF}, {'3', record.DJDF}, {'4', record.DYDL}, {'5', record.QTDF}};
    double sum = 0;
    for (const auto &part : parts) {
        if (flags.contains(QLatin1Char(part.digit)))
            sum += part.value;
    }
    return sum < 0 ? 0 : sum;
}

int DlFeeCalculation::FlaggedEnergy(const CDlDf &record, int group)
{
    return FlaggedGroupEnergy(record, group, DlTextParam(DlSystemParams::PowerFactorEnergies));
}

int DlFeeCalculation::LevyBase() const
{
    return FlaggedGroupEnergy(m_record, 0, DlTextParam(DlSystemParams::LevyEnergies));
}

void DlFeeCalculation::SplitByTariff()
{
    m_customer = m_givenCustomer;
    m_rows.clear();
    const int levyBase = LevyBase();
    const int loss = m_record.CuDL[0] + m_record.FeDL[0];
    QList<int> tiers;
    const bool tiered = SplitByTieredCategories(m_customer, m_record.JFDL, m_rates.prices, tiers) == 1;
    QList<int> levyShares;
    QList<int> levyPercents;
    int energy = 0;
    int levy = 0;
    int lossShared = 0;
    for (qsizetype i = 0; i < m_customer.DJCL.size(); ++i) {
        const int share = m_customer.DLPer.value(i);
        if (m_customer.DJCL[i].isEmpty() || share <= 0)
            continue;
        CDlDfPer row;
        row.DJCL = row.CategoryText = m_customer.DJCL[i];
        row.DL = tiered ? tiers.value(i) : share * m_record.JFDL / 100;
        row.BhDL = loss * share / 100;
        m_rows.append(row);
        levyShares << share * levyBase / 100;
        levyPercents << m_customer.DJJPer.value(i);
        energy += row.DL;
        levy += levyShares.last();
        lossShared += row.BhDL;
    }
    // The record's energy fees are the sums of its rows: none without rows.
    m_record.DJDL = 0;
    m_record.DLDF = m_record.DJDF = m_record.DYDL = m_record.BhDF = 0;
    if (m_rows.isEmpty())
        return;
    m_rows.last().DL += m_record.JFDL - energy;
    levyShares.last() += levyBase - levy;
    m_rows.last().BhDL += loss - lossShared;

    const double levyRate = DlRealParam(DlSystemParams::LevyRate);
    const double lowVoltageRate = DlRealParam(DlSystemParams::LowVoltageRate);
    const QString basePrices = DlTextParam(DlSystemParams::BasePrices);
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        CDlDfPer &row = m_rows[i];
        row.DJDL = levyPercents[i] * levyShares[i] / 100;
        row.DJDF = RoundTo(row.DJDL * levyRate, 2);
        const double price = GetUnitPrice(row.DJCL, row.DL, m_rates.prices);
        row.UnitPrice = price;
        row.DF = RoundTo(row.DL * price, 2);
        row.BhDF = RoundTo(row.BhDL * price, 2);
        if (m_customer.DNFS == 4) {
            double base = 0;
            double difference = 0;
            if (FindBasePrice(basePrices, row.DJCL, base))
                difference = price - lowVoltageRate - base >= -0.00001 ? lowVoltageRate : price - base;
            row.DYDL = RoundTo(row.DL * difference, 2);
            row.DF = RoundTo(row.DF - row.DYDL, 2);
            row.BhDF = RoundTo(row.BhDF - RoundTo(row.BhDL * difference, 2), 2);
        } else if (m_customer.DNFS == 3) {
            row.DYDL = RoundTo(row.DL * lowVoltageRate, 2);
        }
        m_record.DJDL += row.DJDL;
        m_record.DLDF = RoundTo(m_record.DLDF + row.DF, 2);
        m_record.DJDF = RoundTo(m_record.DJDF + row.DJDF, 2);
        m_record.DYDL = RoundTo(m_record.DYDL + row.DYDL, 2);
        m_record.BhDF = RoundTo(m_record.BhDF + row.BhDF, 2);
    }
}

void DlFeeCalculation::CalcCapacityFee()
{
    m_record.JBDF = 0;
    const int cls = m_customer.CCI;
    if (m_customer.DNFS != 5 && (cls == 0 || cls == 2 || cls == 3)
        && m_customer.ZB >= DlIntParam(DlSystemParams::BasicFeeCapacity))
        m_record.JBDF = RoundTo(m_customer.ZB * DlRealParam(DlSystemParams::BasicFeeRate), 2);
}

void DlFeeCalculation::TakeFixedAmount()
{
    if (std::fabs(m_record.QTDF) < 0.00001)
        m_record.QTDF = m_customer.GDF;
}

bool DlFeeCalculation::CalcPowerFactorFee()
{
    m_record.LLDF = m_record.LL = 0;
    switch (m_customer.LLQH) {
    case 1: {
        if ((m_record.BJDL[0] > 0) != (m_record.BJDL[1] > 0)) {
            ShowMessage(QStringLiteral("    户号为：%1、卡本号为：%2的用户的无功表\n起数与止数异常，不能计算力率电费！")
                            .arg(m_customer.HO, m_customer.KO),
                        MsgButtons::Ok, MsgIcon::Information);
            return true;
        }
        double base = 0;
        const std::optional<double> read = CalcPowerFactor(base);
        if (!read)
            return false;
        const double factor = RoundTo(*read, 2);
        const QList<CLLiPercent> rows = CLLiPercent::OfStandard(m_rates.powerFactors, m_customer.LLLevel);
        if (factor < 0.01 || rows.isEmpty())
            return true;
        qsizetype reached = 0;
        while (reached < rows.size() && rows[reached].LLI <= factor + 0.00001)
            ++reached;
        m_record.LL = rows[reached > 0 ? reached - 1 : 0].PERC;
        m_record.LLDF = RoundTo(m_record.LL * base * 0.01, 2);
        return true;
    }
    case 2:
        m_record.LL = m_customer.LLLevel;
        m_record.LLDF = RoundTo(FlaggedFees(m_record) * m_record.LL * 0.01, 2);
        return true;
    case 3: {
        CDlDf master;
        master.HO = MasterNumber(m_customer.MBO);
        master.MT = m_record.MT;
        const std::optional<bool> found = master.HO.isEmpty() ? std::optional<bool>(false) : master.LoadMonth(m_db);
        if (!found)
            return false;
        if (!*found) {
            ShowMessage(QStringLiteral("总表“%1”的总表“%2”不存在，无法为其计算力率电费！").arg(m_record.HO, master.HO),
                        MsgButtons::Ok, MsgIcon::Stop);
            return true;
        }
        m_record.LL = master.LL;
        m_record.LLDF = RoundTo(FlaggedFees(m_record) * m_record.LL * 0.01, 2);
        return true;
    }
    case 4:
        m_record.LL = m_customer.LLLevel;
        m_record.LLDF = RoundTo(FlaggedEnergy(m_record, 0) * m_record.LL * 0.01, 2);
        return true;
    default:
        return true;
    }
}

// The power factor of this record and its linked customers' together;
// `base` gets their flagged fees.
std::optional<double> DlFeeCalculation::CalcPowerFactor(double &base) const
{
    base = 0;
    if (m_record.BJDL[1] < 0.0001)
        return 0;
    std::optional<QList<CDlDf>> linked = LinkedRecords();
    if (!linked)
        return std::nullopt;
    QList<CDlDf> records = std::move(*linked);
    records.prepend(m_record);
    double active = 0;
    double reactive = 0;
    for (const CDlDf &record : std::as_const(records)) {
        base += FlaggedFees(record);
        active += FlaggedEnergy(record, 0);
        reactive += FlaggedEnergy(record, 1);
    }
    const double apparent = std::sqrt(active * active + reactive * reactive);
    return apparent < 0.000001 ? 0 : RoundTo(active / apparent, 4);
}

// A closed customer without active energy pays nothing this month, on the
// record and on its per-category rows alike.
void DlFeeCalculation::ClearClosedFees()
{
    if (m_customer.BState != 8 || m_record.BJDL[0] != 0)
        return;
    m_record.ZBDL[1] = 0;
    m_record.JBDF = m_record.DLDF = m_record.LLDF = m_record.DJDF = m_record.DYDL = m_record.QTDF = 0;
    m_record.BhDF = 0;
    for (CDlDfPer &row : m_rows)
        row.DF = row.DJDF = row.DYDL = row.BhDF = 0;
}

bool DlFeeCalculation::ClearMonth(bool repair, QString &refusal)
{
    m_writes.clear();
    if (!repair) {
        CDlDf stored;
        stored.HO = m_record.HO;
        stored.MT = m_record.MT;
        const std::optional<bool> locked = stored.LockMonth(m_db);
        if (locked != true) {
            // A failed read was told with its box.
            if (locked)
                refusal = QStringLiteral("户号为“%1”的用户没有 %2 月份的电量电费记录！").arg(m_record.HO, m_record.MT);
            return false;
        }
        if (!stored.OPNO[2].isEmpty()) {
            refusal = QStringLiteral("户号为“%1”的用户 %2 月份的电费已结算！").arg(m_record.HO, m_record.MT);
            return false;
        }
        // Under the lock the stored record is the one that counts: what
        // the calculation works out from changed readings would be wrong,
        // and what it does not work out is taken as stored now.
        if (!SameInputs(stored, m_loaded)) {
            refusal = QStringLiteral("户号为“%1”的用户 %2 月份的抄表数据已被修改，请重新计算！")
                          .arg(m_record.HO, m_record.MT);
            return false;
        }
        CarryStoredFields(m_record, stored);
    }
    return true;
}

bool DlFeeCalculation::SendWrites(std::unique_ptr<SqlRows> *rows)
{
    const QList<BoundSql> writes = std::exchange(m_writes, {});
    return writes.isEmpty() || ExecSqlBatch(&m_db, writes, rows);
}

bool DlFeeCalculation::Save(QList<CDlDfPer> &rows, bool withDlDf)
{
    if (withDlDf)
        m_writes << m_record.Update();
    QList<double> ratios;
    for (const CDlDfPer &row : std::as_const(rows)) {
        if (std::fabs(m_record.DLDF) > 0.0001) {
            ratios << row.DF / m_record.DLDF;
        } else {
            const qsizetype slot = m_customer.DJCL.indexOf(row.DJCL);
            ratios << (slot < 0 ? 0 : m_customer.DLPer.value(slot) * 0.01);
        }
    }
    CDlDfPer::ShareRecordAmounts(m_record, rows, ratios, false);
    m_writes << CDlDfPer::WriteMonth(m_record, rows);
    return withDlDf ? VerifySaved() : SendWrites();
}

// Sums of money agree when they agree in cents.
bool DlFeeCalculation::VerifySaved()
{
    std::unique_ptr<SqlRows> result;
    m_writes << m_record.StoredPerRowsSelect();
    if (!SendWrites(&result))
        return false;
    QList<CDlDfPer> read;
    CDlDf::ReadStoredPerRows(*result, read);
    QList<CDlDfPer> stored;
    m_record.LoadPerRows(m_customer, m_rates.prices, read, stored);
    int energy = 0;
    int levyEnergy = 0;
    double fee = 0;
    double levy = 0;
    for (const CDlDfPer &row : std::as_const(stored)) {
        energy += row.DL;
        levyEnergy += row.DJDL;
        fee += row.DF;
        levy += row.DJDF;
    }
    if (energy == m_record.JFDL && levyEnergy == m_record.DJDL
        && std::fabs(RoundTo(fee, 2) - RoundTo(m_record.DLDF, 2)) < 0.001
        && std::fabs(RoundTo(levy, 2) - RoundTo(m_record.DJDF, 2)) < 0.001)
        return true;
    m_mismatch = true;
    const BoundSql where = MonthCondition(m_record);
    m_writes << QStringLiteral("Update DLDF Set OPNO1='',T1='',FeDL0=0,CuDL0=0,ZBDL0=0,BJDL0=0,FeDL1=0,"
                               "CuDL1=0,ZBDL1=0,BJDL1=0,XSDL=0,JFDL=0,DJDL=0,DLDF=0,LL=0,LLDF=0,JBDF=0,"
                               "DJDF=0,DYDL=0,YE=0")
                    + where
             << QStringLiteral("Delete From DLDFPer") + where;
    return SendWrites();
}
