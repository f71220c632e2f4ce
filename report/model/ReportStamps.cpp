#include "ReportStamps.h"

#include "db/CTqDbRd.h"
#include "db/SqlHelpers.h"

namespace {

constexpr int kSaves = 9304;
constexpr int kGeneration = 9305;
constexpr int kWhereTo = 9306;
// A report renumbered more often than this between a window's read and
// its save counts as replaced: the records then run in a circle, which
// only a damaged table can make.
constexpr int kMostMoves = 1000;

} // namespace

ReportStamps::ReportStamps(CDatabase *db, const QString &table) : m_db(db), m_table(table)
{
}

bool ReportStamps::Read(int nNo, ReportStamp &stamp) const
{
    CTqDbRd rd(2, 0, 0, m_db);
    if (!rd.Open(QStringLiteral("Select Cs,CAST(CsVal AS INT) From %1 Where Cs In (?,?) And CsN=?").arg(m_table),
                 {kSaves, kGeneration, nNo}))
        return false;
    stamp = ReportStamp();
    for (; !rd.IsEOF(); rd.MoveNext())
        (rd.m_lValues[0] == kSaves ? stamp.saves : stamp.generation) = rd.m_lValues[1];
    return true;
}

bool ReportStamps::Move(int group, int nNo, int *value) const
{
    int counted = 0;
    if (!ExecSqlRowCount(m_db,
                         QStringLiteral("Update %1 Set CsVal=CAST(CAST(CsVal AS INT)+1 AS varchar(20)) "
                                        "Where Cs=? And CsN=?")
                             .arg(m_table),
                         counted, {group, nNo}))
        return false;
    if (counted == 0) {
        if (value)
            *value = 1;
        return ExecSql(m_db, QStringLiteral("Insert Into %1(Cs,CsN,CsNa,CsVal) Values(?,?,'','1')").arg(m_table),
                       {group, nNo});
    }
    if (!value)
        return true;
    ReportStamp stamp;
    if (!Read(nNo, stamp))
        return false;
    *value = group == kSaves ? stamp.saves : stamp.generation;
    return true;
}

bool ReportStamps::Note(int nNo, int generation, const QString &whereTo) const
{
    return ExecSql(m_db, QStringLiteral("Insert Into %1(Cs,CsN,CsNa,CsVal) Values(?,?,?,?)").arg(m_table),
                   {kWhereTo, nNo, QString::number(generation), whereTo});
}

bool ReportStamps::CountWrite(int nNo) const
{
    return Move(kSaves, nNo);
}

bool ReportStamps::NewReport(int nNo) const
{
    return Move(kGeneration, nNo);
}

bool ReportStamps::Renumbered(int from, int to) const
{
    ReportStamp moved;
    int arrived = 0;
    return Read(from, moved) && Move(kGeneration, to, &arrived)
        && Note(from, moved.generation, QStringLiteral("%1 %2").arg(to).arg(arrived)) && Move(kGeneration, from);
}

bool ReportStamps::Deleted(int nNo) const
{
    ReportStamp gone;
    return Read(nNo, gone) && Note(nNo, gone.generation, QString()) && Move(kGeneration, nNo);
}

bool ReportStamps::Fate(int nNo, int generation, ReportFate &fate) const
{
    int number = nNo;
    for (int moves = 0; moves < kMostMoves; ++moves) {
        ReportStamp now;
        if (!Read(number, now))
            return false;
        if (now.generation == generation) {
            fate = {number == nNo ? ReportFate::Here : ReportFate::Renumbered, number};
            return true;
        }
        CTqDbRd rd(0, 0, 1, m_db);
        if (!rd.Open(QStringLiteral("Select CsVal From %1 Where Cs=? And CsN=? And CsNa=?").arg(m_table),
                     {kWhereTo, number, QString::number(generation)}))
            return false;
        const QStringList whereTo = rd.IsEOF() ? QStringList() : rd.m_strValues[0].split(u' ', Qt::SkipEmptyParts);
        if (!rd.IsEOF() && whereTo.isEmpty()) {
            fate = {ReportFate::Deleted, number};
            return true;
        }
        bool read = whereTo.size() == 2;
        const int next = read ? whereTo[0].toInt(&read) : 0;
        const int nextGeneration = read ? whereTo[1].toInt(&read) : 0;
        if (!read)
            break;
        number = next;
        generation = nextGeneration;
    }
    fate = {ReportFate::Replaced, number};
    return true;
}
