/*
 * Keeps counters for reports and their child tables as rows of one table, and works out from them
 * what became of a table read earlier. When a table is loaded over, renumbered or deleted, its old
 * generation is noted with where it went, and then the generation moves on. Alteration compares
 * the stamp of an earlier read with the present one and has Fate or ChildFate follow those notes.
 * Reading, noting and moving are separate calls, so they make one change only inside a transaction
 * around them.
 */
#include "ReportStamps.h"

#include "db/CTqDbRd.h"
#include "db/HandChangeMark.h"
#include "db/SqlHelpers.h"

namespace {

// These are values of the column Cs, which tell the save counts, the generations and the notes
// apart. They are stored in the table, so with another number here the rows already written would
// not be found.
constexpr int kSaves = 9304;
constexpr int kGeneration = 9305;
constexpr int kWhereTo = 9306;
// A table renumbered more often than this between a writer's read and its
// write counts as replaced: the records then run in a circle, which only a
// damaged table can make.
constexpr int kMostMoves = 1000;
// A note holds an empty text for a deletion, this word for a load, or a number and a generation
// for a move. The blank in a move's text keeps it from being taken for this word.
const QString kLoaded = QStringLiteral("load");

// The name of a record of where a generation went: the generation, after
// the sub-number and a blank for a child table.
QString NoteKey(const QString &subNo, int generation)
{
    // Generation 7 of the report gives "7", generation 7 of child table 2 gives "2 7", so the two
    // never share a note.
    return subNo.isEmpty() ? QString::number(generation) : subNo + u' ' + QString::number(generation);
}

} // namespace

ReportStamps::ReportStamps(CDatabase *db, const QString &table) : m_db(db), m_table(table)
{
}

BoundSql ReportStamps::ReadStatement(int nNo, const QString &subNo) const
{
    // One statement gathers the whole stamp: rows with an empty CsNa are the report's, those named
    // subNo the child table's, and the hand mark lies under CsN 0 for no particular report. With
    // an empty subNo both names are the same and no child generation is read.
    return BoundSql(QStringLiteral("Select Cs,CsNa,CsVal From %1 Where (Cs In (?,?) And CsN=? And (CsNa='' Or CsNa=?)) "
                                   "Or (Cs=? And CsN=0)")
                        .arg(m_table),
                    {kSaves, kGeneration, nNo, subNo, HandChangeMark::kGroup});
}

bool ReportStamps::TakeRow(int group, const QString &name, const QString &value, ReportStamp &stamp)
{
    const int number = value.toInt();
    switch (group) {
    case kSaves:
        // Saves are counted for the report as a whole, so a count under a child table's name is
        // passed over.
        stamp.saves = name.isEmpty() ? number : stamp.saves;
        return true;
    case kGeneration:
        (name.isEmpty() ? stamp.generation : stamp.childGeneration) = number;
        return true;
    case HandChangeMark::kGroup:
        stamp.hand = number;
        return true;
    default:
        return false;
    }
}

bool ReportStamps::Read(int nNo, const QString &subNo, ReportStamp &stamp) const
{
    const BoundSql read = ReadStatement(nNo, subNo);
    CTqDbRd rd(1, 0, 2, m_db);
    if (!rd.Open(read.text, read.params))
        return false;
    // Starting afresh leaves a counter without a row at its default instead of a value from an
    // earlier read.
    stamp = ReportStamp();
    for (; !rd.IsEOF(); rd.MoveNext())
        TakeRow(int(rd.m_lValues[0]), rd.m_strValues[0], rd.m_strValues[1], stamp);
    return true;
}

// A number without a stamp gets its first row: the insert finds the row
// the update moved, when there was one.
QList<BoundSql> ReportStamps::MoveStatements(int group, int nNo, const QString &subNo) const
{
    // The update must come first. With '4' stored it makes '5', and the insert then finds the row
    // and adds nothing. With no row the update changes nothing and the insert puts '1'; the other
    // way round a new number would start at 2. The key is bound twice in the insert, for the
    // values and for the condition.
    const QVariantList key{group, nNo, subNo};
    return {BoundSql(QStringLiteral("Update %1 Set CsVal=CAST(CAST(CsVal AS INT)+1 AS varchar(20)) "
                                    "Where Cs=? And CsN=? And CsNa=?")
                         .arg(m_table),
                     key),
            BoundSql(QStringLiteral("Insert Into %1(Cs,CsN,CsNa,CsVal) Select ?,?,?,'1' Where Not Exists "
                                    "(Select 1 From %1 Where Cs=? And CsN=? And CsNa=?)")
                         .arg(m_table),
                     key + key)};
}

