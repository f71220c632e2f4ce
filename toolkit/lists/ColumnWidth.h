// Columns of a list that hold texts of any length (verdicts, notes, error
// messages) grow to show their longest text whole, and the list asks for
// room to show all its columns, so that the dialog holding it grows with
// it (up to the screen's width). A column never shrinks below the width
// it was given. GUI thread only.
#pragma once

class QTreeView;
class QWidget;

class ColumnWidth
{
public:
    // Widens the column to its widest item, when that is wider; the room
    // is asked by `holder` (the control around the view), or by the view.
    static void WidenToContents(QTreeView *view, int column, QWidget *holder = nullptr);
};
