/*
 * Copies cursor and selection between an image and a separate value, with no range checks either
 * way. Both methods must cover the same fields: one missing from either would be lost between Of
 * and StoreIn.
 */
#include "ReportCursor.h"

ReportCursor ReportCursor::Of(const CTqbbData &image)
{
    ReportCursor cursor;
    cursor.column = image.m_nCurCol;
    cursor.row = image.m_nCurRow;
    cursor.caret = image.m_nCaretChar;
    cursor.firstVisible = image.m_nEditOffset;
    cursor.mode = image.m_nSelMode;
    cursor.charFrom = image.m_nSelFrom;
    cursor.charTo = image.m_nSelTo;
    cursor.anchor = image.m_anchor;
    cursor.extraRegions = image.m_extraRegions;
    return cursor;
}

void ReportCursor::StoreIn(CTqbbData &image) const
{
    image.m_nCurCol = column;
    image.m_nCurRow = row;
    image.m_nCaretChar = caret;
    image.m_nEditOffset = firstVisible;
    image.m_nSelMode = mode;
    image.m_nSelFrom = charFrom;
    image.m_nSelTo = charTo;
    image.m_anchor = anchor;
    image.m_extraRegions = extraRegions;
}
