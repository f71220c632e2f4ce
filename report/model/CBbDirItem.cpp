#include "CBbDirItem.h"

#include "BbEntryAsRead.h"
#include "CTqbbData.h"
#include "CTqbbDataStore.h"
#include "ReportTables.h"
#include "core/MessageBox.h"
#include "db/CTqDbRd.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"
#include "db/SqlLiteral.h"
#include "text/Gbk.h"
#include "util/CopyName.h"
#include "util/NumberText.h"

#include <QStringList>

#include <algorithm>

namespace {

BoundSql KeyOf(int number, const QString &subNo)
{
    return {QStringLiteral("nNo=? And sSubNo=?"), {number, subNo}};
}

// -1 when the count could not be read (the statement box was shown).
std::optional<int> Count(CDatabase *db, const BoundSql &fromWhere)
{
    CTqDbRd rd(1, 0, 0, db);
    if (!rd.Open(QStringLiteral("Select Count(*) From ") + fromWhere.text, fromWhere.params))
        return std::nullopt;
    return rd.IsEOF() ? 0 : rd.m_lValues[0];
}

int Width(const QString &text)
{
    return Gbk::byteWidth(text);
}

// The text cut to its column; a cut is noted for the operator.
QString CutToColumn(const QString &text, int width, const QString &note, QStringList &notes)
{
    const QString cut = Gbk::cutToWidth(text, width);
    if (cut != text)
        notes.append(note.arg(text, QString::number(width), cut));
    return cut;
}

// The sub-number an entry below `sourceSub` gets below `targetSub`.
QString MovedSubNo(const QString &subNo, const QString &sourceSub, const QString &targetSub)
{
    QString rest = subNo.mid(sourceSub.size());
    if (targetSub.isEmpty() && !sourceSub.isEmpty())
        rest = rest.mid(1);
    const bool joint = !targetSub.isEmpty() && sourceSub.isEmpty();
    return targetSub + (joint ? QStringLiteral("\\") : QString()) + rest;
}

// False when they could not be read (the statement box was shown).
bool ChildSubNumbers(int number, CDatabase *db, QStringList &subs)
{
    CTqDbRd rd(0, 0, 1, db);
    if (!rd.Open(QStringLiteral("Select sSubNo From bbInfo7 Where nNo=? And sSubNo<>''"), {number}))
        return false;
    for (; !rd.IsEOF(); rd.MoveNext())
        subs.append(rd.m_strValues[0]);
    return true;
}

// Ends the writer's transaction before the message, so that no other
// workstation waits while the operator reads it.
bool Refuse(ScopedTransaction &transaction, const QString &text)
{
    transaction.Finish(false);
    ShowMessage(text);
    return false;
}

} // namespace

CBbDirItem::CBbDirItem(int number, const QString &subNo, const QString &name, const QString &reportingNo)
    : nNo(number), sSubNo(subNo), sNa(name), srptNo(reportingNo)
{
}

bool CBbDirItem::operator==(const CBbDirItem &other) const
{
    return nNo == other.nNo && sSubNo == other.sSubNo && sNa == other.sNa && srptNo == other.srptNo;
}

void CBbDirItem::Clear()
{
    *this = CBbDirItem();
}

int CBbDirItemArray::Add(const CBbDirItem &item)
{
    append(item);
    return int(size()) - 1;
}

std::optional<qsizetype> CBbDirItem::LoadList(const BoundSql &clause, CBbDirItemArray &array, CDatabase *db)
{
    CTqDbRd rd(1, 0, 3, db);
    if (!rd.Open(QStringLiteral("Select nNo,rtrim(sSubNo),rtrim(sNa),rtrim(srptNo) From bbInfo7 ") + clause.text,
                 clause.params))
        return std::nullopt;
    const qsizetype before = array.size();
    for (; !rd.IsEOF(); rd.MoveNext())
        array.Add(CBbDirItem(rd.m_lValues[0], rd.m_strValues[0], rd.m_strValues[1], rd.m_strValues[2]));
    return array.size() - before;
}

