// The dialog that adds an operator or changes one's code and name. OK
// checks the code (a number not below 101, not another operator's) and
// the name, then has COperatorRec write them: a new operator with an empty
// password, or the changed code and name (a new code carried into the
// operator's rights and the modules' tables). The administrator's code
// cannot be changed.
//
// A name is cut to the width of OPR.NA (8 bytes) before it is checked and
// written.
// GUI thread only.
#pragma once

#include "toolkit/dialogs/CPosSaveDlg.h"

class CCheckEdit;
class CDatabase;

class COperatorEditDlg : public CPosSaveDlg
{
    Q_OBJECT

public:
    enum ControlId { IdCode = 1042, IdName = 1043 };
    static constexpr int kNameBytes = 8;

    COperatorEditDlg(CDatabase *db, const QString &code, const QString &name, bool add, QWidget *parent = nullptr);

    // The proposed code, which becomes the code the dialog was opened with.
    void SetCode(const QString &code);
    void SetName(const QString &name);
    // After OK: the code and the name as written.
    QString Code() const { return m_strCode; }
    QString Name() const { return m_strName; }

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    bool Refuse(const QString &text, QWidget *focus);
    void Save();

    CDatabase *m_pDb;
    bool m_bAdd;
    QString m_strFormerCode;
    QString m_strFormerName;
    QString m_strCode;
    QString m_strName;
    CCheckEdit *m_code;
    CCheckEdit *m_name;
};
