// What a coded-table record's marked column list says about its columns:
// how many are integers, reals and texts, and where the code column and the
// name column stand among the texts and the level column among all columns
// (-1 when there is none). Plain value type.
#pragma once

struct CFieldLayout
{
    int nLongs = 0;
    int nDoubles = 0;
    int nTexts = 0;
    int nCode = -1;
    int nName = -1;
    int nLevel = -1;
};
