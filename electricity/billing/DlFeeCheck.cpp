#include "DlFeeCheck.h"

#include "CDlDf.h"
#include "CUserInfo.h"
#include "DlFeeCalculation.h"
#include "DlRateTables.h"
#include "core/MessageBox.h"
#include "db/CTqDbRd.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "electricity/master/cardbooks/CKBook.h"
#include "toolkit/dialogs/CWaitBox.h"
#include "util/NumberText.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <tuple>

namespace {

constexpr int kListedOffenders = 15;

// The calculated records of billed customers whose fees differ from the
// sum of their rows, with their card books.
const QString kMismatches = QStringLiteral(
    "Select HO,MT,KO From DLDF Where T1<>'' And CCI<='3' And "
    "abs(JBDF+DLDF+LLDF+DJDF+DYDL+QTDF+BC1+BC2-(Select case when count(*)>0 then "
    "sum(JBDF+DF+LLDF+DJDF+DYDL+QTDF+BC1+BC2) else 0 end From DLDFPer "
    "Where HO=DLDF.HO And MT=DLDF.MT And T2=DLDF.T2))>0.001 Order By HO,MT");

// The category of a row made for a record that has none: the last of the
// customer's price parts that takes a share.
QString LastSharedCategory(const CUserInfo &customer)
{
    QString category;
    for (qsizetype i = 0; i < customer.DJCL.size(); ++i) {
        if (!customer.DJCL[i].isEmpty() && customer.DLPer.value(i) > 0)
            category = customer.DJCL[i];
    }
    return category;
}

// The figures the check compares that the recalculation does not give,
// each as recalculated/stored, in the names of the statistics: the billing
// and levy energies and the six fee parts in cents. Rows shared from a
// recalculation add up to the record only when none differs.
QStringList DifferingFigures(const CDlDf &stored, const CDlDf &recalculated)
{
    QStringList figures;
    const struct
    {
        const char *name;
        int worked;
        int stored;
    } energies[] = {{"计费电量", recalculated.JFDL, stored.JFDL},
                    {"代征资金计费电量", recalculated.DJDL, stored.DJDL}};
    for (const auto &energy : energies) {
        if (energy.worked != energy.stored)
            figures << QString::fromUtf8(energy.name) + QStringLiteral("%1/%2").arg(energy.worked).arg(energy.stored);
    }
    const struct
    {
        const char *name;
        double worked;
        double stored;
    } fees[] = {{"基本电费", recalculated.JBDF, stored.JBDF}, {"电量电费", recalculated.DLDF, stored.DLDF},
                {"力率电费", recalculated.LLDF, stored.LLDF}, {"代征资金", recalculated.DJDF, stored.DJDF},
                {"低维费", recalculated.DYDL, stored.DYDL},   {"其他电费", recalculated.QTDF, stored.QTDF}};
    for (const auto &fee : fees) {
        const double worked = RoundTo(fee.worked, 2);
        const double kept = RoundTo(fee.stored, 2);
        if (std::fabs(worked - kept) > 0.001)
            figures << QString::fromUtf8(fee.name) + QString::asprintf("%.2f/%.2f", worked, kept);
    }
    return figures;
}

bool HasReadings(const CDlDf &record)
{
    for (const auto &group : record.DL) {
        for (const auto &meter : group) {
            if (meter[0] != 0 || meter[1] != 0)
                return true;
        }
    }
    return false;
}

// Why a recalculation differs from the stored record: the input it lacks,
// named by its table and row, where one is missing; else the figures that
// differ. False when a select it needed failed (its box has shown).
bool DifferenceReason(CDatabase &db, const CDlDf &stored, const CDlDf &recalculated, bool customerFound,
                      const QList<CDlDfPer> &rows, const DlRateTables &rates, QString &reason)
{
    const QString &month = stored.MT;
    if (!customerFound) {
        reason = QStringLiteral("用户信息表（UserInfo）中没有户号“%1”在%2月有效的用户信息").arg(stored.HO, month);
        return true;
    }
    if (rates.pricePeriod.isEmpty()) {
        // Tariffs typed in without their period's row in the directory.
        const std::optional<QString> unlisted =
            ReadCountString(&db, QStringLiteral("Max(T) From ElPrice Where T<=?"), {month});
        if (!unlisted)
            return false;
        reason = QStringLiteral("%1月没有电价表：作用期目录（DirSheet）中没有%1月或以前开始的电价表作用期（Cl='2'）")
                     .arg(month);
        if (!unlisted->isEmpty())
            reason += QStringLiteral("，电价表（ElPrice）中T='%1'的电价缺少其作用期行（Cl='2'，T='%1'）").arg(*unlisted);
        return true;
    }
    if (rates.prices.isEmpty()) {
        reason = QStringLiteral("%1月没有电价表：电价表（ElPrice）中没有作用期%2的电价（T='%2'）")
                     .arg(month, rates.pricePeriod);
        return true;
    }
    for (const CDlDfPer &row : rows) {
        if (!CElPrice::Find(row.DJCL, rates.prices)) {
            reason = QStringLiteral("电价类别“%1”在%2月的电价表中没有电价：电价表（ElPrice）中没有T='%3'、KNO='%1'的行")
                         .arg(row.DJCL, month, rates.pricePeriod);
            return true;
        }
    }
    if (rows.isEmpty() && recalculated.JFDL != 0) {
        reason = QStringLiteral("用户信息表（UserInfo）中户号“%1”的用户没有分得电量的电价类别（DJCL0…与DLPer0…）")
                     .arg(stored.HO);
        return true;
    }
    QStringList figures = DifferingFigures(stored, recalculated);
    // The metered energy first, where the readings give another one.
    if (recalculated.BJDL[0] != stored.BJDL[0])
        figures.prepend(QStringLiteral("有功表计电量%1/%2").arg(recalculated.BJDL[0]).arg(stored.BJDL[0]));
    reason = QStringLiteral("重新计算的电量电费与记录不符（重算/记录）：") + figures.join(QStringLiteral("，"));
    if (!HasReadings(stored))
        reason += QStringLiteral("；电量电费记录（DLDF）中没有抄表读数（DL000至DL121）");
    return true;
}

// Recalculates one record's rows inside the caller's transaction, under
// the lock of its month; a record whose recalculation differs keeps its
// rows and gets a reason. False when a statement failed.
bool RepairRecord(CDatabase &db, ScopedTransaction &transaction, const DlFeeCheck::Record &key,
                  const DlRateTables &rates, QString &reason)
{
    CDlDf record;
    record.HO = key.HO;
    record.MT = key.MT;
    if (!transaction.LockRows(DlFeeCalculation::MonthLock(key.HO, key.MT)))
        return false;
    // A record gone meanwhile has nothing to repair.
    const std::optional<bool> locked = record.LockMonth(db);
    if (locked != true)
        return locked.has_value();
    const CDlDf stored = record;
    CUserInfo customer;
    customer.Reset();
    const std::optional<bool> customerFound = customer.LoadValidAt(db, key.MT, key.HO);
    if (!customerFound)
        return false;
    DlFeeCalculation calculation(db, record, customer, rates);
    if (!calculation.Calculate())
        return false;
    QList<CDlDfPer> rows;
    if (calculation.HasAmounts())
        rows = calculation.Rows();
    if (!DifferingFigures(stored, record).isEmpty())
        return DifferenceReason(db, stored, record, *customerFound, rows, rates, reason);
    if (rows.isEmpty()) {
        rows.append(CDlDfPer());
        rows.first().DJCL = LastSharedCategory(customer);
    }
    QString refusal;
    return calculation.ClearMonth(true, refusal) && calculation.Save(rows, false);
}

} // namespace

