// "栏属性修改" (IDD 854): adds a column to the working copy of a form or
// edits one: its place, kind, name, formula, value type, alignment, scale,
// total, display and edit width and decimals. OK checks every value in
// turn (the first failing one is told, with the focus on its field),
// writes the column's descriptor and moves the column to the place typed.
//
// The caller sets the document, the grid, the working copy and the mode
// before DoModal; FinalNumber() gives the column's place after OK.
// GUI thread only.
#pragma once

#include "forms/document/CFormColumn.h"

#include "toolkit/dialogs/CPosSaveDlg.h"

class CCheckEdit;
class CColumnAttrList;
class CFormStruct;
class CSpinButton;
class CTqDoc;
class QComboBox;
class QRadioButton;

class CColumnAttrDlg : public CPosSaveDlg
{
    Q_OBJECT

public:
    enum ControlId {
        IdNumber = 1010, IdNumberSpin = 1011, IdNumeric = 1012, IdText = 1013, IdName = 1014, IdLeft = 1015,
        IdMiddle = 1016, IdRight = 1017, IdFormula = 1018, IdKind = 1019, IdDisplay = 1020, IdDisplaySpin = 1021,
        IdEdit = 1022, IdEditSpin = 1023, IdLeast = 1024, IdLeastSpin = 1025, IdMost = 1026, IdMostSpin = 1027,
        IdScale = 1028, IdTotal = 1030
    };
    // The stored descriptor's width, in GBK bytes.
    static constexpr int kMaxDescriptor = CFormColumn::kDescriptorWidth;

    CColumnAttrDlg(int column, QWidget *parent);

    CTqDoc *m_pDoc = nullptr;
    CColumnAttrList *m_pGrid = nullptr;
    CFormStruct *m_pForm = nullptr;
    bool m_bNewMode = false;

    // The 1-based place of the column after OK.
    int FinalNumber() const { return m_nFinal; }

    // The click handlers of the value-type buttons.
    void OnNumeric();
    void OnText();
    // Leaving the decimals edits: each bounds the other.
    void OnLeaveLeast();
    void OnLeaveMost();

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    void BuildControls();
    void InitSpins();
    void InitFromColumn();
    void EnableNumberControls();
    // The first failing check is told with the focus on its field.
    bool CheckValues();
    // The column the controls describe.
    CFormColumn Compose() const;
    void Place(const CFormColumn &column);

    int m_nColumn;
    int m_nFinal = 0;
    CCheckEdit *m_name = nullptr;
    CCheckEdit *m_formula = nullptr;
    QComboBox *m_kind = nullptr;
    QComboBox *m_scale = nullptr;
    QComboBox *m_total = nullptr;
    QRadioButton *m_numeric = nullptr;
    QRadioButton *m_text = nullptr;
    QRadioButton *m_left = nullptr;
    QRadioButton *m_middle = nullptr;
    QRadioButton *m_right = nullptr;
    CSpinButton *m_number = nullptr;
    CSpinButton *m_display = nullptr;
    CSpinButton *m_edit = nullptr;
    CSpinButton *m_least = nullptr;
    CSpinButton *m_most = nullptr;
};
