// The named rules that enable the report view's commands: each reads the
// document (its grid, read-only flag, edit state, kind of table, storage,
// selection and undo stack) and, for pasting, the clipboard. Menus, tool
// bars and the right-button menu ask the same rules through the command
// router.
//
// GUI thread only (the clipboard).
#pragma once

class CTqbbDoc;

enum class ReportRule {
    // No rule: the command stays enabled.
    Always,
    // Rows and columns.
    Grid,
    // Grid and a child table.
    ChildGrid,
    // Grid and not read-only.
    Editable,
    // Room for rows or columns and not read-only (an empty report too).
    Growable,
    // Grid, characters or ranges selected, no extra regions.
    Copyable,
    Cuttable,
    // Editable and text on the clipboard.
    Pasteable,
    Undoable,
    Redoable,
    // The jobs over a child table: calculation, audit, summary.
    Calculable,
    Auditable,
    Summable,
};

namespace ReportRules {

// The most rows and columns a report grows to by inserting.
constexpr int kMaxRows = 900;
constexpr int kMaxColumns = 60;

bool Allows(ReportRule rule, const CTqbbDoc &doc);
// Plain text (or anything that offers text) on the system clipboard.
bool ClipboardHasText();

} // namespace ReportRules