std::optional<qsizetype> CBbDirItem::LoadSubtree(int number, const QString &subNo, CBbDirItemArray &array,
                                                 CDatabase *db)
{
    const BoundSql rows = subNo.isEmpty() ? BoundSql(QStringLiteral("nNo=?"), {number}) : SubTree(number, subNo);
    return LoadList(QStringLiteral("Where ") + rows, array, db);
}

bool CBbDirItem::IsInSubtree(int number, const QString &subNo) const
{
    return nNo == number && (subNo.isEmpty() || sSubNo == subNo || sSubNo.startsWith(subNo + u'\\'));
}

bool CBbDirItem::ReadEntry(int number, const QString &subNo, CDatabase *db)
{
    return ReadEntryRow(number, subNo, db).value_or(false);
}

std::optional<bool> CBbDirItem::ReadEntryRow(int number, const QString &subNo, CDatabase *db)
{
    CTqDbRd rd(0, 0, 2, db);
    const BoundSql key = KeyOf(number, subNo);
    if (!rd.Open(QStringLiteral("Select rtrim(sNa),rtrim(srptNo) From bbInfo7 Where ") + key.text, key.params))
        return std::nullopt;
    if (rd.IsEOF())
        return false;
    *this = CBbDirItem(number, subNo, rd.m_strValues[0], rd.m_strValues[1]);
    return true;
}

int CBbDirItem::FindInArray(int number, const QString &subNo, const CBbDirItemArray &array)
{
    for (int i = 0; i < array.size(); ++i) {
        if (array[i].nNo == number && array[i].sSubNo == subNo) {
            *this = array[i];
            return i;
        }
    }
    return -1;
}

void CBbDirItem::ParseKey(const QString &text, int &number, QString &subNo)
{
    if (text.isEmpty()) {
        number = -1;
        subNo.clear();
        return;
    }
    const qsizetype slash = text.indexOf(u'\\');
    number = StrToInt(text.left(slash));
    subNo = slash < 0 ? QString() : text.mid(slash + 1);
}

BoundSql CBbDirItem::Below(const QString &subNo)
{
    return {SqlLikeParameter(QStringLiteral("sSubNo")), {SqlLikeEscape(subNo) + QStringLiteral("\\%")}};
}

BoundSql CBbDirItem::SubTree(int number, const QString &subNo)
{
    return BoundSql(QStringLiteral("nNo=? And (sSubNo=? Or "), {number, subNo}) + Below(subNo) + QStringLiteral(")");
}

std::optional<bool> CBbDirItem::HasChildData(int number, CDatabase *db)
{
    const std::optional<int> rows = Count(db, QStringLiteral("bbInfo6 Where nNo=%1").arg(number));
    if (!rows)
        return std::nullopt;
    return *rows >= 1;
}

bool CBbDirItem::Modify(const CBbDirItem &old, CDatabase *db, BbEntryAsRead *asRead) const
{
    if (*this == old)
        return true;
    if (!sSubNo.isEmpty())
        return ModifyChild(old, db, asRead);
    if (old.sSubNo.isEmpty())
        return ModifyParent(old, db, asRead);
    return false;
}

