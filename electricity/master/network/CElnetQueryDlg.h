// The query of the supply-network table ("查询供电网络"): the network
// period to list and, optionally, a substation or line whose subtree is
// listed (empty lists the whole network). ">>" picks the node in the
// supply-network dialog. Return in either field runs OK (确定 is the
// default button). OK refuses a code that is neither a substation's
// nor a line's length or names no node of the period; the dialog then
// stays open with the focus on the field at fault. Without any network
// period the dialog tells so and closes as cancelled; so it closes, after
// the notice of the failure alone, when the periods cannot be read. GUI
// thread only.
#pragma once

#include "toolkit/dialogs/CTqDlg.h"

class CCheckEdit;
class CDatabase;
class QComboBox;

class CElnetQueryDlg : public CTqDlg
{
    Q_OBJECT

public:
    CElnetQueryDlg(CDatabase *database, const QString &nodeCode, QWidget *parent = nullptr);

    QString NodeCode() const { return m_strNodeCode; }
    // The start month of the chosen period.
    QString Period() const { return m_strPeriod; }

    // Picks the node in the supply-network dialog on the shown period.
    void OnPickNode();
    void OnOK() override;

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    bool Refuse(const QString &text, QWidget *field);

    CDatabase *m_pDatabase;
    QString m_strNodeCode;
    QString m_strPeriod;
    bool m_bNoPeriod = false;
    QComboBox *m_periods;
    CCheckEdit *m_code;
};
