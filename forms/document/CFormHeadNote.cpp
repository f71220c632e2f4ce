/*
 * Fills a note and compares two notes field by field; a field added to the class belongs in both
 * methods, or a change in it goes unnoticed.
 */
#include "CFormHeadNote.h"

void CFormHeadNote::Set(bool isTail, int row, int colPercent, bool isUse, bool isSystem, const QString &note,
                        const QString &words)
{
    bIsTail = isTail;
    nRow = row;
    nColPecent = colPercent;
    bIsUse = isUse;
    bIsSystem = isSystem;
    sNote = note;
    sWords = words;
}

bool CFormHeadNote::IsEqual(const CFormHeadNote &other) const
{
    return bIsTail == other.bIsTail && nRow == other.nRow && nColPecent == other.nColPecent
           && bIsUse == other.bIsUse && bIsSystem == other.bIsSystem && sNote == other.sNote
           && sWords == other.sWords;
}
