// "修改栏名、栏头单元块坐标" (IDD 856): adds a column-head block to the
// working copy of a form or edits one: its words and its top-left and
// bottom-right cells, counted in chosen columns across and head rows down.
// OK checks the corners against the head's size, the rectangle's shape,
// the words and the other blocks (no cell may lie in two), in that order.
// GUI thread only.
#pragma once

#include "toolkit/dialogs/CPosSaveDlg.h"

#include <array>

class CCheckEdit;
class CFormStruct;
class CSpinButton;

class CColumnHeadDlg : public CPosSaveDlg
{
    Q_OBJECT

public:
    enum ControlId {
        IdName = 1028, IdCol1 = 1029, IdCol1Spin = 1030, IdRow1 = 1031, IdRow1Spin = 1032, IdCol2 = 1033,
        IdCol2Spin = 1034, IdRow2 = 1035, IdRow2Spin = 1000
    };

    // In new mode `block` is the index the new block takes (the count).
    CColumnHeadDlg(CFormStruct *form, bool newMode, int block, QWidget *parent);

    // The first cell no block covers, row by row; false when the head is
    // fully defined.
    static bool FirstFreeCell(const CFormStruct &form, int &col, int &row);
    static void TellHeadComplete();
    // Chosen columns of the form.
    static int ChosenCount(const CFormStruct &form);

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    enum Corner { Col1 = 0, Row1, Col2, Row2 };

    // Whether a block other than `except` covers the cell.
    bool Covered(int col, int row, int except) const;

    CFormStruct *m_pForm;
    bool m_bNewMode;
    int m_nBlock;
    CCheckEdit *m_name = nullptr;
    std::array<CSpinButton *, 4> m_corners{};
};