// Everything is checked under the report's lock before the first write,
// and the entry moves with its child tables and their values at once: a
// half-moved subtree would leave values that no directory row names.
bool CBbDirItem::ModifyChild(const CBbDirItem &old, CDatabase *db, BbEntryAsRead *asRead) const
{
    if (nNo != old.nNo || old.sSubNo.isEmpty())
        return false;
    if (!CTqbbDataStore::EntryTextsFit(sNa, srptNo, true))
        return false;
    const CTqbbDataStore store(db);
    ScopedTransaction transaction(db);
    if (!store.LockReport(transaction, nNo) || (asRead && !asRead->Holds(db)))
        return transaction.Finish(false);
    const bool moved = sSubNo != old.sSubNo;
    const std::optional<int> present = Count(db, QStringLiteral("bbInfo7 Where ") + KeyOf(nNo, old.sSubNo));
    const std::optional<int> taken =
        moved && present ? Count(db, QStringLiteral("bbInfo7 Where ") + KeyOf(nNo, sSubNo)) : 0;
    if (!present || !taken)
        return transaction.Finish(false);
    if (*present == 0)
        return Refuse(transaction, QStringLiteral("该子表已不存在！"));
    if (*present + *taken != 1)
        return Refuse(transaction, QStringLiteral("该子表已存在！"));
    const int oldWidth = Width(old.sSubNo);
    const BoundSql subTree = SubTree(nNo, old.sSubNo);
    const std::optional<QString> longestText =
        ReadCountString(db, QStringLiteral("max(length(sSubNo)) From bbInfo7 Where ") + subTree.text, subTree.params);
    if (!longestText)
        return transaction.Finish(false);
    int longest = longestText->toInt();
    if (longest < 1)
        longest = oldWidth;
    if (Width(sSubNo) + longest - oldWidth > ReportTables::SubNumberWidth)
        return Refuse(transaction, QStringLiteral("修改成目标表号后表号超长！"));
    return transaction.Finish(moved ? store.MoveChild(nNo, old.sSubNo, sSubNo, sNa, srptNo)
                                    : store.WriteEntry(nNo, sSubNo, sNa, srptNo));
}

// Counted under the locks of the numbers, so that no copy or other
// renumbering takes the new number between the count and the move.
bool CBbDirItem::ModifyParent(const CBbDirItem &old, CDatabase *db, BbEntryAsRead *asRead) const
{
    if (!CTqbbDataStore::EntryTextsFit(sNa, srptNo, false))
        return false;
    const bool moved = nNo != old.nNo;
    const CTqbbDataStore store(db);
    ScopedTransaction transaction(db);
    if ((moved && !store.LockNumbers(transaction)) || !store.LockReport(transaction, std::min(nNo, old.nNo))
        || !store.LockReport(transaction, std::max(nNo, old.nNo)) || (asRead && !asRead->Holds(db)))
        return transaction.Finish(false);
    const std::optional<int> present = Count(db, BoundSql(QStringLiteral("bbInfo Where nNo=?"), {old.nNo}));
    const std::optional<int> taken =
        moved && present ? Count(db, BoundSql(QStringLiteral("bbInfo Where nNo=?"), {nNo})) : 0;
    if (!present || !taken)
        return transaction.Finish(false);
    if (*present == 0)
        return Refuse(transaction, QStringLiteral("该报表已不存在！"));
    if (*taken > 0)
        return Refuse(transaction, QStringLiteral("该报表已存在！"));
    return transaction.Finish((!moved || store.RenumberReport(old.nNo, nNo)) && store.WriteEntry(nNo, QString(), sNa, srptNo));
}

bool CBbDirItem::Delete(int number, const QString &subNo, CDatabase *db, BbEntryAsRead *asRead)
{
    const CTqbbDataStore store(db);
    ScopedTransaction transaction(db);
    if (asRead && !(store.LockReport(transaction, number) && asRead->Holds(db)))
        return transaction.Finish(false);
    return transaction.Finish(subNo.isEmpty() ? store.DeleteReport(number) : store.DeleteChild(number, subNo));
}

