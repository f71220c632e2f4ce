// The columns grid of the form properties sheet (its second page): one
// row per column of the working copy with a check box that chooses the
// column, the column's attributes as CFormColumnTexts names them, and the
// commands that add and edit a column (CColumnAttrDlg), delete a column
// the operator added, and give the document's default columns back.
//
// A column that shows one of the document's fields is chosen or not as the
// document decides (CTqDoc::IsDefaultColumn); the operator may change its
// check box only where the document leaves it open (answer 2).
// GUI thread only.
#pragma once

#include "CPropertiesGrid.h"

class CColumnAttrList : public CPropertiesGrid
{
    Q_OBJECT

public:
    static constexpr int kControlId = 1007;

    CColumnAttrList(CTqDoc *doc, CFormStruct *form, QWidget *parent);

    void Fill() override;
    void OnTakeDefaults() override;
    bool CanDoCommand(int id) override;
    int GetColumnFormat(int column) const override { return column < 3 ? 0 : 2; }
    void GetIcons(QList<IconId> &ids) override { ids << IconId::Column; }
    void OnAdd() override { RunAttrDlg(true); }
    void OnOpen() override { RunAttrDlg(false); }
    void OnModify() override { RunAttrDlg(false); }
    void OnDelete() override;

private:
    void RunAttrDlg(bool newMode);
    // The check boxes of the rows after a change of the model: an allowed
    // change chooses or unchooses the column, a refused one is undone.
    void OnChecksChanged(int first, int last);
    int FieldId(int column) const;
};
