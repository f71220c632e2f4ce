// The report document's saving: in place or under a new number or file,
// into the database or the report files, and as a text of parent texts.
#include "CTqbbDoc.h"

#include "CBbDirItem.h"
#include "CTqbbDataStore.h"
#include "ReportFileBatch.h"
#include "ReportImageMerge.h"
#include "core/AtomicFile.h"
#include "core/MessageBox.h"
#include "db/CTqDbRd.h"
#include "db/ScopedTransaction.h"
#include "text/Gbk.h"
#include "toolkit/dialogs/CWaitBox.h"
#include "util/CFilePathTool.h"
#include "util/FileToken.h"
#include "util/TextUtil.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

QString PartOf(const QString &cell, int part)
{
    return GetDelimitedField(cell, part, CTqbbData::kPartSeparator, QChar());
}

QString VisibleText(const QString &text)
{
    QString visible = text;
    int width = Gbk::byteWidth(text);
    CFilePathTool::CutTextToWidth(visible, width);
    return visible;
}

// The most times a save writes nothing because the table changed, takes
// the change in and begins again.
constexpr int kSaveRounds = 8;

bool IsBlank(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' '; });
}

} // namespace

QString CTqbbDoc::WithoutChildText(const QString &cell)
{
    qsizetype at = -1;
    for (int i = 0; i < CTqbbData::kChildPart; ++i) {
        at = cell.indexOf(CTqbbData::kPartSeparator, at + 1);
        if (at < 0)
            return cell;
    }
    return cell.left(at + 1);
}

// The report this window read is saved in place: the save finds under the
// report's lock whether it is still there, and tells what became of it when
// it is not. Another number is saved in place when a report stands there,
// else as a new report. A count that could not be read is no such report,
// and the save ends with the box that said why.
bool CTqbbDoc::DoFileSave()
{
    if (m_bInDatabase) {
        if (nNo >= 0 && nNo == m_nStampedNo)
            return DoSave(QString(), nNo);
        bool stored = false;
        if (!IsStoredInDatabase(stored))
            return false;
        return DoSave(QString(), stored ? nNo : -1);
    }
    if (!m_bIsChild) {
        const QFileInfo file(pathName());
        if (!file.exists() || !file.isWritable())
            return DoSave(QString(), -1);
    }
    return DoSave(m_strParentPath, -1);
}

// The select is closed before the save begins.
bool CTqbbDoc::IsStoredInDatabase(bool &stored) const
{
    CTqDbRd headers(1, 0, 0, Database());
    if (!headers.Open(QStringLiteral("Select Count(*) From bbInfo Where nNo=?"), {nNo}))
        return false;
    stored = !headers.IsEOF() && headers.m_lValues[0] >= 1;
    return true;
}

ReportClaim CTqbbDoc::Claim() const
{
    ReportStamp stamp = m_stamp;
    stamp.saves = m_nSaveStamp;
    return {m_nStampedNo, sSubNo, stamp, m_bListed};
}

// The advice after a save that wrote nothing because the window's table
// went: where it stands now, the table is to be opened there ("另存为"
// would make a second copy of it, and the message says so); where it is
// gone, "另存为" keeps the window's report as a new one.
void CTqbbDoc::TellFate(const ReportFate &fate) const
{
    switch (fate.kind) {
    case ReportFate::Renumbered: {
        if (fate.child) {
            TellNotSaved(QStringLiteral("已被改为子表号%1").arg(fate.subNo),
                         QStringLiteral("表号%1的子表%2").arg(fate.number > 0 ? fate.number : nNo).arg(fate.subNo));
            return;
        }
        // A child table deleted before its report moved is not there.
        CBbDirItem entry;
        const std::optional<bool> there = m_bIsChild ? entry.ReadEntryRow(fate.number, sSubNo, Database()) : true;
        if (there == false)
            TellNotSaved(QStringLiteral("已被删除（报表已改为表号%1）").arg(fate.number));
        else if (there)
            TellNotSaved(QStringLiteral("已被改为表号%1").arg(fate.number),
                         m_bIsChild ? QStringLiteral("表号%1的子表%2").arg(fate.number).arg(sSubNo)
                                    : QStringLiteral("表号%1的报表").arg(fate.number));
        return;
    }
    case ReportFate::Deleted:
        TellNotSaved(QStringLiteral("已被删除"));
        return;
    case ReportFate::Loaded:
        TellNotSaved(QStringLiteral("已被载入的报表数据替换"));
        return;
    default:
        TellNotSaved(fate.child ? QStringLiteral("已被另一张子表替换（子表号%1）").arg(fate.subNo)
                                : QStringLiteral("已被另一张报表替换（表号%1）").arg(fate.number));
    }
}

