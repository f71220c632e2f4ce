/*
 * Carries reports and child tables between a year's database and an exchange file, with a
 * temporary work database in between. Export copies the chosen rows into the work database, adds
 * the unit's name and archives the whole as the file. The way back takes several calls: OpenFile
 * checks the file and unpacks it into the work database, FileRows lists what it holds,
 * BuildLoadPlan pairs sources with targets, and Load writes them into the year. The work database
 * is the state these calls share, from OpenFile to CloseFile.
 */
#include "BbDataExchange.h"

#include "BbTreePath.h"
#include "CTqbbData.h"
#include "CTqbbDataStore.h"
#include "ReportTables.h"
#include "core/BoundedFile.h"
#include "core/MessageBox.h"
#include "db/CCsRecord.h"
#include "db/CTqMDBBak.h"
#include "db/SqlHelpers.h"
#include "toolkit/dialogs/CWaitBox.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kWorkPrefix = QStringLiteral("BbDataMDB");
// The name of a level a load makes only to hold the child tables below it.
const QString kMissingLevel = QStringLiteral("?");

void Stop(const QString &text)
{
    ShowMessage(text, MsgButtons::Ok, MsgIcon::Stop);
}

void Inform(const QString &text)
{
    ShowMessage(text, MsgButtons::Ok, MsgIcon::Information);
}

// The levels above a sub-number, nearest first: "3\1\2" gives "3\1", "3"
// and "" (the parent report).
QStringList LevelsAbove(const QString &subNo)
{
    QStringList levels;
    // The search goes on from at - 1, which the test at > 0 keeps from becoming -1: Qt would take
    // that as the last character and begin again from the end.
    for (qsizetype at = subNo.lastIndexOf(u'\\'); at > 0; at = subNo.lastIndexOf(u'\\', at - 1))
        levels << subNo.left(at);
    levels << QString();
    return levels;
}

bool IsLevelAbove(const QString &level, const QString &subNo)
{
    // The separator is part of the prefix, so "1" lies above "1\3" but not above "12\3". The empty
    // level, the report itself, lies above every child table, and no level lies above itself.
    return level != subNo && (level.isEmpty() || subNo.startsWith(level + u'\\'));
}

// A file typed that cannot be opened at all is named whole, with why and
// what to do.
bool Openable(const QString &path)
{
    QFile file;
    // Only a file that cannot be read is refused here; what it contains is judged by CheckFile.
    // The handle closes when the function returns.
    if (BoundedFile::open(file, path, BoundedFile::kAnySize) != BoundedFile::Unreadable)
        return true;
    const BoundedFile::Reason unreadable = BoundedFile::whyUnreadable(path);
    Stop(QStringLiteral("无法打开报表数据文件：\n%1\n%2\n%3也可以按“B”选择要载入的报表数据文件。")
             .arg(QFileInfo(path).absoluteFilePath(), unreadable.why, unreadable.remedy));
    return false;
}

int FindEntry(int number, const QString &subNo, const CBbDirItemArray &entries)
{
    CBbDirItem found;
    return found.FindInArray(number, subNo, entries);
}

} // namespace

const QString BbDataExchange::kUnitItemName = QStringLiteral("上报表单位名称");

BbDataExchange::BbDataExchange(CDatabase *yearDatabase, const CBackupContext &context)
    : m_pYear(yearDatabase), m_context(context)
{
}

CBackupContext BbDataExchange::ArchiveContext() const
{
    CBackupContext context = m_context;
    // Set on a copy, so the context given to the constructor stays as it was.
    context.bAnyAccountSet = true;
    // The report tables belong to the report module, which may not be
    // asked to make them everywhere.
    context.createTables = [tables = m_context.createTables](CDatabase *db) {
        // The caller's own table maker is optional and runs first. It is captured by value, so the
        // returned context does not refer back to this object.
        if (tables)
            tables(db);
        ReportTables::Create(db);
    };
    return context;
}

bool BbDataExchange::CreateWorkDatabase()
{
    if (!m_work.Create(m_pYear, kWorkPrefix)) {
        Stop(QStringLiteral("建立临时数据库失败！"));
        return false;
    }
    // The same maker serves export and import, so the work database has the report tables before
    // CopyRowOut writes rows or LoadBackup unpacks a file into it.
    m_work.MakeTables([make = ArchiveContext().createTables](CDatabase *work) {
        make(work);
        return true;
    });
    return true;
}

