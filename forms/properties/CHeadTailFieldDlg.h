// "表头表尾属性修改" (IDD 858): adds a head or tail note to the working
// copy of a form or edits one: its prompt and content, its side, row,
// place across the page in per cent, edit length and whether overlay
// printing prints it. A note the document defines (a system note) keeps
// its prompt and content, and its edit length stays within the document's
// default note of that prompt. OK checks the values in turn and refuses a
// second note at the same place or with the same prompt.
// GUI thread only.
#pragma once

#include "toolkit/dialogs/CPosSaveDlg.h"

class CCheckEdit;
class CFormStruct;
class CSpinButton;
class CTqDoc;
class QRadioButton;

class CHeadTailFieldDlg : public CPosSaveDlg
{
    Q_OBJECT

public:
    enum ControlId {
        IdHead = 1037, IdTail = 1038, IdRow = 1039, IdRowSpin = 1040, IdPlace = 1041, IdPlaceSpin = 1042,
        IdOverlay = 1043, IdNoOverlay = 1044, IdLength = 1045, IdLengthSpin = 1046, IdPrompt = 1047,
        IdContent = 1048
    };
    static constexpr int kMaxRow = 15;
    // The edit length of a system note when the document defines no
    // default notes to bound it.
    static constexpr int kMaxEditLength = 50;

    // In new mode `note` is the index the new note takes (the count).
    CHeadTailFieldDlg(CTqDoc *doc, CFormStruct *form, bool newMode, int note, QWidget *parent);

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    void BuildControls();
    bool Refuse(const QString &message, QWidget *focus);
    // The upper bound of a system note's edit length.
    int SystemNoteLength(const QString &prompt) const;

    CTqDoc *m_pDoc;
    CFormStruct *m_pForm;
    bool m_bNewMode;
    int m_nNote;
    CCheckEdit *m_prompt = nullptr;
    CCheckEdit *m_content = nullptr;
    CSpinButton *m_row = nullptr;
    CSpinButton *m_place = nullptr;
    CSpinButton *m_length = nullptr;
    QRadioButton *m_head = nullptr;
    QRadioButton *m_tail = nullptr;
    QRadioButton *m_overlay = nullptr;
    QRadioButton *m_noOverlay = nullptr;
};