// Past the store (SQL maintenance, a restore, a change outside the
// program) the report's rows left its number, or another report's took
// their place: a report of the name, signature and grid the window read
// under another number is taken for the window's, moved there.
void CTqbbDoc::TellGoneByHand(bool anotherHere) const
{
    const std::optional<int> found = ReportRows(Database()).FindReport(m_saved, nNo);
    if (!found)
        return;
    const QString table = m_bIsChild ? QStringLiteral("表号%1的子表%2").arg(*found).arg(sSubNo)
                                     : QStringLiteral("表号%1的报表").arg(*found);
    if (*found > 0)
        TellNotSaved(QStringLiteral("已被移到表号%1").arg(*found), table);
    else if (anotherHere)
        TellNotSaved(QStringLiteral("已被SQL语言数据维护或数据恢复改动（表名或口令已不同）"));
    else
        TellNotSaved(QStringLiteral("已被删除"));
}

void CTqbbDoc::TellNotSaved(const QString &what, const QString &movedTo) const
{
    const QString advice = movedTo.isEmpty()
        ? QStringLiteral("可用“文件→另存为”把本窗口的报表存为新报表。")
        : QStringLiteral("请关闭本窗口，打开%1后再修改。“文件→另存为”会把本窗口的报表另存为一张新报表，%1仍在。")
              .arg(movedTo);
    ShowMessage(QStringLiteral("报表“%1”在打开以后%2，本窗口的修改没有存盘。\n\n%3").arg(DatabaseTitle(), what, advice),
                MsgButtons::Ok, MsgIcon::Stop);
}

// 是 saves this window's changes over the other's, 否 keeps the other's
// where both changed the same and saves the rest, 取消 saves nothing; none
// for 取消.
std::optional<CTqbbDoc::BothChanged> CTqbbDoc::AskOverwrite(const QString &heading, const QString &whose,
                                                            const QStringList &overwritten)
{
    const QString question =
        QStringLiteral("%1\n\n本窗口的修改将覆盖%2：\n    %3\n\n"
                       "是：覆盖；否：保留%2，只存入本窗口的其他修改；取消：不存盘。")
            .arg(heading, whose, overwritten.join(QStringLiteral("\n    ")));
    switch (ShowMessage(question, MsgButtons::YesNoCancel, MsgIcon::Question)) {
    case IDYES:
        return BothChanged::MineWins;
    case IDNO:
        return BothChanged::TheirsWin;
    default:
        return std::nullopt;
    }
}

// What this window's changes overwrite all the same where the operator
// chose to keep the other's: nothing is saved, and the message says so.
void CTqbbDoc::TellNotKept(const QStringList &overwritten)
{
    ShowMessage(QStringLiteral("本窗口增删过行、栏，下列改动不能保留：\n    %1\n\n本窗口的修改没有存盘。")
                    .arg(overwritten.join(QStringLiteral("\n    "))),
                MsgButtons::Ok, MsgIcon::Stop);
}

