/*
 * Decides from the document's present state whether a command may run. Allows reads that state
 * afresh on each call and keeps nothing, so an answer holds until the document or the clipboard
 * next changes. Small helpers carry the conditions that several rules share.
 */
#include "ReportCommandRules.h"

#include "report/model/CTqbbDoc.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUndoStack>

namespace {

bool HasSelection(const CTqbbDoc &doc)
{
    const ReportCursor cursor = doc.Cursor();
    return cursor.mode != ReportCursor::Cell && cursor.extraRegions.isEmpty();
}

// A child table in file mode, or one stored with its number and sub-number.
bool IsStoredChild(const CTqbbDoc &doc)
{
    return doc.m_bIsChild && (!doc.m_bInDatabase || (doc.nNo > 0 && !doc.sSubNo.isEmpty()));
}

} // namespace

namespace ReportRules {

bool ClipboardHasText()
{
    // Without an application object there is no clipboard to ask, and null counts as no text.
    const QMimeData *data = qGuiApp ? QGuiApplication::clipboard()->mimeData() : nullptr;
    return data && data->hasText();
}

bool Allows(ReportRule rule, const CTqbbDoc &doc)
{
    const bool grid = doc.HasGrid();
    const bool editable = grid && !doc.m_bReadOnly;
    const int state = doc.m_nEditState;
    switch (rule) {
    case ReportRule::Always: return true;
    case ReportRule::Grid: return grid;
    case ReportRule::ChildGrid: return grid && doc.m_bIsChild;
    case ReportRule::Editable: return editable;
    case ReportRule::Growable:
        // Both limits must leave room: a report of 900 rows and 10 columns is refused even a new
        // column.
        return doc.Image().nRowNum < kMaxRows && doc.Image().nColNum < kMaxColumns && !doc.m_bReadOnly;
    case ReportRule::Copyable: return grid && HasSelection(doc);
    case ReportRule::Cuttable: return editable && HasSelection(doc);
    case ReportRule::Pasteable: return editable && ClipboardHasText();
    case ReportRule::Undoable: return grid && doc.undoStack()->canUndo() && !doc.m_bReadOnly;
    case ReportRule::Redoable: return doc.undoStack()->canRedo() && !doc.m_bReadOnly;
    // Calculation is barred while audit formulas are edited, and the audit below while fetch
    // formulas are.
    case ReportRule::Calculable: return editable && state != CTqbbDoc::EditAuditFormula && IsStoredChild(doc);
    case ReportRule::Auditable: return editable && state != CTqbbDoc::EditFetchFormula && IsStoredChild(doc);
    case ReportRule::Summable:
        // Unlike IsStoredChild, this does not accept a table in file mode.
        return editable && doc.m_bIsChild && doc.m_bInDatabase && doc.nNo > 0 && !doc.sSubNo.isEmpty();
    }
    return false;
}

} // namespace ReportRules
