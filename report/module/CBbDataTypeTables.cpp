// The report module's tables in a year database: made or upgraded at
// login, seeded in a new year, carried over at year end.
#include "CBbDataType.h"

#include "report/model/CTqbbDataStore.h"
#include "report/model/ReportGroupTables.h"
#include "report/model/ReportTables.h"

#include "core/JobProgress.h"
#include "core/MessageBox.h"
#include "db/CTqDbRd.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"

#include <QDate>

namespace {

// Child tables of one level numbered by an integer become the level-1
// child tables of the directory: the number is the sub-number's text, each
// parent report gets its directory row and each child table with values
// one named "月".
bool UpgradeChildTables(CDatabase *db)
{
    ScopedTransaction transaction(db);
    const auto run = [db](const char *sql) { return ExecSql(db, QString::fromLatin1(sql)) != 0; };
    bool ok = run("Create Table bbInfotmp(nNo int,nSubNo int,nx int,ny int,sValue varchar(250))")
        && run("Insert Into bbInfotmp(nNo,nSubNo,nx,ny,sValue) Select nNo,nSubNo,nx,ny,sValue From bbInfo6")
        && run("Drop Table bbInfo6") && ReportTables::CreateTable(db, QStringLiteral("bbInfo6"))
        && run("Insert Into bbInfo6(nNo,sSubNo,nx,ny,sValue) "
               "Select nNo,Cast(nSubNo As varchar(15)),nx,ny,sValue From bbInfotmp")
        && run("Drop Table bbInfotmp") && ReportTables::CreateTable(db, QStringLiteral("bbInfo7"));
    ok = ok && ExecSql(db, QStringLiteral("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Select nNo,'',sNa,'' From bbInfo"))
        && ExecSql(db, QStringLiteral("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) "
                                      "Select distinct nNo,sSubNo,'月','' From bbInfo6"));
    return transaction.Finish(ok);
}

QList<int> ReportNumbers(CDatabase *db)
{
    QList<int> numbers;
    CTqDbRd rd(1, 0, 0, db);
    if (!rd.Open(QStringLiteral("Select nNo From bbInfo")))
        return numbers;
    for (; !rd.IsEOF(); rd.MoveNext())
        numbers.append(rd.m_lValues[0]);
    return numbers;
}

struct Carried
{
    const char *table;
    QStringList keys;
};

// The layouts: header, page, breaks and sizes as a whole, formats and cell
// texts report by report, last the directory rows.
bool CarryLayouts(CDatabase *source, CDatabase *target, JobProgress &progress)
{
    const QList<int> numbers = ReportNumbers(source);
    const Carried whole[] = {{"bbInfo", {QStringLiteral("nNo")}},
                             {"bbInfo1", {QStringLiteral("nNo")}},
                             {"bbInfo2", {QStringLiteral("nNo"), QStringLiteral("sFlg")}},
                             {"bbInfo3", {QStringLiteral("nNo"), QStringLiteral("sFlg"), QStringLiteral("nxy")}}};
    const QStringList cellKeys = {QStringLiteral("nNo"), QStringLiteral("sFlg"), QStringLiteral("nx"),
                                  QStringLiteral("ny")};
    progress.start(int(std::size(whole) + 2 * numbers.size() + 1));
    bool ok = true;
    for (const Carried &table : whole) {
        progress.setText(QString::fromLatin1(table.table));
        ok = CopyMissingRows(target, source->GetDatabaseName(), target->GetDatabaseName(), QString::fromLatin1(table.table), QString(), table.keys) && ok;
        progress.step();
    }
    for (int number : numbers) {
        const QString only = QStringLiteral("Where nNo=%1").arg(number);
        for (const QString &table : {QStringLiteral("bbInfo4"), QStringLiteral("bbInfo5")}) {
            progress.setText(table);
            ok = CopyMissingRows(target, source->GetDatabaseName(), target->GetDatabaseName(), table, only, cellKeys) && ok;
            progress.step();
        }
    }
    progress.setText(QStringLiteral("bbInfo7"));
    ok = CopyMissingRows(target, source->GetDatabaseName(), target->GetDatabaseName(), QStringLiteral("bbInfo7"), QString(),
                         {QStringLiteral("nNo"), QStringLiteral("sSubNo")})
        && ok;
    progress.step();
    return ok;
}

bool CarryGroups(CDatabase *source, CDatabase *target, JobProgress &progress)
{
    const Carried tables[] = {{"FMT1", {QStringLiteral("N1")}},
                              {"FMT2", {QStringLiteral("N1"), QStringLiteral("N2")}},
                              {"FMT3", {QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("N3")}},
                              {"SheetTab", {QStringLiteral("N1")}}};
    progress.start(int(std::size(tables)));
    bool ok = true;
    for (const Carried &table : tables) {
        progress.setText(QString::fromLatin1(table.table));
        ok = CopyMissingRows(target, source->GetDatabaseName(), target->GetDatabaseName(), QString::fromLatin1(table.table), QString(), table.keys) && ok;
        progress.step();
    }
    return ok;
}

} // namespace

// A table whose presence could not be read is neither missing nor of the
// old layout: the preparation stops after that read's box.
void CBbDataType::PrepareTables(CDatabase *db)
{
    const std::optional<bool> made = ReadTableExists(db, QStringLiteral("bbInfo1"));
    if (!made)
        return;
    if (!*made) {
        if (!ReportTables::Create(db))
            return;
    } else {
        const std::optional<bool> multiLevel = ReadTableExists(db, QStringLiteral("bbInfo7"));
        if (!multiLevel)
            return;
        if (!*multiLevel) {
            ShowMessage(QStringLiteral("需要为“报表的多级化”而升级本年度数据"), MsgButtons::Ok, MsgIcon::Information);
            UpgradeChildTables(db);
        }
    }
    if (ReportTables::ReplaceCellIndexes(db))
        ReportGroupTables::Create(db);
}

void CBbDataType::SeedTables(CDatabase *db, int)
{
    ReportGroupTables::Seed(db, QDate::currentDate().year());
}

// The source's rows go into the target through the source's connection,
// table by table: a carry-over stopped half-way is completed by the next.
// A table that failed (its statement shown) fails the item. The layouts
// count as a write of every report they reach: a window open on one takes
// the carried rows in at its save rather than write over them.
TransferOutcome CBbDataType::TransferItem(int digit, int item, CDatabase *source, CDatabase *target,
                                          JobProgress &progress)
{
    bool carried = true;
    switch (digit * 100 + item) {
    case 0:
        carried = CTqbbDataStore(target).WriteReports(ReportNumbers(source), [&](const ReportRowWriter &) {
            return CarryLayouts(source, target, progress);
        });
        break;
    case 1:
        carried = CarryGroups(source, target, progress);
        break;
    default:
        break;
    }
    return carried ? TransferOutcome::Whole()
                   : TransferOutcome::Not(QStringLiteral("有的表出错，没有结转完；再结转一次可以补齐。"));
}