// A work database that could not be dropped is left to the next run's
// sweep; a failure of the connection, or a statement that failed, is told
// by its own box, which names the database.
void BbDataExchange::DropWorkDatabase()
{
    // Taken before Drop, so that the messages below do not depend on what Drop leaves in m_work.
    const QString name = m_work.Name();
    if (m_work.Drop() || ShowConnectionFailure(m_work.LastFailure(), m_work.Kind()))
        return;
    const QString reason = m_work.LastError();
    if (reason.isEmpty())
        Stop(QStringLiteral("删除临时数据库%1失败！").arg(name));
    else
        ShowSqlError(nullptr, QString(), QStringLiteral("删除临时数据库%1失败！\n").arg(name) + reason);
}

bool BbDataExchange::ExportRow(int number, const QString &subNo, BbExchangeRow &row) const
{
    CBbDirItem entry;
    CBbDirItem parent;
    // A child table needs its parent report listed as well. `row` is left untouched when either
    // entry is not found.
    if (!entry.ReadEntry(number, subNo, m_pYear) || !parent.ReadEntry(number, QString(), m_pYear))
        return false;
    row = {entry.srptNo, BbTreePath::KeyText(number, subNo), entry.sNa};
    return true;
}

bool BbDataExchange::Export(const QList<BbExchangeRow> &rows, const QString &unitName, const QString &path)
{
    if (rows.isEmpty()) {
        Stop(QStringLiteral("未选择源报表！"));
        return false;
    }
    CWaitBox wait;
    // The first failure clears `ok`, which skips the later steps, but the wait box is still hidden
    // and the work database still dropped.
    bool ok = CreateWorkDatabase();
    CDatabase *work = m_work.Connection();
    for (const BbExchangeRow &row : rows) {
        if (ok && !row.key.isEmpty())
            ok = CopyRowOut(row, work);
    }
    if (ok) {
        CCsRecord store(work);
        CCsRecord unit;
        unit.Set(kSettingsGroup, kUnitItem, kUnitItemName, unitName);
        // Deleted before it is inserted, so the item stands there once. The unit's name also goes
        // into the archive's own context below; OpenFile prefers this item and falls back on the
        // archive's.
        ok = store.Delete(kSettingsGroup, kUnitItem) && store.Insert(unit);
    }
    if (ok) {
        CBackupContext context = ArchiveContext();
        context.strUnit = unitName;
        CTqMDBBak archive(work, context);
        archive.SetProgress(&wait);
        ok = archive.SaveBackup(path);
    }
    wait.Hide();
    if (ok)
        Inform(QStringLiteral("已成功地将报表卸出到文件：\n\t%1！").arg(path));
    DropWorkDatabase();
    return ok;
}

// A table that is not there (any more) is left out; one that could not be
// read fails the export after its box, as a failing write into the work
// database does: the file would go without it.
bool BbDataExchange::CopyRowOut(const BbExchangeRow &row, CDatabase *work)
{
    int number = 0;
    QString subNo;
    CBbDirItem::ParseKey(row.key, number, subNo);
    CBbDirItem entry;
    CBbDirItem parent;
    // Three answers are kept apart here: true for a listed table, false for one that is gone, and
    // empty for a read that failed. The parent is read only when the table itself is listed;
    // otherwise the first answer is carried on.
    const std::optional<bool> listed = entry.ReadEntryRow(number, subNo, m_pYear);
    const std::optional<bool> parentListed = listed == true ? parent.ReadEntryRow(number, QString(), m_pYear) : listed;
    // has_value() turns "gone" into success, which leaves the row out, and "could not be read"
    // into failure, which ends the export.
    if (parentListed != true)
        return parentListed.has_value();
    // A reporting number edited in the row is also passed to the year's directory entry, so an
    // export may change the year and not just read it.
    if (entry.srptNo != row.reportingNo) {
        CBbDirItem changed = entry;
        changed.srptNo = row.reportingNo;
        changed.Modify(entry, m_pYear);
    }
    const ReportRows year(m_pYear);
    CTqbbData image;
    const std::optional<bool> header = year.ReadBbInfoRow(image, number);
    if (header != true)
        return header.has_value();
    // The header read above only told whether the report exists; the image starts empty again
    // before the full read.
    image = CTqbbData();
    if (!year.LoadFromDb(image, number, subNo, !subNo.isEmpty()))
        return false;
    image.srptNo = row.reportingNo;
    if (subNo.isEmpty())
        return CTqbbDataStore(work).SaveToDb(image, number, QString(), false);
    // A child table travels under the title of its parent report.
    image.m_strTitle = parent.sNa;
    return CTqbbDataStore(work).WriteReport(
        number, [&](const ReportRowWriter &rows) { return rows.WriteBbInfo6(image, number, subNo, true); });
}

