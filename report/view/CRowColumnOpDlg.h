// The rows and columns to insert or to delete (IDD 825, "行、栏操作"):
// the start row (1-based) and start column (letters) and the number of
// rows and of columns. It opens on the current cell with both counts 0;
// the spins beep at their limits, and OK refuses a start outside the
// report or counts beyond what the report can take or give, with a
// message and the focus on the field. A start one past the last row or
// column appends; a deletion may not take every row or every column.
//
// The caller gives the report's size and current cell and takes the
// 0-based results after OK. GUI thread only.
#pragma once

#include "toolkit/dialogs/CTqDlg.h"

class CCheckEdit;
class QLabel;
class QLineEdit;
class ReportSpinButton;

class CRowColumnOpDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum Mode { Delete = 0, Insert = 1 };
    enum ControlId {
        IdStartRow = 1025, IdStartRowSpin = 1026, IdStartColumn = 1027, IdStartColumnSpin = 1028,
        IdRowCount = 1029, IdRowCountSpin = 1030, IdColumnCount = 1031, IdColumnCountSpin = 1032,
        IdRowWhere = 1047, IdColumnWhere = 1048
    };

    CRowColumnOpDlg(int mode, int rows, int columns, int currentRow, int currentColumn, QWidget *parent = nullptr);

    int StartRow() const { return m_nStartRow; }
    int StartColumn() const { return m_nStartColumn; }
    int RowCount() const { return m_nRowCount; }
    int ColumnCount() const { return m_nColumnCount; }

    // One step of a spin (up -1); false with a beep at a limit.
    bool OnSpin(int spinId, int delta);

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    void BuildControls();
    void ReadFields();
    bool Refuse(const QString &message, QWidget *field);

    int m_nMode;
    int m_nRows;
    int m_nColumns;
    int m_nCurrentRow;
    int m_nCurrentColumn;
    int m_nStartRow = 0;
    int m_nStartColumn = 0;
    int m_nRowCount = 0;
    int m_nColumnCount = 0;
    QLineEdit *m_startRow = nullptr;
    CCheckEdit *m_startColumn = nullptr;
    QLineEdit *m_rowCount = nullptr;
    QLineEdit *m_columnCount = nullptr;
};
