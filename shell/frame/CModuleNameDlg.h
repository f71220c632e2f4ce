// The dialog in which the operator renames a module's tab of the template
// box: one text, the module label (any text, also an empty one).
#pragma once

#include "toolkit/dialogs/CTqDlg.h"

class QLineEdit;

class CModuleNameDlg : public CTqDlg
{
    Q_OBJECT

public:
    explicit CModuleNameDlg(const QString &label, QWidget *parent = nullptr);

    QString Label() const;

private:
    QLineEdit *m_edit;
};