bool BbDataExchange::OpenFile(const QString &path)
{
    CWaitBox wait;
    // The former file's work database goes first, since m_work holds one at a time. From here on a
    // failure leaves no file open, not even the one before.
    CloseFile();
    if (!CheckFile(path) || !CreateWorkDatabase())
        return false;
    CTqMDBBak archive(m_work.Connection(), ArchiveContext());
    archive.SetProgress(&wait);
    if (!archive.LoadBackup(path, 3)) {
        DropWorkDatabase();
        return false;
    }
    const QString unit = CCsRecord(m_work.Connection()).GetValue(kSettingsGroup, kUnitItem);
    m_strFileUnit = unit.isEmpty() ? archive.m_strUnit : unit;
    wait.Hide();
    Inform(QStringLiteral("已成功打开报表数据文件：\n\t%1，\n请选择要载入的报表！").arg(path));
    return true;
}

// The header is read before anything else: a file of another program or
// year goes no further.
bool BbDataExchange::CheckFile(const QString &path)
{
    if (!Openable(path))
        return false;
    const CBackupContext context = ArchiveContext();
    CTqMDBBak header(m_pYear, context);
    if (!header.LoadBackup(path, 0)) {
        // One that could not be read at all was told already.
        const QFileInfo file(path);
        if (file.isFile() && file.isReadable())
            Stop(QStringLiteral("“%1”不是报表数据文件！").arg(path));
        return false;
    }
    // The mismatches below are tested in the order kind, program, year, and only the first is
    // told: the program and year of a file of another kind would mean nothing.
    if (header.LoadBackup(path, 1))
        return true;
    // A damaged header was told; a mismatch is told here. The kind mark
    // may stand in the first bytes of a file that is still none.
    if (header.m_strKindRead != header.m_strKind)
        Stop(QStringLiteral("“%1”不是报表数据文件！").arg(path));
    else if (header.m_nProgram != context.nProduct)
        Stop(QStringLiteral("“%1”不是本软件的报表数据文件！").arg(path));
    else if (header.m_nYear != context.nYear)
        Stop(QStringLiteral("“%1”是%2年度的报表数据文件，不能载入%3年度！")
                 .arg(path, QString::number(header.m_nYear), QString::number(context.nYear)));
    return false;
}

void BbDataExchange::CloseFile()
{
    m_strFileUnit.clear();
    // Does nothing without a work database, so OpenFile may call this before any file was opened.
    if (!m_work.Name().isEmpty())
        DropWorkDatabase();
}

QList<BbExchangeRow> BbDataExchange::FileRows()
{
    QList<BbExchangeRow> rows;
    if (!IsFileOpen())
        return rows;
    // A file whose directory could not be read (its box has shown) offers
    // no report.
    CBbDirItemArray entries;
    // Ordered by sub-number within a report, so the report itself, whose sub-number is empty,
    // comes before its child tables.
    if (!CBbDirItem::LoadList(QStringLiteral("Order by nNo,sSubNo"), entries, m_work.Connection()))
        return rows;
    for (const CBbDirItem &entry : std::as_const(entries))
        rows.append({entry.srptNo, BbTreePath::KeyText(entry.nNo, entry.sSubNo), entry.sNa});
    return rows;
}

bool BbDataExchange::IsLoadable(const BbExchangeRow &row, QString *why) const
{
    // A directory that could not be read counts as not loadable here, and `why` is then not filled
    // in. BuildLoadPlan calls Loadable instead, as it must tell the two cases apart.
    return Loadable(row, why).value_or(false);
}

