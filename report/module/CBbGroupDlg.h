// "报表组": the report-group entries of a year database in their list
// (CBbGroupList), changed at once through the list's add, modify and
// delete. The dialog has no OK: it closes by Cancel, Escape or its close
// box, and what was changed stays. GUI thread only.
#pragma once

#include "toolkit/dialogs/CTqDlg.h"

class CBbGroupList;
class CDatabase;

class CBbGroupDlg : public CTqDlg
{
    Q_OBJECT

public:
    explicit CBbGroupDlg(CDatabase *db, QWidget *parent = nullptr);

    CBbGroupList *List() const { return m_list; }

protected:
    bool OnInitDialog() override;
    bool CheckData() override { return false; }

private:
    CBbGroupList *m_list;
};
