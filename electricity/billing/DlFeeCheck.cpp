#include "DlFeeCheck.h"

#include "CDlDf.h"
#include "CUserInfo.h"
#include "DlFeeCalculation.h"
#include "DlRateTables.h"
#include "core/MessageBox.h"
#include "db/ActionNotice.h"
#include "db/CTqDbRd.h"
#include "db/ScopedTransaction.h"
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

// Whether the recalculation gives the record's stored energies and fees:
// only then do rows shared from it add up to the record.
bool SameAmounts(const CDlDf &stored, const CDlDf &recalculated)
{
    const double fees[][2] = {{stored.JBDF, recalculated.JBDF}, {stored.DLDF, recalculated.DLDF},
                              {stored.LLDF, recalculated.LLDF}, {stored.DJDF, recalculated.DJDF},
                              {stored.DYDL, recalculated.DYDL}, {stored.QTDF, recalculated.QTDF}};
    for (const auto &fee : fees) {
        if (std::fabs(RoundTo(fee[0], 2) - RoundTo(fee[1], 2)) > 0.001)
            return false;
    }
    return stored.JFDL == recalculated.JFDL && stored.DJDL == recalculated.DJDL;
}

// Why a recalculation that differs from the stored record differs, as far
// as the rate tables tell.
QString DifferenceReason(const CDlDf &record, const QList<CDlDfPer> &rows, const DlRateTables &rates)
{
    if (rates.prices.isEmpty())
        return QStringLiteral("%1月没有电价表").arg(record.MT);
    for (const CDlDfPer &row : rows) {
        if (!CElPrice::Find(row.DJCL, rates.prices))
            return QStringLiteral("电价类别“%1”在%2月的电价表中没有电价").arg(row.DJCL, record.MT);
    }
    return QStringLiteral("重新计算的电量电费与记录不符");
}

// Recalculates one record's rows inside the caller's transaction, under
// the lock of its month; a record whose recalculation differs keeps its
// rows and gets a reason.
bool RepairRecord(CDatabase &db, ScopedTransaction &transaction, const DlFeeCheck::Record &key,
                  const DlRateTables &rates, QString &reason)
{
    CDlDf record;
    record.HO = key.HO;
    record.MT = key.MT;
    if (!transaction.LockRows(DlFeeCalculation::MonthLock(key.HO, key.MT)))
        return false;
    if (!record.LockMonth(db))
        return true;
    const CDlDf stored = record;
    CUserInfo customer;
    customer.Reset();
    customer.LoadValidAt(db, key.MT, key.HO);
    DlFeeCalculation calculation(db, record, customer, rates);
    calculation.Calculate();
    QList<CDlDfPer> rows;
    if (calculation.HasAmounts())
        rows = calculation.Rows();
    if (!SameAmounts(stored, record)) {
        reason = DifferenceReason(record, rows, rates);
        return true;
    }
    if (rows.isEmpty()) {
        rows.append(CDlDfPer());
        rows.first().DJCL = LastSharedCategory(customer);
    }
    QString refusal;
    return calculation.ClearMonth(true, refusal) && calculation.Save(rows, false);
}

// The first lines of a list, and a line of dots for the rest.
QString FirstLines(const QStringList &lines)
{
    QString text = lines.mid(0, kListedOffenders).join(QString());
    if (lines.size() > kListedOffenders)
        text += QStringLiteral("... ... ... ...\n");
    return text;
}

} // namespace

QList<DlFeeCheck::Record> DlFeeCheck::FindMismatches(CDatabase &db, bool *complete)
{
    // One reading of the fee table, its records sorted out to their card
    // books here: a statement per card book read the table once a book
    // (on PostgreSQL, whose index does not serve a LIKE with a bound
    // pattern, all of it each time).
    QStringList books;
    bool read = CKBook::LoadCodes(books, &db) >= 0;
    QHash<QString, QList<Record>> byBook;
    QList<qsizetype> codeLengths;
    for (const QString &book : std::as_const(books)) {
        byBook.insert(book, {});
        if (!codeLengths.contains(book.size()))
            codeLengths.append(book.size());
    }
    CTqDbRd rd(0, 0, 3, &db);
    read = rd.Open(kMismatches) && read;
    for (; rd.IsOpen() && !rd.IsEOF(); rd.MoveNext()) {
        const QString &cardBook = rd.m_strValues[2];
        for (qsizetype length : std::as_const(codeLengths)) {
            if (cardBook.size() < length)
                continue;
            if (auto found = byBook.find(cardBook.left(length)); found != byBook.end())
                found->append({rd.m_strValues[0], rd.m_strValues[1]});
        }
    }
    if (complete)
        *complete = read && rd.GetLastError().isEmpty();
    QList<Record> records;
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
            found->Load(db, record.MT);
        }
        ok = RepairRecord(db, transaction, record, *found, reasons[order[i]]);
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
    if (!complete) {
        ActionNotice::ShowWorkFailure(QStringLiteral("未能读出全部电量电费记录，电量电费记录的检查没有完成！"));
        return 0;
    }
    if (records.isEmpty()) {
        if (reportOk)
            ShowMessage(QStringLiteral("电量电费记录和电量电费分类记录无误差！"), MsgButtons::Ok, MsgIcon::Information);
        return 1;
    }
    QStringList offenders;
    for (const Record &record : records)
        offenders << record.HO + u'-' + record.MT + u'\n';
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
    if (unrepaired.isEmpty())
        return 1;
    if (leftWrong)
        *leftWrong = unrepaired;
    else
        ShowMessage(UnrepairedList(unrepaired), MsgButtons::Ok, MsgIcon::Warning);
    return -1;
}