QString DlFeeCheck::FirstLines(const QStringList &lines)
{
    QString text = lines.mid(0, kListedOffenders).join(QString());
    if (lines.size() > kListedOffenders)
        text += QStringLiteral("... ... ... ...\n");
    return text;
}

QList<DlFeeCheck::Record> DlFeeCheck::FindMismatches(CDatabase &db, bool *complete)
{
    // One reading of the fee table, its records sorted out to their card
    // books here: a statement per card book read the table once a book
    // (on PostgreSQL, whose index does not serve a LIKE with a bound
    // pattern, all of it each time).
    QStringList books;
    bool read = CKBook::LoadCodes(books, &db);
    QHash<QString, QList<Record>> byBook;
    QList<qsizetype> codeLengths;
    for (const QString &book : std::as_const(books)) {
        byBook.insert(book, {});
        if (!codeLengths.contains(book.size()))
            codeLengths.append(book.size());
    }
    QList<Record> records;
    CTqDbRd rd(0, 0, 3, &db);
    read = rd.Open(kMismatches) && read;
    for (; rd.IsOpen() && !rd.IsEOF(); rd.MoveNext()) {
        Record record{rd.m_strValues[0], rd.m_strValues[1], rd.m_strValues[2], false};
        for (qsizetype length : std::as_const(codeLengths)) {
            if (record.KO.size() < length)
                continue;
            if (auto found = byBook.find(record.KO.left(length)); found != byBook.end()) {
                record.placed = true;
                found->append(record);
            }
        }
        if (!record.placed)
            records.append(record);
    }
    if (complete)
        *complete = read && rd.GetLastError().isEmpty();
    for (const QString &book : std::as_const(books))
        records += byBook.value(book);
    return records;
}

