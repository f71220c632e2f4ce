/*
 * Reads, checks and writes the rows of SheetTab. Both list reads share one loop that takes the
 * select's columns by place. Add and Modify run the same check first and then hand
 * BbGroupWrite::Checked the write together with a count select on the entry's number. A failed
 * read gives an empty list, which callers cannot tell from an empty table.
 */
#include "CBbGroupEntry.h"

#include "BbGroupWrite.h"
#include "db/CTqDbRd.h"
#include "db/SqlHelpers.h"

namespace {

// The select must give number and format as integers, then name and pattern as texts; a third
// text, announced by `texts`, is the format's name.
QList<CBbGroupEntry> Read(CDatabase *db, const QString &sql, int texts)
{
    QList<CBbGroupEntry> entries;
    CTqDbRd rd(2, 0, texts, db);
    if (!rd.Open(sql))
        return entries;
    for (; !rd.IsEOF(); rd.MoveNext()) {
        CBbGroupEntry entry;
        entry.nNo = rd.m_lValues[0];
        entry.nFormat = rd.m_lValues[1];
        entry.sNa = rd.m_strValues[0];
        entry.sPth = rd.m_strValues[1];
        if (texts > 2)
            entry.sFormatName = rd.m_strValues[2];
        entries.append(entry);
    }
    return entries;
}

QString CountOf(int number)
{
    return QStringLiteral("Select Count(*) From SheetTab Where N1=%1").arg(number);
}

} // namespace

QList<CBbGroupEntry> CBbGroupEntry::ReadAll(CDatabase *db)
{
    return Read(db, QStringLiteral("Select N1,N2,Na,Pth From SheetTab Order By N1"), 2);
}

QList<CBbGroupEntry> CBbGroupEntry::ReadListed(CDatabase *db)
{
    return Read(db,
                QStringLiteral("Select Cast(p1.N1 As INT),Cast(p1.N2 As INT),p1.Na,p1.Pth,p2.Na "
                               "From SheetTab p1,FMT1 p2 Where p1.N2=p2.N1 Order By p1.N1"),
                3);
}

// The first failing test decides the result. A name or pattern of blanks counts as missing, since
// it would be stored trimmed to nothing.
BbGroupResult CBbGroupEntry::Check() const
{
    if (nNo < 0)
        return BbGroupResult::NegativeNumber;
    if (sNa.trimmed().isEmpty())
        return BbGroupResult::NoEntryName;
    if (sPth.trimmed().isEmpty())
        return BbGroupResult::NoPattern;
    return BbGroupResult::Ok;
}

BbGroupResult CBbGroupEntry::Add(CDatabase *db) const
{
    const BbGroupResult check = Check();
    if (check != BbGroupResult::Ok)
        return check;
    const BoundSql insert(QStringLiteral("Insert Into SheetTab(N1,N2,Na,Pth) Values(?,?,?,?)"),
                          {nNo, nFormat, sNa.trimmed(), sPth.trimmed()});
    return BbGroupWrite::Checked(db, {insert}, CountOf(nNo), BbGroupResult::DuplicateEntry);
}

BbGroupResult CBbGroupEntry::Modify(CDatabase *db, int oldNo) const
{
    const BbGroupResult check = Check();
    if (check != BbGroupResult::Ok)
        return check;
    const BoundSql update(QStringLiteral("Update SheetTab Set N1=?,N2=?,Na=?,Pth=? Where N1=?"),
                          {nNo, nFormat, sNa.trimmed(), sPth.trimmed(), oldNo});
    // The count asks for the new number and not for `oldNo`, because a clash can only arise under
    // the number the entry moves to.
    return BbGroupWrite::Checked(db, {update}, CountOf(nNo), BbGroupResult::DuplicateEntry);
}

bool CBbGroupEntry::Delete(CDatabase *db, int number)
{
    return ExecSql(db, QStringLiteral("Delete From SheetTab Where N1=%1").arg(number)) != 0;
}