std::optional<bool> BbDataExchange::Loadable(const BbExchangeRow &row, QString *why) const
{
    // Gives an optional that holds false, a refusal with a reason, as distinct from an empty one,
    // a failed read.
    const auto refuse = [why](const QString &text) -> std::optional<bool> {
        if (why)
            *why = text;
        return false;
    };
    int source = 0;
    int target = 0;
    QString sourceSub;
    QString targetSub;
    if (!BbTreePath::ParseSoundKey(row.key, source, sourceSub))
        return refuse(QStringLiteral("原表号有误"));
    if (row.reportingNo.trimmed().isEmpty())
        return refuse(QStringLiteral("无上报表号，请输入"));
    if (!BbTreePath::ParseSoundKey(row.reportingNo, target, targetSub))
        return refuse(QStringLiteral("上报表号有误，请改正"));
    // Reports load onto reports and child tables onto child tables: key "5" with reporting number
    // "5\1" is refused, as is "5\1" with "5", while "5\1" may go to "8\2" when the year lists
    // report 8.
    if (sourceSub.isEmpty() && !targetSub.isEmpty())
        return refuse(QStringLiteral("报表的上报表号应为报表号"));
    if (!sourceSub.isEmpty() && targetSub.isEmpty())
        return refuse(QStringLiteral("子表的上报表号应为“报表号\\子表号”"));
    // A report needs no entry in the year, as the load may add it.
    if (targetSub.isEmpty())
        return true;
    CBbDirItem parent;
    // The parent is looked for in the year's directory alone; a report that would come with the
    // same load does not count.
    const std::optional<bool> listed = parent.ReadEntryRow(target, QString(), m_pYear);
    return listed == false ? refuse(QStringLiteral("本年度没有报表%1，请改上报表号").arg(target)) : listed;
}

BbLoadPlan BbDataExchange::BuildLoadPlan(const QList<BbExchangeRow> &rows, const QString &unitName) const
{
    BbLoadPlan plan;
    CBbDirItemArray year;
    if (!CBbDirItem::LoadList(QStringLiteral("Order by nNo,sSubNo"), year, m_pYear)) {
        plan.read = false;
        return plan;
    }
    for (const BbExchangeRow &row : rows) {
        int source = 0;
        int target = 0;
        QString sourceSub;
        QString targetSub;
        const std::optional<bool> loadable = Loadable(row);
        if (!loadable) {
            // Replaced whole, so that no half-built plan is handed back; Load refuses a plan whose
            // `read` is false.
            plan = BbLoadPlan();
            plan.read = false;
            return plan;
        }
        if (!*loadable || !BbTreePath::ParseSoundKey(row.key, source, sourceSub)
            || !BbTreePath::ParseSoundKey(row.reportingNo, target, targetSub))
            continue;
        // A report keeps the name it has in the file. A child table keeps the name the year
        // already gives it, and a new one is named after the unit.
        QString name = row.name;
        if (!targetSub.isEmpty()) {
            const int present = FindEntry(target, targetSub, year);
            name = present >= 0 ? year[present].sNa : unitName;
        }
        // targets and sources run in parallel: entry i of one belongs to entry i of the other, so
        // each addition to one needs an addition to the other.
        plan.targets.Add(CBbDirItem(target, targetSub, name, QString()));
        plan.sources.Add(CBbDirItem(source, sourceSub, row.name, row.reportingNo));
    }
    // Every level above a child table is there, in the year or in the load.
    for (qsizetype i = 0; i < plan.targets.size(); ++i) {
        // Copied, not referenced: the additions below may move the array's storage. The loop also
        // visits the levels it adds, which then find their own levels in place.
        const CBbDirItem target = plan.targets[i];
        if (target.sSubNo.isEmpty())
            continue;
        for (const QString &level : LevelsAbove(target.sSubNo)) {
            const int present = FindEntry(target.nNo, level, year);
            const int loaded = FindEntry(target.nNo, level, plan.targets);
            if (present < 0 && loaded < 0) {
                // With only report 8 in the year, a load onto 8\3\1\2 adds 8\3\1 and 8\3 here.
                plan.targets.Add(CBbDirItem(target.nNo, level, kMissingLevel, QString()));
                // An empty source keeps the two arrays in step, and its empty sub-number tells
                // LoadChildTable to make just the directory row.
                plan.sources.Add(CBbDirItem());
            } else if (present >= 0 && loaded >= 0) {
                // A level that is both in the year and in the load keeps the year's name.
                plan.targets[loaded].sNa = year[present].sNa;
            }
        }
    }
    for (const CBbDirItem &entry : std::as_const(year)) {
        bool above = false;
        for (const CBbDirItem &target : std::as_const(plan.targets))
            above = above || (target.nNo == entry.nNo && IsLevelAbove(entry.sSubNo, target.sSubNo));
        // The preview shows the year's entries that lie above a target, so that the targets hang
        // in their tree; an entry that is itself loaded is left to the targets appended below.
        if (above && FindEntry(entry.nNo, entry.sSubNo, plan.targets) < 0)
            plan.preview.Add(entry);
    }
    plan.preview += plan.targets;
    return plan;
}