bool ReportStamps::Move(int group, int nNo, const QString &subNo, int *value) const
{
    if (!ExecSqlBatch(m_db, MoveStatements(group, nNo, subNo)))
        return false;
    if (!value)
        return true;
    // The statements do not return the new value, so it is read back. A group other than kSaves is
    // taken for a generation, the child table's when subNo is given.
    ReportStamp stamp;
    if (!Read(nNo, subNo, stamp))
        return false;
    *value = group == kSaves ? stamp.saves : subNo.isEmpty() ? stamp.generation : stamp.childGeneration;
    return true;
}

QList<BoundSql> ReportStamps::CountWriteStatements(int nNo) const
{
    // The empty sub-number is where TakeRow looks for the save count, also when the write was to a
    // child table.
    return MoveStatements(kSaves, nNo, QString());
}

bool ReportStamps::Note(int nNo, const QString &key, const QString &whereTo) const
{
    return ExecSql(m_db, QStringLiteral("Insert Into %1(Cs,CsN,CsNa,CsVal) Values(?,?,?,?)").arg(m_table),
                   {kWhereTo, nNo, key, whereTo});
}

bool ReportStamps::CountWrite(int nNo) const
{
    return ExecSqlBatch(m_db, CountWriteStatements(nNo));
}

bool ReportStamps::NewReport(int nNo) const
{
    // No note is left for the generation that ends here, so Fate answers Replaced to someone who
    // still holds it.
    return Move(kGeneration, nNo, QString());
}

bool ReportStamps::Loaded(int nNo, const QString &subNo) const
{
    // The generation has to be read before it moves, or the note would carry the new one. At
    // generation 3 the note "3" says load and the number goes on to 4; a reader holding 3 then
    // finds the note.
    ReportStamp gone;
    return Read(nNo, subNo, gone)
        && Note(nNo, NoteKey(subNo, subNo.isEmpty() ? gone.generation : gone.childGeneration), kLoaded)
        && Move(kGeneration, nNo, subNo);
}

bool ReportStamps::Renumbered(int from, int to) const
{
    // The number arrived at moves first, since the note needs the generation it gets there. From
    // report 5 at generation 3 to report 8 at generation 1: 8 goes to 2, the note "3" of report 5
    // says "8 2", and 5 goes to 4.
    ReportStamp moved;
    int arrived = 0;
    return Read(from, QString(), moved) && Move(kGeneration, to, QString(), &arrived)
        && Note(from, NoteKey(QString(), moved.generation), QStringLiteral("%1 %2").arg(to).arg(arrived))
        && Move(kGeneration, from, QString());
}

bool ReportStamps::Deleted(int nNo) const
{
    // The counters outlive the report: the generation still moves on, so a report made later under
    // this number is not taken for the deleted one. The empty text of the note is what Fate reads
    // as Deleted.
    ReportStamp gone;
    return Read(nNo, QString(), gone) && Note(nNo, NoteKey(QString(), gone.generation), QString())
        && Move(kGeneration, nNo, QString());
}

// Every child table is noted where it goes before any moves on: a child
// table may arrive where another one left.
bool ReportStamps::ChildrenRenumbered(int nNo, const QList<std::pair<QString, QString>> &moves) const
{
    // The generations are gathered up front, because an arrival raises the one of a number that
    // another move may still have to leave.
    QList<int> left;
    for (const auto &[from, to] : moves) {
        ReportStamp moved;
        if (!Read(nNo, from, moved))
            return false;
        left.append(moved.childGeneration);
    }
    for (qsizetype i = 0; i < moves.size(); ++i) {
        const auto &[from, to] = moves[i];
        int arrived = 0;
        if (!Move(kGeneration, nNo, to, &arrived) || !Note(nNo, NoteKey(from, left[i]), to + u' ' + QString::number(arrived)))
            return false;
    }
    for (const auto &[from, to] : moves) {
        if (!Move(kGeneration, nNo, from))
            return false;
    }
    return true;
}

bool ReportStamps::ChildrenDeleted(int nNo, const QStringList &subNos) const
{
    // A failure partway leaves the earlier child tables noted and moved; undoing the transaction
    // is what takes that back.
    for (const QString &subNo : subNos) {
        ReportStamp gone;
        if (!Read(nNo, subNo, gone) || !Note(nNo, NoteKey(subNo, gone.childGeneration), QString())
            || !Move(kGeneration, nNo, subNo))
            return false;
    }
    return true;
}

