/*
 * Reads and changes the fonts and number formats of the selected cells, and joins their numbers
 * into a sum. Each method takes the cursor from the document and lets ReportSelection::Walk call a
 * lambda for every selected cell. Changes to ranges are gathered in a copy of the image and handed
 * to ApplyEdit once, after the walk. Walk does not check the grid, so the lambdas that write do.
 */
#include "ReportSelectionEdits.h"

#include "CodedText.h"
#include "ReportSelection.h"

#include "report/model/CTqbbDoc.h"
#include "util/NumberText.h"

CTqbbData::Rect ReportSelectionEdits::Base(const CTqbbDoc &doc)
{
    const ReportCursor cursor = doc.Cursor();
    if (cursor.mode == ReportCursor::Ranges)
        return cursor.anchor;
    return {cursor.column, cursor.row, cursor.column, cursor.row};
}

void ReportSelectionEdits::GetCaretFont(const CTqbbDoc &doc, CellFont &state, QString &mixed)
{
    mixed.clear();
    const ReportCursor cursor = doc.Cursor();
    int column = cursor.column;
    int row = cursor.row;
    int index = cursor.caret;
    const int lo = qMin(cursor.charFrom, cursor.charTo);
    const int hi = qMax(cursor.charFrom, cursor.charTo);
    if (cursor.mode == ReportCursor::Characters) {
        // For characters 3 to 7 selected in either direction, Parse gets index 4.
        index = lo + 1;
    } else if (cursor.mode == ReportCursor::Ranges) {
        column = cursor.anchor.left;
        row = cursor.anchor.top;
        index = 0;
    }
    const QString text = doc.GetCellShowText(column, row, true, false);
    state = CodedText::Parse(text, index);
    // With nothing selected there is nothing to compare, and `mixed` stays empty.
    if (cursor.mode == ReportCursor::Cell || (cursor.mode == ReportCursor::Characters && lo == hi))
        return;
    if (cursor.mode == ReportCursor::Characters) {
        CodedText::CollectMixedCodes(text, lo, hi, state, mixed);
        return;
    }
    ReportSelection::Walk(cursor, cursor.anchor, [&](int c, int r) {
        const QString cell = doc.GetCellShowText(c, r, true, false);
        if (!cell.isEmpty())
            CodedText::CollectMixedCodes(cell, 0, CodedText::VisibleLength(cell), state, mixed);
    });
}

bool ReportSelectionEdits::ApplyFontToSelection(CTqbbDoc &doc, const CellFont &state, const QString &mask)
{
    const ReportCursor cursor = doc.Cursor();
    const int part = doc.m_nEditState;
    if (cursor.mode == ReportCursor::Ranges) {
        CTqbbData edited = doc.Image();
        ReportSelection::Walk(cursor, cursor.anchor, [&](int c, int r) {
            if (c < 0 || r < 0 || c >= edited.nColNum || r >= edited.nRowNum)
                return;
            // The text comes from the document, not from the edited copy, so a cell in two regions
            // is worked out twice from the same text.
            const QString text = doc.GetCellPart(c, r, part);
            edited.m_cellTexts.Edit(edited.CellIndex(r, c), [&](QString &cell) {
                CTqbbDoc::PutCellPart(cell, CodedText::ApplyFont(text, 0, CodedText::VisibleLength(text), state, mask),
                                      part);
            });
        });
        doc.ApplyEdit(edited);
        return true;
    }
    const QString text = doc.GetCellPart(cursor.column, cursor.row, part);
    doc.SetCellText(cursor.column, cursor.row,
                    CodedText::ApplyFont(text, cursor.charFrom, cursor.charTo, state, mask));
    // The result tells which path was taken, not whether anything changed.
    return false;
}

void ReportSelectionEdits::GetNumberFormat(const CTqbbDoc &doc, CTqbbData::Pair &pair, bool &uniform)
{
    const CTqbbData &image = doc.Image();
    const ReportCursor cursor = doc.Cursor();
    // The reference is the current cell's pair even when that cell lies outside the ranges.
    pair = image.m_numFormats.value(image.CellIndex(cursor.row, cursor.column));
    uniform = true;
    ReportSelection::Walk(cursor, Base(doc), [&](int c, int r) {
        if (image.m_numFormats.value(image.CellIndex(r, c)) != pair)
            uniform = false;
    });
}

bool ReportSelectionEdits::SetNumberFormat(CTqbbDoc &doc, int least, int most)
{
    CTqbbData edited = doc.Image();
    const CTqbbData::Pair pair{least, most};
    bool changed = false;
    ReportSelection::Walk(doc.Cursor(), Base(doc), [&](int c, int r) {
        if (c < 0 || r < 0 || c >= edited.nColNum || r >= edited.nRowNum)
            return;
        const int index = edited.CellIndex(r, c);
        // A format array shorter than the grid grows to the cell.
        while (edited.m_numFormats.size() <= index)
            edited.m_numFormats.append({2, 2});
        // The test comes after the growth, so (2, 2) set on a cell the array did not reach counts
        // as no change.
        if (edited.m_numFormats.at(index) == pair)
            return;
        edited.m_numFormats[index] = pair;
        changed = true;
    });
    // When no pair differs, ApplyEdit is not called and the grown copy is dropped.
    return changed && doc.ApplyEdit(edited);
}

QString ReportSelectionEdits::SumExpression(const CTqbbDoc &doc)
{
    const ReportCursor cursor = doc.Cursor();
    if (cursor.mode == ReportCursor::Cell)
        return QString();
    QStringList numbers;
    ReportSelection::Walk(cursor, cursor.anchor, [&](int column, int row) {
        const QString text = CodedText::Visible(doc.GetCellPart(column, row, doc.m_nEditState));
        // Blank cells are skipped first, so they cannot leave an empty term between two plus
        // signs. A cell in two regions is added twice.
        if (!QString(text).remove(QLatin1Char(' ')).isEmpty() && IsNumericText(text, -1, -1))
            numbers.append(text);
    });
    return numbers.join(QLatin1Char('+'));
}
