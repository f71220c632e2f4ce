// "数据关系检测...": the data-relation checks of the open year database. The
// themes are listed (CDataCheckList); "&S.检测" evaluates the selected ones,
// or all when none is selected, for the chosen month of the account set's
// year and marks each with its state; the dialog stays open for the next
// check and closes by "&X.取消". "&V.变量表" edits the system's variables
// that the formulas refer to. The evaluator and the variables come from
// the report engine through DataCheckHost. GUI thread only.
#pragma once

#include "toolkit/dialogs/CTqDlg.h"

class CDataCheckList;
class CDatabase;
class QComboBox;
class QPushButton;

class CDataCheckDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum ControlId { IdMonth = 1072, IdVariables = 1069 };
    // A result whose absolute value reaches this means the relation holds.
    static constexpr double kHolds = 0.1;

    explicit CDataCheckDlg(CDatabase *db, QWidget *parent = nullptr);

    CDataCheckList *List() const { return m_list; }
    QComboBox *Month() const { return m_month; }
protected:
    bool OnInitDialog() override;
    // The check; the dialog never closes by it.
    bool CheckData() override;

private:
    void EnableControls(bool enable);
    void OnVariables();

    CDatabase *m_pDatabase;
    CDataCheckList *m_list;
    QComboBox *m_month;
    QPushButton *m_variables;
};
