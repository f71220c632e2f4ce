// What the commands over the selected cells and characters read and change
// (the font commands, the numeric format, the calculator): the look at the
// caret and the attributes that differ inside the selection, a font change
// applied to the selected characters or every selected cell, the numeric
// format of the selection, and the selected numbers as a sum.
//
// Ranges are walked as ReportSelection::Walk walks them: the extra regions,
// then the base rectangle. Every change is one edit of the document.
#pragma once

#include "CellFont.h"

#include "report/model/CTqbbData.h"

#include <QString>

class CTqbbDoc;

class ReportSelectionEdits
{
public:
    // The look at the caret (the start of the anchor's first cell for
    // ranges) and, in `mixed`, the code letters of the attributes that some
    // selected character has otherwise.
    static void GetCaretFont(const CTqbbDoc &doc, CellFont &state, QString &mixed);
    // Applies what `mask` names of `state` to every selected cell (ranges,
    // true) or to the selected characters of the current cell (false; with
    // none selected the look at the caret changes for text typed there).
    static bool ApplyFontToSelection(CTqbbDoc &doc, const CellFont &state, const QString &mask);

    // The current cell's pair; `uniform` false when a selected cell has
    // another.
    static void GetNumberFormat(const CTqbbDoc &doc, CTqbbData::Pair &pair, bool &uniform);
    // Gives every selected cell the pair; false when none changed.
    static bool SetNumberFormat(CTqbbDoc &doc, int least, int most);
    // The numbers of the selected cells joined by "+"; empty in cell mode.
    static QString SumExpression(const CTqbbDoc &doc);

private:
    // The base rectangle of the walk: the anchor for ranges, else the
    // current cell.
    static CTqbbData::Rect Base(const CTqbbDoc &doc);
};
