// The list of the system parameters ("系统参数表"): every parameter with
// its value; "&M.修改" (or opening a row) edits the selected one in the
// edit dialog and shows the list again, the row still selected.
#pragma once

#include "toolkit/dialogs/CTqDlg.h"

class CSysParamList;

class CSysParamDlg : public CTqDlg
{
    Q_OBJECT

public:
    explicit CSysParamDlg(QWidget *parent = nullptr);

    // Edits the one selected parameter; nothing without exactly one row.
    void ModifySelected();
    CSysParamList *List() const { return m_list; }

    void OnOK() override { ModifySelected(); }

protected:
    bool OnInitDialog() override;

private:
    CSysParamList *m_list;
};
