// The edit dialog of one system parameter ("修改系统参数："): its name
// shown, its value typed within the kind's characters; "&S.确认" runs the
// change (SysParamChange), which decides whether the dialog closes.
#pragma once

#include "toolkit/dialogs/CPosSaveDlg.h"

class CCheckEdit;
class QPlainTextEdit;

class CSysParamEditDlg : public CPosSaveDlg
{
    Q_OBJECT

public:
    CSysParamEditDlg(int kind, int index, const QString &value, const QString &name, QWidget *parent = nullptr);

    CCheckEdit *ValueEdit() const { return m_value; }

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    int m_nKind;
    int m_nIndex;
    QPlainTextEdit *m_name;
    CCheckEdit *m_value;
};
