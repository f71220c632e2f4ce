/*
 * Builds the default text state and compares two states by what shows in cell text; weights other
 * than kBold all count as not bold.
 */
#include "CellFont.h"

#include "util/DefaultLogFont.h"

CellFont CellFont::Default()
{
    CellFont state;
    DefaultLogFont(&state.font);
    return state;
}

bool CellFont::LooksLike(const CellFont &other) const
{
    return font.lfFaceName == other.font.lfFaceName && font.lfHeight == other.font.lfHeight && colour == other.colour
        && font.lfItalic == other.font.lfItalic && font.lfUnderline == other.font.lfUnderline
        && font.lfStrikeOut == other.font.lfStrikeOut && IsBold() == other.IsBold();
}
