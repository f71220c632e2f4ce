#include "DlFeeCheck.h"

#include "CDlDf.h"
#include "CUserInfo.h"
#include "DlFeeCalculation.h"
#include "DlRateTables.h"
#include "core/MessageBox.h"
#include "db/CTqDbRd.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "db/SqlLiteral.h"
#include "electricity/master/cardbooks/CKBook.h"
#include "shell/frame/CTqApp.h"
#include "toolkit/dialogs/CWaitBox.h"

#include <QHash>

#include <memory>

namespace {

constexpr int kListedOffenders = 15;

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

// Recalculates one record's rows inside the caller's transaction.
bool RepairRecord(const DlFeeCheck::Record &key, const DlRateTables &rates)
{
    CDlDf record;
    record.HO = key.HO;
    record.MT = key.MT;
    if (!record.LoadMonth())
        return true;
    CUserInfo customer;
    customer.Reset();
    customer.LoadValidAt(key.MT, key.HO);
    DlFeeCalculation calculation(record, customer, rates);
    if (!calculation.Run(false, true))
        return false;
    QList<CDlDfPer> rows;
    if (!record.ReadStoredPerRows(rows))
        return false;
    if (rows.isEmpty()) {
        rows.append(CDlDfPer());
        rows.first().DJCL = LastSharedCategory(customer);
    }
    return ExecSql(GetAppDatabase(), QStringLiteral("Delete From DLDFPer Where HO=? And MT=?"), {record.HO, record.MT})
           && calculation.Save(rows, false);
}

} // namespace

QList<DlFeeCheck::Record> DlFeeCheck::FindMismatches()
{
    QList<Record> records;
    QStringList books;
    CKBook::LoadCodes(books);
    for (const QString &book : std::as_const(books)) {
        CTqDbRd rd(0, 0, 2, GetAppDatabase());
        const QString sql =
            QStringLiteral("Select HO,MT From DLDF Where T1<>'' And CCI<='3' And %1 And "
                           "abs(JBDF+DLDF+LLDF+DJDF+DYDL+QTDF+BC1+BC2-(Select case when count(*)>0 then "
                           "sum(JBDF+DF+LLDF+DJDF+DYDL+QTDF+BC1+BC2) else 0 end From DLDFPer "
                           "Where HO=DLDF.HO And MT=DLDF.MT And T2=DLDF.T2))>0.001 Order By HO,MT")
                .arg(SqlLikeParameter(QStringLiteral("KO")));
        for (rd.Open(sql, {SqlLikeEscape(book) + u'%'}); rd.IsOpen() && !rd.IsEOF(); rd.MoveNext())
            records.append({rd.m_strValues[0], rd.m_strValues[1]});
    }
    return records;
}

bool DlFeeCheck::Repair(const QList<Record> &records)
{
    ScopedTransaction transaction(GetAppDatabase());
    if (!transaction.LockTables({QStringLiteral("DLDF"), QStringLiteral("DLDFPer")}))
        return false;
    QHash<QString, DlRateTables> rates;
    bool ok = true;
    for (qsizetype i = 0; ok && i < records.size(); ++i) {
        const QString &month = records[i].MT;
        auto found = rates.find(month);
        if (found == rates.end()) {
            found = rates.insert(month, DlRateTables());
            found->Load(month);
        }
        ok = RepairRecord(records[i], *found);
    }
    return transaction.Finish(ok);
}

int DlFeeCheck::CheckConsistency(bool reportOk)
{
    auto wait = std::make_unique<CWaitBox>();
    const QList<Record> records = FindMismatches();
    wait.reset();
    if (records.isEmpty()) {
        if (reportOk)
            ShowMessage(QStringLiteral("电量电费记录和电量电费分类记录无误差！"), MsgButtons::Ok, MsgIcon::Information);
        return 1;
    }
    QString question = QStringLiteral("下列用户的电量电费记录和电量电费分类记录有误差：\n");
    for (qsizetype i = 0; i < records.size() && i < kListedOffenders; ++i)
        question += records[i].HO + u'-' + records[i].MT + u'\n';
    if (records.size() > kListedOffenders)
        question += QStringLiteral("... ... ... ...\n");
    question += QStringLiteral("要修正吗？");
    if (ShowMessage(question, MsgButtons::YesNo, MsgIcon::Question) != IDYES)
        return 0;
    CWaitBox repairing;
    return Repair(records) ? 1 : 0;
}