// Every read decides what the copy writes or where: one that fails stops
// the copy after its box, with nothing written.
bool CBbDirItem::CopyReport(int sourceNo, int &newNo, CDatabase *target, CDatabase *source, bool *numberTaken)
{
    CTqbbData image;
    const ReportRows from(source);
    CBbDirItem entry;
    QStringList subs;
    if (!from.LoadFromDb(image, sourceNo, QString(), false) || !entry.ReadEntryRow(sourceNo, QString(), source)
        || !ChildSubNumbers(sourceNo, source, subs))
        return false;
    // The image does not carry the parent's reporting number: take it from
    // the source's directory, or the copy would lose it.
    image.srptNo = entry.srptNo;
    newNo = sourceNo;
    CBbDirItem taken;
    const std::optional<bool> found = taken.ReadEntryRow(sourceNo, QString(), target);
    if (!found)
        return false;
    if (*found) {
        // Above every number the directory or the reports hold.
        const std::optional<QString> greatest = ReadCountString(
            target, QStringLiteral("max(nNo) From (Select nNo From bbInfo Union All Select nNo From bbInfo7) numbers"));
        if (!greatest)
            return false;
        newNo = greatest->toInt() + 1;
        image.sNa = CopyName(image.sNa, ReportTables::NameWidth);
    }
    // A copy that stops half-way would leave a report without its child
    // tables under a number the next copy skips. The number is looked at
    // again under its lock: a writer that gives numbers without the lock
    // of the numbers (a save as a new report, a load) may have taken it.
    ScopedTransaction transaction(target);
    const CTqbbDataStore to(target);
    std::optional<QString> present;
    const bool ok = to.WriteReport(newNo, [&](const ReportRowWriter &rows) {
        present =
            ReadCountString(target,
                            QStringLiteral("Count(*) From (Select nNo From bbInfo Where nNo=? Union All "
                                           "Select nNo From bbInfo7 Where nNo=?) numbers"),
                            {newNo, newNo});
        if (!present)
            return false;
        bool copied = present->toInt() == 0
            && to.SaveToDb(image, newNo, QString(), false, CTqbbDataStore::WriteAs::NewReport);
        for (qsizetype i = 0; copied && i < subs.size(); ++i)
            copied = from.ReadBbInfo6(image, sourceNo, subs[i], true) && rows.WriteBbInfo6(image, newNo, subs[i], true);
        return copied;
    });
    if (numberTaken)
        *numberTaken = present && present->toInt() > 0;
    return transaction.Finish(ok);
}

bool CBbDirItem::CopyStructure(int sourceNo, const QString &sourceSub, int targetNo, const QString &targetSub,
                               CDatabase *target, CDatabase *source, BbEntryAsRead *asRead)
{
    CBbDirItemArray entries;
    const BoundSql below = sourceSub.isEmpty() ? BoundSql(QStringLiteral("sSubNo<>''")) : Below(sourceSub);
    if (!LoadList(BoundSql(QStringLiteral("Where nNo=? And "), {sourceNo}) + below, entries, source))
        return false;
    QStringList notes;
    // Each row below the target is read under the report's lock: one that
    // could not be read stops the paste rather than be added again.
    const auto paste = [&](const ReportRowWriter &) {
        if (asRead && !asRead->Holds(target))
            return false;
        for (const CBbDirItem &entry : std::as_const(entries)) {
            const QString subNo = MovedSubNo(entry.sSubNo, sourceSub, targetSub);
            if (subNo.isEmpty())
                continue;
            if (Width(subNo) > ReportTables::SubNumberWidth) {
                notes.append(QStringLiteral("子表“%1”粘贴后的表号“%2”超过%3个字符，未粘贴！")
                                 .arg(entry.sSubNo, subNo, QString::number(ReportTables::SubNumberWidth)));
                continue;
            }
            // Rows of a directory written elsewhere may hold longer texts.
            const CBbDirItem copy(targetNo, subNo,
                                  CutToColumn(entry.sNa, ReportTables::NameWidth,
                                              QStringLiteral("子表名称“%1”超过%2个字符，截为“%3”！"), notes),
                                  CutToColumn(entry.srptNo, ReportTables::ReportNumberWidth,
                                              QStringLiteral("上报表号“%1”超过%2个字符，截为“%3”！"), notes));
            CBbDirItem present;
            const std::optional<bool> found = present.ReadEntryRow(targetNo, subNo, target);
            const CTqbbDataStore store(target);
            const bool ok = found == true    ? copy.Modify(present, target)
                            : found == false ? store.WriteEntry(targetNo, subNo, copy.sNa, copy.srptNo)
                                             : false;
            if (!ok)
                return false;
        }
        return true;
    };
    const bool ok = CTqbbDataStore(target).WriteReport(targetNo, paste);
    if (ok && !notes.isEmpty())
        ShowMessage(notes.join(u'\n'), MsgButtons::Ok, MsgIcon::Information);
    return ok;
}
