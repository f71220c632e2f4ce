/*
 * Gives one parameter row a random value from 1 to just below the largest int, inserting the row
 * when the update finds none.
 */
#include "HandChangeMark.h"

#include "SqlHelpers.h"

#include <QRandomGenerator>

#include <limits>

bool HandChangeMark::Move(CDatabase *db)
{
    const QString mark = QString::number(QRandomGenerator::global()->bounded(1, std::numeric_limits<int>::max()));
    int moved = 0;
    if (!ExecSqlRowCount(db, QStringLiteral("Update SysCsTab Set CsVal=? Where Cs=? And CsN=0"), moved, {mark, kGroup}))
        return false;
    return moved > 0
        || ExecSql(db, QStringLiteral("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(?,0,'',?)"), {kGroup, mark});
}
