// Writing the summary upload file, and the work database that writing and
// accepting share.
#include "CDlSumExchange.h"

#include "CDlSumRow.h"
#include "DlFeeCheck.h"
#include "core/MessageBox.h"
#include "db/BoundSql.h"
#include "db/CTqDbRd.h"
#include "db/CTqMDBBak.h"
#include "db/SqlHelpers.h"
#include "electricity/master/module/CDlDataType.h"
#include "toolkit/dialogs/CWaitBox.h"

namespace {

// The name a file gives its database, whatever the work database was called.
const QString kReportDbName = QStringLiteral("TqReportMDB");
constexpr int kProgramNumber = 16;

// The tables of the file other than the summary tables, with the rows they
// take.
const struct
{
    const char *table;
    const char *condition;
} kCopiedTables[] = {
    {"SysTab", ""},   {"SysCsTab", "Where Cs=9130"}, {"DirSheet", ""},  {"Elnet", ""},
    {"Dlco", ""},     {"Depart", ""},                {"UserClass", ""}, {"ElPriceCl", ""},
};

} // namespace

bool CDlSumExchange::GenerateUploadFile(const Account &account, const QString &path, bool &checked)
{
    CWaitBox wait;
    checked = CheckFeeRecords(*account.db);
    if (!checked)
        return false;
    WorkDatabase report;
    bool written = false;
    if (CreateReportDb(account, report) && CopyTablesToReportDb(account.archive.nYear, account.db, report.Connection())) {
        CTqMDBBak archive(report.Connection(), account.archive);
        archive.m_strDatabase = kReportDbName;
        archive.m_nProgram = kProgramNumber;
        written = archive.SaveBackup(path);
    }
    DropReportDb(report);
    if (written) {
        wait.Hide();
        ShowMessage(QStringLiteral("已成功地生成上报数据文件：%1！").arg(path), MsgButtons::Ok, MsgIcon::Information);
    }
    return written;
}

// Records the repair left wrong would go into the file with summaries that
// disagree (by office from the record, by tariff from its rows): the
// operator decides, knowing which.
bool CDlSumExchange::CheckFeeRecords(CDatabase &db)
{
    QList<DlFeeCheck::Unrepaired> leftWrong;
    const int checked = DlFeeCheck::CheckConsistency(db, false, &leftWrong);
    if (checked >= 0)
        return checked == 1;
    return ShowMessage(DlFeeCheck::UnrepairedList(leftWrong)
                           + QStringLiteral("这些用户的汇总数据按营业机构与按电价类别将不一致。\n"
                                            "仍要生成上报数据文件吗？"),
                       MsgButtons::YesNo, MsgIcon::Question)
        == IDYES;
}

bool CDlSumExchange::CreateReportDb(const Account &account, WorkDatabase &db)
{
    if (!account.db || !account.createTables || !db.Create(account.db, kReportDbName))
        return ReportDbNotMade(db);
    // A failure of the tables' own statements has told itself.
    if (!db.MakeTables(account.createTables))
        return db.LastError().isEmpty() ? false : ReportDbNotMade(db);
    return true;
}

void CDlSumExchange::DropReportDb(WorkDatabase &db)
{
    if (db.Drop())
        return;
    // A work database that the connection's failure kept from going is
    // nobody's any more: the next run's sweep drops it.
    const SqlFailure failure = db.LastFailure();
    if (failure != SqlFailure::Busy && failure != SqlFailure::ConnectionLost && failure != SqlFailure::Refused)
        ShowMessage(QStringLiteral("删除临时数据库失败！"), MsgButtons::Ok, MsgIcon::Stop);
}

bool CDlSumExchange::ReportDbNotMade(const WorkDatabase &db)
{
    if (!ShowConnectionFailure(db.LastFailure(), db.Kind()))
        ShowMessage(QStringLiteral("建立临时数据库失败！"), MsgButtons::Ok, MsgIcon::Stop);
    return false;
}

// The offices whose fee records the set keeps, as the summary rows name
// them: the first characters of the card-book code.
std::optional<QStringList> CDlSumExchange::FeeRecordOffices(CDatabase *db)
{
    CTqDbRd rd(0, 0, 1, db);
    QStringList offices;
    if (!rd.Open(QStringLiteral("Select Distinct Left(KO,%1) From DLDF").arg(DlIntParam(DlSystemParams::OfficeLength))))
        return std::nullopt;
    for (; !rd.IsEOF(); rd.MoveNext())
        offices << rd.m_strValues[0];
    // A row that could not be fetched ends the rows early.
    if (!rd.GetLastError().isEmpty())
        return std::nullopt;
    return offices;
}

bool CDlSumExchange::CopyTablesToReportDb(int year, CDatabase *source, CDatabase *target)
{
    const QString from = source->GetDatabaseName();
    const QString to = target->GetDatabaseName();
    for (const auto &copied : kCopiedTables) {
        if (!CopyRows(source, from, to, QLatin1String(copied.table), QLatin1String(copied.condition)))
            return false;
    }
    // An office's summary comes from its fee records where the set keeps
    // them; the set's other summary rows (accepted from its offices, or its
    // own with no fee records behind them) go as they stand.
    const std::optional<QStringList> read = FeeRecordOffices(source);
    if (!read)
        return false;
    const QStringList &offices = *read;
    const QString others =
        offices.isEmpty() ? QString() : QStringLiteral("Where T1.KO Not In (%1)").arg(BoundSql::Marks(offices.size()));
    QVariantList params;
    for (const QString &office : offices)
        params << office;
    for (int table = 0; table < 4; ++table) {
        if (!offices.isEmpty() && !BuildDlrptFromFees(table, year, source, target, offices))
            return false;
        if (!CopyRows(source, from, to, QStringLiteral("Dlrpt%1").arg(table), others, params))
            return false;
    }
    return true;
}

bool CDlSumExchange::BuildDlrptFromFees(int table, int year, CDatabase *source, CDatabase *target,
                                        const QStringList &offices)
{
    CDlSumRow::List rows;
    if (!CDlSumRow::ComputeRows(source, table, year, rows))
        return false;
    if (!offices.isEmpty())
        rows.rows.removeIf([&](const CDlSumRow &row) { return !offices.contains(row.KO); });
    return CDlSumRow::InsertIntoDlrpt(table, rows.rows, target);
}