bool BbDataExchange::Load(const BbLoadPlan &plan)
{
    // Silent, as the failed read has shown its box while the plan was made.
    if (!plan.read)
        return false;
    if (plan.targets.isEmpty() || !IsFileOpen()) {
        Stop(QStringLiteral("没有可载入的报表！\n标有✕的表不能载入，其“说明”一栏写明了原因：请选中该表，"
                            "按Ctrl+M（或双击）输入上报表号，再按“S.载入”。"));
        return false;
    }
    CWaitBox wait;
    // Shared by all tables of this load: the answer given for all of them, and whether a failure
    // has ended it. Each load begins by asking anew.
    LoadState state;
    bool ok = true;
    // Reports first: a child table takes the grid of its report as loaded.
    for (bool reports : {true, false}) {
        for (qsizetype i = 0; i < plan.targets.size() && !state.stopped; ++i) {
            const CBbDirItem &target = plan.targets[i];
            if (target.sSubNo.isEmpty() != reports)
                continue;
            // The call stands before `&& ok`, so a table that was not written does not keep the
            // later ones from being tried. Only state.stopped ends the loops.
            ok = (reports ? LoadReport(target, plan.sources.value(i), state)
                          : LoadChildTable(target, plan.sources.value(i), state))
                && ok;
        }
    }
    wait.Hide();
    if (state.stopped)
        return false;
    Inform(QStringLiteral("数据载入完毕！"));
    return ok;
}

bool BbDataExchange::StopLoad(LoadState &state)
{
    state.stopped = true;
    // Gives false so that callers can mark the stop and leave in one statement.
    return false;
}

bool BbDataExchange::MayReplace(const QString &question, LoadState &state)
{
    // Only the two answers for all tables are remembered; a plain yes or no holds for the table
    // asked about, and the next one asks again.
    if (state.answer != Answer::Ask)
        return state.answer == Answer::All;
    const int reply = ShowMessage(question, MsgButtons::YesAllNoAll, MsgIcon::Question);
    if (reply == IDYESALL)
        state.answer = Answer::All;
    else if (reply == IDNOALL)
        state.answer = Answer::None;
    return reply == IDYES || reply == IDYESALL;
}

// A table loaded over another takes its place: the windows that read the
// one before write nothing into it.
bool BbDataExchange::WriteUnchanged(const CBbDirItem &target, const ReportStamp &seen, LoadState &state,
                                    const CTqbbDataStore::Job &write)
{
    const ReportWrite written = CTqbbDataStore(m_pYear).WriteIfStill({target.nNo, target.sSubNo, seen}, write,
                                                                     CTqbbDataStore::WriteAs::Loaded);
    // A table changed elsewhere is skipped with a message and the load goes on, while a failed
    // write stops the whole load. Both give false.
    if (written.outcome == ReportWrite::Changed)
        Stop(QStringLiteral("表号“%1”的报表在载入时已被其他工作站改动，没有载入。")
                 .arg(BbTreePath::KeyText(target.nNo, target.sSubNo)));
    else if (written.outcome == ReportWrite::Failed)
        return StopLoad(state);
    return written.outcome == ReportWrite::Written;
}

