// A report or a child table as a report tree listed it: its directory row
// and the rows of every child table below it. A command of the tree on it
// (a deletion, a change of its number or name, a structure pasted over it,
// child tables made below it) writes only while they are still so: the
// writer reads them again in its transaction, after its locks, and stops
// when they changed, so that the operator never deletes or renames an entry
// that another workstation, SQL maintenance, a load or a restore changed
// since the tree showed it. GUI thread only.
#pragma once

#include "CBbDirItem.h"

class BbEntryAsRead
{
public:
    // The entry (number, sub-number; an empty one for a parent report) and
    // those below it in `directory`, the directory as the tree read it.
    BbEntryAsRead(int number, const QString &subNo, const CBbDirItemArray &directory);

    // Reads them again: true while they are as listed; false when they
    // changed (Changed() then) or could not be read (the statement box was
    // shown).
    bool Holds(CDatabase *db);
    bool Changed() const { return m_changed; }

private:
    int m_number;
    QString m_subNo;
    CBbDirItemArray m_rows;
    bool m_changed = false;
};
