// The properties of one print field of a special print item (IDD 821):
// number, name, position, font height and weight, face, italic, underline
// and print width. In add mode it proposes the next free user number (at
// least 1000); a module's own field (number below 1000) keeps its number
// and name. OK saves the field into the item's group and leaves it in
// Field(). GUI thread only.
#pragma once

#include "CPrintField.h"
#include "toolkit/dialogs/CPosSaveDlg.h"

#include <array>

class CCheckEdit;
class CDatabase;
class QCheckBox;
class QComboBox;

class CPrintFieldDlg : public CPosSaveDlg
{
    Q_OBJECT

public:
    enum ControlId {
        IdNumber = 1005, IdName = 1006, IdHeight = 1007, IdWeight = 1008, IdX = 1009, IdY = 1010, IdFace = 1011,
        IdItalic = 1012, IdUnderline = 1013, IdPrintWidth = 1014
    };

    CPrintFieldDlg(CDatabase *database, int group, int number, bool add, QWidget *parent = nullptr);

    // As CTqDlg::DoModal, but a field to modify that no longer exists
    // ("该字域不存在！") ends the run as cancelled before it shows.
    int DoModal();

    const CPrintField &Field() const { return m_field; }

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    void BuildControls();
    void ShowField();
    bool Refuse(const QString &message);

    CCheckEdit *m_editNumber = nullptr;
    CCheckEdit *m_editX = nullptr;
    CCheckEdit *m_editY = nullptr;
    CCheckEdit *m_editHeight = nullptr;
    CCheckEdit *m_editWeight = nullptr;
    CCheckEdit *m_editName = nullptr;
    CCheckEdit *m_editPrintWidth = nullptr;
    QComboBox *m_comboFace = nullptr;
    QCheckBox *m_checkItalic = nullptr;
    QCheckBox *m_checkUnderline = nullptr;
    int m_nGroup;
    int m_nNumber;
    bool m_bAdd;
    bool m_bMissing = false;
    CDatabase *m_pDatabase;
    CPrintField m_field;
};
