// The editor of one report-group entry ("增加格式组报表" or "修改格式组报表"):
// its number, its format (chosen among the group formats), its name and
// its path pattern, with a folder browser for the pattern. A new entry
// starts from the row it was opened on, numbered after the list's last
// row. OK stores the entry (CBbGroupEntry), refusing with a message a
// number below 0 or already taken, an empty name or pattern; without any
// group format the editor does not open. It opens where it last closed
// with OK, at first in the lower right corner of the main window.
// GUI thread only.
#pragma once

#include "CBbGroupEditorBase.h"

#include <QList>

class CBbGroupList;
class CCheckEdit;
class QComboBox;

class CBbGroupEditDlg : public CBbGroupEditorBase
{
    Q_OBJECT

public:
    enum ControlId { IdNumber = 1045, IdName = 1046, IdPattern = 1047, IdFormat = 1087, IdBrowse = 1091 };

    // `row` is the list's row the entry starts from; -1 for none.
    CBbGroupEditDlg(CBbGroupList *list, bool add, int row);

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    void ShowRow();
    void OnBrowse();

    CBbGroupList *m_list;
    bool m_bAdd;
    int m_nRow;
    QList<int> m_formats;
    CCheckEdit *m_number;
    QComboBox *m_format;
    CCheckEdit *m_name;
    CCheckEdit *m_pattern;
};
