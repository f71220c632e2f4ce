/*
 * Fills one head-word block and compares two blocks field by field; corners are kept as given,
 * neither ordered nor range-checked.
 */
#include "CFormTopWord.h"

void CFormTopWord::Set(int col1, int row1, int col2, int row2, const QString &words)
{
    nCol1 = col1;
    nRow1 = row1;
    nCol2 = col2;
    nRow2 = row2;
    sWords = words;
}

bool CFormTopWord::IsEqual(const CFormTopWord &other) const
{
    return nCol1 == other.nCol1 && nRow1 == other.nRow1 && nCol2 == other.nCol2 && nRow2 == other.nRow2
           && sWords == other.sWords;
}