bool ReportStamps::Fate(int nNo, int generation, ReportFate &fate) const
{
    // False means that a statement failed; a table whose trail is lost is an answer of its own,
    // with true.
    int number = nNo;
    for (int moves = 0; moves < kMostMoves; ++moves) {
        ReportStamp now;
        if (!Read(number, QString(), now))
            return false;
        // A reader of report 5 at generation 3 finds it at 4, follows the note "8 2", and in the
        // next round meets report 8 at generation 2: Renumbered, with number 8. A trail that leads
        // back to nNo counts as Here.
        if (now.generation == generation) {
            fate = {number == nNo ? ReportFate::Here : ReportFate::Renumbered, number, false, {}};
            return true;
        }
        CTqDbRd rd(0, 0, 1, m_db);
        if (!rd.Open(QStringLiteral("Select CsVal From %1 Where Cs=? And CsN=? And CsNa=?").arg(m_table),
                     {kWhereTo, number, NoteKey(QString(), generation)}))
            return false;
        // An empty text or the load mark ends the trail; the number given is the one where that
        // happened, which may differ from nNo.
        if (!rd.IsEOF() && (rd.m_strValues[0].isEmpty() || rd.m_strValues[0] == kLoaded)) {
            fate = {rd.m_strValues[0].isEmpty() ? ReportFate::Deleted : ReportFate::Loaded, number, false, {}};
            return true;
        }
        const QStringList whereTo = rd.IsEOF() ? QStringList() : rd.m_strValues[0].split(u' ', Qt::SkipEmptyParts);
        // read turns false when there is no note, when it does not have two words, or when either
        // is no number; the trail then ends as Replaced.
        bool read = whereTo.size() == 2;
        const int next = read ? whereTo[0].toInt(&read) : 0;
        const int nextGeneration = read ? whereTo[1].toInt(&read) : 0;
        if (!read)
            break;
        number = next;
        generation = nextGeneration;
    }
    fate = {ReportFate::Replaced, number, false, {}};
    return true;
}

bool ReportStamps::ChildFate(int nNo, const QString &subNo, int generation, ReportFate &fate) const
{
    QString sub = subNo;
    // Replaced is set in advance, so a lost trail or too many moves can simply return true below.
    fate = {ReportFate::Replaced, nNo, true, sub};
    for (int moves = 0; moves < kMostMoves; ++moves) {
        ReportStamp now;
        if (!Read(nNo, sub, now))
            return false;
        if (now.childGeneration == generation) {
            fate = {sub == subNo ? ReportFate::Here : ReportFate::Renumbered, nNo, true, sub};
            return true;
        }
        CTqDbRd rd(0, 0, 1, m_db);
        if (!rd.Open(QStringLiteral("Select CsVal From %1 Where Cs=? And CsN=? And CsNa=?").arg(m_table),
                     {kWhereTo, nNo, NoteKey(sub, generation)}))
            return false;
        if (!rd.IsEOF() && (rd.m_strValues[0].isEmpty() || rd.m_strValues[0] == kLoaded)) {
            fate = {rd.m_strValues[0].isEmpty() ? ReportFate::Deleted : ReportFate::Loaded, nNo, true, sub};
            return true;
        }
        const QStringList whereTo = rd.IsEOF() ? QStringList() : rd.m_strValues[0].split(u' ', Qt::SkipEmptyParts);
        // The sub-number stays text, so only the generation has to be a number. The report number
        // does not change, as a child table's notes lie under its own report.
        bool read = whereTo.size() == 2;
        const int nextGeneration = read ? whereTo[1].toInt(&read) : 0;
        if (!read)
            return true;
        sub = whereTo[0];
        generation = nextGeneration;
        // Should the trail end in the next round, the answer names the last place it reached.
        fate.subNo = sub;
    }
    return true;
}

// The generations first: a table that went is gone, whatever else
// changed; one that came back to where it was read is the writer's own.
// A value that went back was changed by hand (a stamp cleaned away, the
// year restored), as is one read under another mark.
bool ReportStamps::Alteration(int nNo, const QString &subNo, const ReportStamp &read, const ReportStamp &now,
                              ReportAlteration &alteration) const
{
    alteration = ReportAlteration();
    if (now == read)
        return true;
    ReportFate fate;
    // Only a generation that has grown has notes to follow; one that has fallen is left to the
    // test for going back further down.
    if (now.generation > read.generation) {
        if (!Fate(nNo, read.generation, fate))
            return false;
        // A report that came back to its number is not gone, so the child table and the counters
        // are still compared.
        if (fate.kind != ReportFate::Here) {
            alteration = {ReportAlteration::Gone, fate};
            return true;
        }
    }
    if (!subNo.isEmpty() && now.childGeneration > read.childGeneration) {
        if (!ChildFate(nNo, subNo, read.childGeneration, fate))
            return false;
        if (fate.kind != ReportFate::Here) {
            alteration = {ReportAlteration::Gone, fate};
            return true;
        }
    }
    // Counters only grow through the methods above, so a smaller value was set from elsewhere: 12
    // saves when read and 9 now gives ByHand, while 13 now, under the same hand mark and
    // generations, gives Saved.
    const bool back = now.generation < read.generation || now.childGeneration < read.childGeneration
        || now.saves < read.saves;
    alteration.kind = back || now.hand != read.hand ? ReportAlteration::ByHand : ReportAlteration::Saved;
    return true;
}
