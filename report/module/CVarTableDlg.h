// The variable table dialog, "变量的增加、修改及删除": one variable set in
// its list (CVarListCtrl) with the buttons add, modify and delete. It works
// on a copy of the caller's set; after OK Variables() holds the edited set,
// which the caller stores when it differs from its own. OK refuses, with a
// message, a set in which a variable refers to itself through others (as a
// paste can bring about). GUI thread only.
#pragma once

#include "report/model/CReportVarSet.h"
#include "toolkit/dialogs/CTqDlg.h"

class CVarListCtrl;
class QPushButton;

class CVarTableDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum ControlId { IdList = 1057, IdAdd = 1059, IdModify = 1003, IdDelete = 1004 };

    explicit CVarTableDlg(const CReportVarSet &variables, QWidget *parent = nullptr);

    // The edited set after OK; the caller's set before.
    const CReportVarSet &Variables() const { return m_result; }
    CVarListCtrl *List() const { return m_list; }

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    // Modify for exactly one selected row, delete for one or more.
    void UpdateButtons();

    CReportVarSet m_result;
    CVarListCtrl *m_list;
    QPushButton *m_add;
    QPushButton *m_modify;
    QPushButton *m_delete;
};
