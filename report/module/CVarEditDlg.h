// The dialog that enters one variable: its name, its formula (several
// lines), its type ("字符" text, "数值" number or "自动" either) and a note.
// OK takes the variable only with a name of "#" and letters and digits that
// no other variable of the set has, texts that fit the columns of the
// variable table, and a formula that does not lead back to the variable
// itself through the set. It remembers where it was placed.
// GUI thread only.
#pragma once

#include "report/model/CReportVar.h"
#include "toolkit/dialogs/CPosSaveDlg.h"

class CCheckEdit;
class CReportVarSet;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

class CVarEditDlg : public CPosSaveDlg
{
    Q_OBJECT

public:
    enum ControlId {
        IdName = 1045,
        IdFormula = 1046,
        IdNote = 1047,
        IdText = 1059,
        IdNumber = 1060,
        IdAny = 1053,
        IdOk = 1062,
    };

    // `previousName` is the name of the variable being modified, empty for
    // a new one; `variables` the set it belongs to (which it is not yet
    // part of when new), which must outlive the dialog.
    CVarEditDlg(const QString &caption, const QString &previousName, const CReportVarSet &variables,
                QWidget *parent = nullptr);

    // The values shown; a type other than text or number shows as "自动".
    void SetVariable(const CReportVar &variable);
    // After OK: the variable as entered, its type 5, 4 or 100.
    CReportVar Variable() const;

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    bool Refuse(const QString &text, QWidget *focus);

    QString m_strCaption;
    QString m_strPreviousName;
    const CReportVarSet &m_variables;
    CCheckEdit *m_name;
    QPlainTextEdit *m_formula;
    QLineEdit *m_note;
    QRadioButton *m_text;
    QRadioButton *m_number;
    QRadioButton *m_any;
};