bool DlFeeCheck::Repair(CDatabase &db, const QList<Record> &records, QList<Unrepaired> *unrepaired)
{
    ScopedTransaction transaction(&db);
    QHash<QString, DlRateTables> rates;
    // The months are locked in the order of customer and month, the order
    // in which a change of codes locks them, so that the two never wait
    // for each other in a circle.
    QList<qsizetype> order(records.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&records](qsizetype a, qsizetype b) {
        return std::tie(records[a].HO, records[a].MT) < std::tie(records[b].HO, records[b].MT);
    });
    QStringList reasons(records.size());
    bool ok = true;
    for (qsizetype i = 0; ok && i < order.size(); ++i) {
        const Record &record = records[order[i]];
        auto found = rates.find(record.MT);
        if (found == rates.end()) {
            found = rates.insert(record.MT, DlRateTables());
            ok = found->Load(db, record.MT);
        }
        ok = ok && RepairRecord(db, transaction, record, *found, reasons[order[i]]);
    }
    for (qsizetype i = 0; unrepaired && i < records.size(); ++i) {
        if (!reasons[i].isEmpty())
            unrepaired->append({records[i], reasons[i]});
    }
    return transaction.Finish(ok);
}

QString DlFeeCheck::UnrepairedList(const QList<Unrepaired> &records)
{
    QStringList lines;
    for (const Unrepaired &left : records)
        lines << left.record.HO + u'-' + left.record.MT + QStringLiteral("：") + left.reason + u'\n';
    return QStringLiteral("下列用户的电量电费记录未能修正：\n") + FirstLines(lines);
}

int DlFeeCheck::CheckConsistency(CDatabase &db, bool reportOk, QList<Unrepaired> *leftWrong)
{
    auto wait = std::make_unique<CWaitBox>();
    bool complete = false;
    const QList<Record> records = FindMismatches(db, &complete);
    wait.reset();
    // A read that failed has told so: the check ends there.
    if (!complete)
        return 0;
    if (records.isEmpty()) {
        if (reportOk)
            ShowMessage(QStringLiteral("电量电费记录和电量电费分类记录无误差！"), MsgButtons::Ok, MsgIcon::Information);
        return 1;
    }
    QStringList offenders;
    for (const Record &record : records) {
        QString line = record.HO + u'-' + record.MT;
        if (!record.placed)
            line += QStringLiteral("（") + CKBook::NotInTableNote(record.KO) + QStringLiteral("）");
        offenders << line + u'\n';
    }
    if (ShowMessage(QStringLiteral("下列用户的电量电费记录和电量电费分类记录有误差：\n") + FirstLines(offenders)
                        + QStringLiteral("要修正吗？"),
                    MsgButtons::YesNo, MsgIcon::Question)
        != IDYES)
        return 0;
    auto repairing = std::make_unique<CWaitBox>();
    QList<Unrepaired> unrepaired;
    if (!Repair(db, records, &unrepaired))
        return 0;
    repairing.reset();
    // Asked to report, the repair says how far it went, so that the
    // operator need not run the check again to see.
    const qsizetype mended = records.size() - unrepaired.size();
    const QString mendedLine = QStringLiteral("已重算并修正了%1条电量电费记录").arg(mended);
    if (unrepaired.isEmpty()) {
        if (reportOk)
            ShowMessage(mendedLine + QStringLiteral("，电量电费记录和电量电费分类记录无误差！"), MsgButtons::Ok,
                        MsgIcon::Information);
        return 1;
    }
    if (leftWrong) {
        *leftWrong = unrepaired;
        return -1;
    }
    const QString counted = reportOk && mended > 0 ? mendedLine + QStringLiteral("。\n") : QString();
    ShowMessage(counted + UnrepairedList(unrepaired), MsgButtons::Ok, MsgIcon::Warning);
    return -1;
}