bool CTqbbDoc::DoSave(const QString &path, int number)
{
    if (m_bReadOnly) {
        ShowMessage(QStringLiteral("以只读方式打开的报表，不予存盘！"), MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    if (m_bSavedInOtherWindow && SavesInPlace(path, number) && !TakeOtherWindowSave())
        return false;
    return m_bInDatabase ? SaveToDatabase(number) : SaveIntoFiles(path);
}

bool CTqbbDoc::SavesInPlace(const QString &path, int number) const
{
    return IsSavedInPlace() && (m_bInDatabase ? number == nNo : !path.isEmpty());
}

// The window shows the report as it is saved: the other window's save with
// this one's changes. The saved image becomes the other window's save, so
// that only this window's changes are written over it.
bool CTqbbDoc::TakeOtherWindowSave()
{
    std::optional<BothChanged> wins = BothChanged::MineWins;
    const auto merge = [&] {
        return ReportImageMerge(m_saved, m_current, m_otherWindowSave, ReportImageMerge::OtherTable, m_rowColChanges,
                                *wins);
    };
    if (const QStringList overwritten = merge().Overwritten(); !overwritten.isEmpty()) {
        wins = AskOverwrite(QStringLiteral("该报表在本窗口修改以后已在本机的另一个窗口中保存过，覆盖吗？"),
                            QStringLiteral("另一个窗口保存的"), overwritten);
        if (!wins)
            return false;
    }
    const ReportImageMerge merged = merge();
    if (*wins == BothChanged::TheirsWin && !merged.Overwritten().isEmpty()) {
        TellNotKept(merged.Overwritten());
        return false;
    }
    TakeInOtherSave(merged.Result(),
                    ReportImageMerge(m_saved, m_saved, m_otherWindowSave, ReportImageMerge::OtherTable).Result());
    return true;
}

void CTqbbDoc::TakeInOtherSave(const CTqbbData &merged, const CTqbbData &stored)
{
    const QList<RowColChange> changes = m_rowColChanges;
    LoadImage(merged);
    m_rowColChanges = changes;
    setModified(true);
    m_saved = stored;
    m_saved.Variables() = stored.Variables();
    m_bSavedInOtherWindow = false;
    m_otherWindowSave = CTqbbData();
}

// Asked under the hold of the save (the database's transaction, the
// files' batch), which `release` ends before any message: no other
// workstation waits while the operator reads.
CTqbbDoc::OtherSave CTqbbDoc::TakeInOtherWorkstationsSave(const CTqbbData &stored,
                                                          std::optional<BothChanged> &answer,
                                                          const std::function<void()> &release, ChangedBy by)
{
    const bool byHand = by == ChangedBy::Hand;
    const QString who = byHand ? QStringLiteral("SQL语言数据维护或数据恢复") : QStringLiteral("其他工作站");
    if (stored.nRowNum != m_saved.nRowNum || stored.nColNum != m_saved.nColNum) {
        release();
        ShowMessage(QStringLiteral("该报表在打开以后已被%1增删过行、栏，本窗口的修改不能存盘：请关闭本窗口，"
                                   "重新打开该报表后再修改。")
                        .arg(who),
                    MsgButtons::Ok, MsgIcon::Stop);
        return OtherSave::Refused;
    }
    const ReportImageMerge merged(m_saved, m_current, stored,
                                  m_bIsChild ? ReportImageMerge::SameChildTable : ReportImageMerge::SameTable,
                                  m_rowColChanges, answer.value_or(BothChanged::MineWins));
    if (merged.Overwritten().isEmpty() || answer == BothChanged::MineWins) {
        TakeInOtherSave(merged.Result(), stored);
        return OtherSave::TakenIn;
    }
    release();
    if (answer) {
        TellNotKept(merged.Overwritten());
        return OtherSave::Refused;
    }
    answer = AskOverwrite(byHand ? QStringLiteral("该报表在打开以后已被SQL语言数据维护或数据恢复改动过，覆盖吗？")
                                 : QStringLiteral("该报表在打开以后已被其他工作站保存过，覆盖吗？"),
                          byHand ? QStringLiteral("改动过的") : QStringLiteral("其他工作站保存的"), merged.Overwritten());
    return answer ? OtherSave::Agreed : OtherSave::Refused;
}

bool CTqbbDoc::SaveToDatabase(int number)
{
    m_bOnlyChanged = true;
    if (number < 0) {
        CBbDirItem parent(-1, QString(), m_current.sNa, m_bIsChild ? QString() : m_current.srptNo);
        CBbDirItem child(-1, QString(), m_bIsChild ? m_current.m_strTitle : QString(),
                         m_bIsChild ? m_current.srptNo : QString());
        m_chosenStamp.reset();
        if (!RunSaveDialog(m_bIsChild ? SaveParentAndChild : SaveParent, parent, child)) {
            m_chosenStamp.reset();
            return false;
        }
        const int ownNumber = nNo;
        const QString ownSubNumber = sSubNo;
        const CTqbbData own = m_current;
        // The entries as the dialog shows them: the report's name and
        // reporting number, a child table's title and reporting number.
        m_current.sNa = parent.sNa;
        m_current.m_strTitle = m_bIsChild ? child.sNa : parent.sNa;
        m_current.srptNo = m_bIsChild ? child.srptNo : parent.srptNo;
        nNo = parent.nNo;
        if (m_bIsChild)
            sSubNo = child.sSubNo;
        m_bOnlyChanged = false;
        ReportStamp chosen;
        if (!m_chosenStamp && CTqbbDataStore(Database()).ReadStamp(nNo, sSubNo, chosen))
            m_chosenStamp = chosen;
        if (m_chosenStamp && WriteToDatabase(false, m_bIsChild ? &parent : nullptr))
            return true;
        // A save that did not go in leaves the window on its own report.
        nNo = ownNumber;
        sSubNo = ownSubNumber;
        m_current.sNa = own.sNa;
        m_current.m_strTitle = own.m_strTitle;
        m_current.srptNo = own.srptNo;
        m_bOnlyChanged = true;
        return false;
    } else if (!m_rowColChanges.isEmpty()) {
        CWaitBox wait;
        const bool saved = RestructureAndSave();
        if (saved)
            TakeSavedImage();
        m_bOnlyChanged = true;
        return saved;
    } else {
        nNo = number;
    }
    return WriteToDatabase();
}

// Only what differs from the saved image is written, and only while that
// image is what the database holds for this table: after a save to files
// or under another number it is not, and the whole table goes in. When
// another workstation saved the report since this window read or saved it
// (or it was changed by hand), the save writes nothing and this window's
// changes are laid over what is stored now, read without any lock,
// asking first when they overwrite some of it; then the save begins
// again. A number the save dialog gave takes the report whatever stood
// there when it was chosen (the dialog asked before it replaces one), but
// not what another workstation wrote there since; under its own number the
// window writes only into the table it read.
bool CTqbbDoc::WriteToDatabase(bool restructure, const CBbDirItem *newParent)
{
    CWaitBox wait;
    const std::optional<ReportStamp> chosen = std::exchange(m_chosenStamp, std::nullopt);
    // A number the save dialog gave takes a new report, even the number
    // of the window's own report that went.
    const bool own = !chosen && nNo >= 0 && nNo == m_nStampedNo;
    bool whole = !(m_bOnlyChanged && IsSavedInPlace() && own && !m_bSavedInOtherWindow);
    m_bOnlyChanged = true;
    const CTqbbDataStore store(Database());
    ReportClaim claim = own ? Claim() : ReportClaim{nNo, sSubNo, chosen.value_or(ReportStamp())};
    if (!own && !chosen && !store.ReadStamp(nNo, sSubNo, claim.stamp))
        return false;
    QString restructured;
    int error = 0;
    const auto restructureChildren = [&](const ReportRowWriter &rows) {
        error = RestructureDatabaseChildren(rows, restructured);
        return error == 0;
    };
    // A child table saved as a new report gives the report the entry the
    // save dialog showed.
    const auto parentEntry = [&](const ReportRowWriter &) {
        return store.WriteEntry(nNo, QString(), newParent->sNa, newParent->srptNo);
    };
    for (int round = 1;; ++round) {
        // Rows and columns inserted or deleted move the stored rows, the
        // child tables' values with them; a report written whole takes
        // its child tables along as values read and written anew.
        CTqbbDataStore::Job first;
        if (restructure && whole)
            first = restructureChildren;
        else if (newParent && !own)
            first = parentEntry;
        const int before = m_nSaveStamp;
        const ReportWrite result =
            store.SaveTable(m_current, m_saved, claim,
                            whole ? CTqbbDataStore::Saving::Whole : CTqbbDataStore::Saving::Changes,
                            own ? CTqbbDataStore::WriteAs::SameReport : CTqbbDataStore::WriteAs::NewReport, first,
                            restructure && !whole ? m_rowColChanges : QList<RowColChange>());
        if (result.outcome == ReportWrite::Written) {
            m_nSaveStamp = result.stamp.saves;
            m_nStampedNo = nNo;
            m_stamp = result.stamp;
            m_bListed = true;
            AfterDatabaseSave();
            TakeSavedImage();
            ShareSave(before);
            return true;
        }
        wait.Hide();
        if (result.outcome == ReportWrite::Failed) {
            ReportRestructureError(restructured, error);
            return false;
        }
        if (!own) {
            ShowMessage(QStringLiteral("选定表号%1以后，其他工作站在该表号下存入了报表，本窗口的报表没有存盘。"
                                       "请再存一次，重新选定表号。")
                            .arg(nNo),
                        MsgButtons::Ok, MsgIcon::Stop);
            return false;
        }
        // A table that keeps changing under the save is left to a later one.
        if (round == kSaveRounds) {
            ShowMessage(QStringLiteral("报表“%1”在存盘时不断被其他工作站或SQL语言数据维护改动，本窗口的修改没有存盘。"
                                       "请稍后再存一次。")
                            .arg(DatabaseTitle()),
                        MsgButtons::Ok, MsgIcon::Stop);
            return false;
        }
        if (!TakeInChangedTable(result, claim, whole))
            return false;
    }
}

// The table read again with its stamp, outside any lock. One that is what
// this window read was written past the store's rows as this window knew
// them (or its mark moved for another report): it is written whole, or
// as before. A change by hand that made it another report (another name,
// grid or password) is told, as one that took away its rows.
bool CTqbbDoc::TakeInChangedTable(const ReportWrite &refused, ReportClaim &claim, bool &whole)
{
    if (refused.alteration.kind == ReportAlteration::Gone) {
        TellFate(refused.alteration.fate);
        return false;
    }
    CTqbbData stored;
    ReportStamp stamp;
    bool listed = true;
    if (!ReadWithStamp(stored, stamp, listed)) {
        CTqbbData header;
        if (ReportRows(Database()).ReadBbInfoRow(header, nNo) == false)
            TellGoneByHand(false);
        return false;
    }
    // A child table whose directory row went is gone.
    if (m_bListed && !listed) {
        TellGoneByHand(false);
        return false;
    }
    const bool byHand = refused.alteration.kind == ReportAlteration::ByHand;
    if (byHand && stored.IsStoredEqual(m_saved)) {
        whole = whole || refused.stamp == claim.stamp;
    } else if (byHand
               && (stored.sNa != m_saved.sNa || stored.sWritePsd != m_saved.sWritePsd
                   || stored.sReadPsd != m_saved.sReadPsd)) {
        TellGoneByHand(true);
        return false;
    } else {
        std::optional<BothChanged> answer;
        for (;;) {
            const OtherSave taken = TakeInOtherWorkstationsSave(
                stored, answer, [] {}, byHand ? ChangedBy::Hand : ChangedBy::OtherWorkstation);
            if (taken == OtherSave::Refused)
                return false;
            if (taken == OtherSave::TakenIn)
                break;
        }
    }
    claim.stamp = stamp;
    m_nSaveStamp = stamp.saves;
    m_stamp = stamp;
    return true;
}

void CTqbbDoc::AfterDatabaseSave()
{
    ShowSavedReport();
    SetPathName(QString(), true);
}

// A table saved under a new file name becomes a parent report there; a
// failed save keeps the files and the state it had.
bool CTqbbDoc::SaveIntoFiles(const QString &path)
{
    if (path.isEmpty()) {
        const QString chosen = ChooseSaveFile(QString(), QStringLiteral("Vorlan报表文件(*.KRZ)"), QStringLiteral("KRZ"));
        if (chosen.isEmpty())
            return false;
        if (CFilePathTool::GetExtension(chosen) != QStringLiteral("KRZ")) {
            ShowMessage(QStringLiteral("无效的文件名。"), MsgButtons::Ok, MsgIcon::Warning);
            return false;
        }
        const QString parentPath = m_strParentPath;
        const int editState = m_nEditState;
        const bool child = m_bIsChild;
        m_strParentPath = chosen;
        m_nEditState = EditParentText;
        m_bIsChild = false;
        if (SaveTable())
            return true;
        m_strParentPath = parentPath;
        m_nEditState = editState;
        m_bIsChild = child;
        return false;
    }
    if (!m_rowColChanges.isEmpty()) {
        CWaitBox wait;
        const bool saved = RestructureAndSave();
        if (saved) {
            TakeSavedImage();
            ShareSave(m_nSaveStamp - 1);
        }
        m_bOnlyChanged = true;
        return saved;
    }
    return SaveTable();
}

bool CTqbbDoc::SaveTable()
{
    if (m_bInDatabase)
        return WriteToDatabase();
    CWaitBox wait;
    const bool saved = SaveToFiles(true);
    if (saved) {
        TakeSavedImage();
        ShareSave(m_nSaveStamp - 1);
    }
    m_bOnlyChanged = true;
    return saved;
}

bool CTqbbDoc::SaveToFiles(bool withParent)
{
    ReportFileBatch files(m_strParentPath);
    return !m_bReadOnly && BeginFileSave(files) && SaveFilesWith(files, withParent);
}

// The stamp is read under the batch's marker, so no other save of the
// report's files comes between the check and this save. When another
// workstation saved them since this window read or saved them, this
// window's changes are laid over what it saved.
bool CTqbbDoc::BeginFileSave(ReportFileBatch &files)
{
    const bool inPlace = IsSavedInPlace();
    // The operator's answer holds for the save he answered it for.
    int answered = -1;
    std::optional<BothChanged> answer;
    while (files.Begin()) {
        const int stamp = files.Stamp();
        if (!inPlace || stamp == m_nSaveStamp)
            return true;
        CTqbbData stored;
        const std::optional<bool> found = ReadStoredFiles(stored);
        if (!found) {
            files.GiveUp();
            return false;
        }
        if (*found) {
            if (stamp != answered)
                answer.reset();
            const OtherSave taken = TakeInOtherWorkstationsSave(stored, answer, [&files] { files.GiveUp(); });
            if (taken == OtherSave::Refused)
                return false;
            if (taken == OtherSave::Agreed) {
                answered = stamp;
                continue;
            }
        }
        m_nSaveStamp = stamp;
        return true;
    }
    return false;
}

std::optional<bool> CTqbbDoc::ReadStoredFiles(CTqbbData &stored) const
{
    if (!QFileInfo::exists(m_strParentPath))
        return false;
    if (!stored.OpenFile(m_strParentPath))
        return std::nullopt;
    if (!m_bIsChild || !QFileInfo::exists(m_strChildPath))
        return true;
    CTqbbData values;
    if (!values.OpenFile(m_strChildPath))
        return std::nullopt;
    PutChildValues(stored, values);
    return true;
}

// The table's own files go into the batch after whatever the caller put
// there, so they win over an older version of the same file.
bool CTqbbDoc::SaveFilesWith(ReportFileBatch &files, bool withParent)
{
    if (m_bReadOnly)
        return false;
    if (m_bIsChild && !files.Add(m_strChildPath, ChildValues()))
        return false;
    if ((!m_bIsChild || withParent) && !files.Add(m_strParentPath, ParentImage()))
        return false;
    if (!files.Commit())
        return false;
    m_nSaveStamp = files.Stamp() + 1;
    SetPathName(m_bIsChild ? m_strChildPath : m_strParentPath, true);
    return true;
}

CTqbbData CTqbbDoc::ChildValues() const
{
    CTqbbData values;
    values.nRowNum = m_current.nRowNum;
    values.nColNum = m_current.nColNum;
    QStringList texts;
    texts.reserve(m_current.m_cellTexts.size());
    for (const QString &cell : m_current.m_cellTexts)
        texts.append(PartOf(cell, CTqbbData::kChildPart));
    values.m_cellTexts = std::move(texts);
    return values;
}

// The layout, formats and parent texts as this window has them; the child
// values belong to the data files.
CTqbbData CTqbbDoc::ParentImage() const
{
    CTqbbData parent = m_current;
    parent.Variables() = m_current.Variables();
    parent.m_cellTexts.EditAll([](QStringList &texts) {
        for (QString &cell : texts)
            cell = WithoutChildText(cell);
    });
    return parent;
}

void CTqbbDoc::OnSaveAsText()
{
    const QString path =
        ChooseSaveFile(DefaultTextFileName(), QStringLiteral("文本文档(*.TXT *.XLS)"), QStringLiteral("TXT"));
    if (path.isEmpty())
        return;
    CWaitBox wait;
    if (!WriteText(path)) {
        wait.Hide();
        ShowMessage(QStringLiteral("保存文档失败。"), MsgButtons::Ok, MsgIcon::Warning);
    }
}

// There is no floppy drive to propose: the file goes into the home folder,
// and a "/" of the report's name would name a folder there.
QString CTqbbDoc::DefaultTextFileName() const
{
    QString name = QStringLiteral("××表");
    if (!m_current.sNa.isEmpty()) {
        name = m_current.sNa;
        if (!sSubNo.isEmpty())
            name += QStringLiteral("(%1%2)").arg(QString(sSubNo).replace(QLatin1Char('\\'), QLatin1Char('-')),
                                                 m_current.m_strTitle);
    }
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QDir::home().filePath(name + QStringLiteral(".TXT"));
}

bool CTqbbDoc::WriteText(const QString &path) const
{
    AtomicFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (int row = 0; row < m_current.nRowNum; ++row) {
        QStringList cells;
        for (int column = 0; column < m_current.nColNum; ++column) {
            const QString cell = m_current.CellText(row, column);
            const QString parent = VisibleText(PartOf(cell, 0));
            cells.append(IsBlank(parent) ? PartOf(cell, CTqbbData::kChildPart) : parent);
        }
        if (!WriteFileText(&file, cells.join(QLatin1Char('\t')), QStringLiteral("\n")))
            return false;
    }
    return file.commit();
}
