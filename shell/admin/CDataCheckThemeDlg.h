// "数据检测主题": one theme of the data-relation checks, new
// ("新增数据关系检测主题", numbered after the highest theme) or modified
// ("修改数据关系检测主题"): its number, name and formula. OK refuses a
// number that another theme has and otherwise writes the theme (in place
// of the one it was opened on) in one transaction. A theme that is gone
// when the dialog opens is refused and the dialog does not open.
// GUI thread only.
#pragma once

#include "toolkit/dialogs/CPosSaveDlg.h"

class CCheckEdit;
class CDatabase;

class CDataCheckThemeDlg : public CPosSaveDlg
{
    Q_OBJECT

public:
    enum ControlId { IdNumber = 1071, IdName = 1072, IdFormula = 1073 };

    // `number` is the theme to modify; not read for a new one.
    CDataCheckThemeDlg(CDatabase *db, bool isNew, int number, QWidget *parent = nullptr);

    // The theme's number as the dialog shows it.
    int Number() const;

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    CDatabase *m_pDatabase;
    bool m_bNew;
    int m_nNumber;
    CCheckEdit *m_number;
    CCheckEdit *m_name;
    CCheckEdit *m_formula;
};
