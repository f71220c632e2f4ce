// The editor of one item of the group formats ("增加" or "修改"): a
// format, a key of the selected format or a value of the selected key,
// each a number and a name. A new item starts from the row it was opened
// on, numbered after the list's last row. OK stores it (CBbGroupFmtTable),
// refusing with a message a number below 0 or already taken at its level
// and an empty name; renumbering a format or a key takes its keys, values
// and group entries along. It opens where it last closed with OK, at first
// in the lower right corner of the main window. GUI thread only.
#pragma once

#include "CBbGroupEditorBase.h"

class CBbGroupFmtList;
class CCheckEdit;

class CBbGroupFmtEditDlg : public CBbGroupEditorBase
{
    Q_OBJECT

public:
    enum ControlId { IdNumber = 1045, IdName = 1046 };

    // `row` is the list's row the item starts from; -1 for none.
    CBbGroupFmtEditDlg(CBbGroupFmtList *list, bool add, int row);

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    CBbGroupFmtList *m_list;
    bool m_bAdd;
    int m_nRow;
    CCheckEdit *m_number;
    CCheckEdit *m_name;
};
