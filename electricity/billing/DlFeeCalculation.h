// The fee calculation of one customer's month: from the meter readings of
// the fee record to the metered energies, transformer losses, sub-meters
// deducted, the billing energy and the meter-loss minimum; then the split
// of the billing energy over the customer's tariff categories, the energy
// fees, levy, low-voltage maintenance fee, basic fee, fixed amount and
// power-factor fee; finally the month's stored rows rewritten from the
// result and checked against it.
//
// Customers of class 4 and above get their metered energies only. The
// rate tables are those of the record's month, loaded once by the caller.
// In normal mode the fee record and its per-category rows are rewritten;
// in repair mode only the per-category rows. They are changed in place:
// the record and the rows of categories that stay are updated, rows of new
// categories go in, those of categories gone are deleted. Another
// workstation's write of a row that waits for the calculation so finds the
// row still there and lands after it. The writing is one transaction that
// takes the month's lock first (or part of the caller's).
// Under the lock the stored record is read again: the calculation is
// refused when its readings, adjustments or other fee changed since the
// record was loaded, and the fields it does not work out (payments,
// balance, late fees, the stamps of other stages) are kept as stored.
//
// Works on the caller's record and customer version, which it changes.
// The customer is the version valid in the record's month
// (CUserInfo::LoadValidAt); the split over its tariff categories starts
// from the version as given, which the split of a tiered category
// rewrites. Every statement goes to the database the caller gives, and the
// operator and year of the stamps come from the caller too: nothing ties
// the calculation to the application's connection, so a run could go on a
// connection of its own. Its questions and refusals go through the message
// box service. GUI thread only.
#pragma once

#include "CDlDf.h"
#include "CUserInfo.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class CBh1;
class CDatabase;
class DlRateTables;
class SqlRows;

class DlFeeCalculation
{
public:
    // What the record's calculation stamps take: the operator who
    // calculates, and the year of the account set (a record calculated in
    // the current month of that year gets today's day, else its month's
    // last day).
    struct Stamp
    {
        QString operatorCode;
        int accountYear = 0;
    };

    DlFeeCalculation(CDatabase &db, CDlDf &record, CUserInfo &customer, const DlRateTables &rates);

    // The calculation in memory: the record gets the energies and fees,
    // Rows() the per-category rows; nothing is written. False when a read
    // it works from (the sub-meters, the linked or the master customers'
    // records) failed, its box shown: the figures are not to be stored.
    [[nodiscard]] bool Calculate();
    // Whether the calculated month has anything to store: metered energy
    // or fees.
    bool HasAmounts() const;

    // Calculates and, unless the operator declines when asked, rewrites
    // the month's rows. False when nothing was written because of a
    // refusal or a failed statement, or when the stored rows did not agree
    // and the month was reset to not calculated.
    bool Run(bool ask, bool repair, const Stamp &stamp);

    // The steps the repair of the fee check writes with; inside the
    // caller's transaction. ClearMonth readies the month: in normal mode
    // it reads the fee record under its lock and refuses (the refusal
    // into `refusal`) when it is missing, settled or its readings changed
    // since Run began, and takes what the calculation does not work out as
    // stored. Save writes the per-category rows in place with the record's
    // amounts shared over them (and the record first when asked, then
    // checks the stored rows). False when a statement failed. Save's
    // writes go to the database with the check's read in one batch
    // (ExecSqlBatch): none of them needs the answer to another, and on a
    // server each round trip is a wait inside the transaction.
    bool ClearMonth(bool repair, QString &refusal);
    bool Save(QList<CDlDfPer> &rows, bool withDlDf);
    // The key of the lock (ScopedTransaction::LockRows) that the writers
    // of a customer's month take first: those of one month take turns,
    // those of other customers never wait for each other.
    static QString MonthLock(const QString &customer, const QString &month);

    // The per-category rows of the last calculation.
    const QList<CDlDfPer> &Rows() const { return m_rows; }

private:
    // Energies and losses. The steps that read answer false when a read
    // failed (its box has shown).
    void CalcMeterEnergy();
    bool CalcTransformerLoss();
    void CalcLossFromTables(const QList<CBh1> &rows, double key, int p, int q);
    void CalcLossFromEnergy(int p, int q);
    void CalcNoLoadLoss(int p);
    bool DeductSubMeters();
    void SumBillingEnergy();
    void ApplyMeterLoss();
    // Tariff split and fees.
    void SplitByTariff();
    void CalcCapacityFee();
    void TakeFixedAmount();
    bool CalcPowerFactorFee();
    // None when a linked customer's record could not be read.
    std::optional<double> CalcPowerFactor(double &base) const;
    void ClearClosedFees();
    // False when a statement failed; m_mismatch when the stored rows did
    // not agree with the record (the month is then reset).
    bool VerifySaved();
    void StampCalculation(const Stamp &stamp);
    // Sends the writes not yet sent, with the select whose rows go into
    // `rows` when given.
    bool SendWrites(std::unique_ptr<SqlRows> *rows = nullptr);

    // The flagged sums of the system's flag texts, each at least 0.
    static double FlaggedFees(const CDlDf &record);
    static int FlaggedEnergy(const CDlDf &record, int group);
    int LevyBase() const;
    // The fee records of the customer's linked customers that exist; none
    // when one could not be read.
    std::optional<QList<CDlDf>> LinkedRecords() const;

    CDatabase &m_db;
    CDlDf &m_record;
    // The record as Run found it, before the calculation changed it.
    CDlDf m_loaded;
    CUserInfo &m_customer;
    const CUserInfo m_givenCustomer;
    const DlRateTables &m_rates;
    QList<CDlDfPer> m_rows;
    // Writes that go to the database with the next batch.
    QList<BoundSql> m_writes;
    bool m_mismatch = false;
};