// A report that replaces one of another grid takes the child data of the
// old one with it: those values would no longer lie in their cells. Which
// grid the stored report has is read again under its lock.
bool BbDataExchange::LoadReport(const CBbDirItem &target, const CBbDirItem &source, LoadState &state)
{
    CTqbbData image;
    const ReportRows work(m_work.Connection());
    const std::optional<bool> inFile = work.ReadBbInfoRow(image, source.nNo);
    // A report the file's directory names without a header row has nothing to load and counts as
    // done.
    if (inFile == false)
        return true;
    image = CTqbbData();
    if (!inFile || !work.LoadFromDb(image, source.nNo, QString(), false))
        return StopLoad(state);
    image.sNa = target.sNa;
    image.m_strTitle = target.sNa;
    // The reporting number has served to choose the target; the year's copy is stored without it.
    image.srptNo.clear();
    const CTqbbDataStore year(m_pYear);
    ReportStamp seen;
    // The stamp is read before anything else about the target, so a change made later, even while
    // the question waits for its answer, is noticed by WriteUnchanged.
    if (!year.ReadStamp(target.nNo, QString(), seen))
        return StopLoad(state);
    CTqbbData present;
    CBbDirItem entry;
    const std::optional<bool> header = ReportRows(m_pYear).ReadBbInfoRow(present, target.nNo);
    const std::optional<bool> listed = header ? entry.ReadEntryRow(target.nNo, QString(), m_pYear) : std::nullopt;
    if (!listed)
        return StopLoad(state);
    // Either a header row or a directory entry makes the report count as present and calls for the
    // question.
    const bool exists = *header || *listed;
    const auto otherGrid = [&image](const CTqbbData &stored) {
        return stored.nRowNum != image.nRowNum || stored.nColNum != image.nColNum;
    };
    // Child data matters only when the grid differs: a stored report of 20 rows by 6 columns
    // replaced by one of 22 by 6 is checked, one of 20 by 6 is not.
    const std::optional<bool> regrid =
        *header && otherGrid(present) ? CBbDirItem::HasChildData(target.nNo, m_pYear) : false;
    if (!regrid)
        return StopLoad(state);
    if (exists) {
        QString question = QStringLiteral("报表“(%1)%2”已存在，要用载入的报表替换它吗？")
                               .arg(QString::number(target.nNo), present.sNa.isEmpty() ? entry.sNa : present.sNa);
        if (*regrid)
            question += QStringLiteral("\n它的子表数据与载入报表的行列不符，将一并删除。");
        // Declining is no failure: the table is passed over and the load may still succeed.
        if (!MayReplace(question, state))
            return true;
    }
    return WriteUnchanged(target, seen, state, [&](const ReportRowWriter &rows) {
        CTqbbData stored;
        const std::optional<bool> found = rows.ReadBbInfoRow(stored, target.nNo);
        // `stored` was read before SaveToDb puts the new grid in place, so it still describes the
        // old one when the choice to delete child values is made. A failed read writes nothing.
        return found && year.SaveToDb(image, target.nNo, QString(), false)
            && (!*found || !otherGrid(stored) || year.DeleteChildValues(target.nNo));
    });
}

bool BbDataExchange::LoadChildTable(const CBbDirItem &target, const CBbDirItem &source, LoadState &state)
{
    const CTqbbDataStore year(m_pYear);
    ReportStamp seen;
    CBbDirItem present;
    const std::optional<bool> found = year.ReadStamp(target.nNo, target.sSubNo, seen)
                                          ? present.ReadEntryRow(target.nNo, target.sSubNo, m_pYear)
                                          : std::nullopt;
    if (!found)
        return StopLoad(state);
    const bool exists = *found;
    CTqbbData image;
    // A level made only to hold others gets a directory row if it has none; one that exists is
    // left as it is, without a question.
    if (source.sSubNo.isEmpty()) {
        image.m_strTitle = target.sNa;
        return exists
            || WriteUnchanged(target, seen, state, [&](const ReportRowWriter &rows) {
                   return rows.WriteBbInfo7(image, target.nNo, target.sSubNo);
               });
    }
    // The child values take the grid of their report as the year holds it.
    const ReportRows rows(m_pYear);
    const std::optional<bool> report = rows.ReadBbInfoRow(image, target.nNo);
    // Without a header row for the report there is no grid to put the values in, and the table is
    // passed over.
    if (report == false)
        return true;
    image = CTqbbData();
    // The order matters: the year's report is laid down first, then the child values from the file
    // are read into that image.
    if (!report || !rows.LoadFromDb(image, target.nNo, QString(), true)
        || !ReportRows(m_work.Connection()).ReadBbInfo6(image, source.nNo, source.sSubNo, true))
        return StopLoad(state);
    image.m_strTitle = target.sNa;
    image.srptNo.clear();
    if (exists
        && !MayReplace(QStringLiteral("子表“(%1)%2”已存在，要用载入的数据替换它吗？")
                           .arg(BbTreePath::KeyText(target.nNo, target.sSubNo), present.sNa),
                       state))
        return true;
    // Only the child table's values are written; the report that lent its grid is not saved again.
    return WriteUnchanged(target, seen, state, [&](const ReportRowWriter &writer) {
        return writer.WriteBbInfo6(image, target.nNo, target.sSubNo, true);
    });
}
