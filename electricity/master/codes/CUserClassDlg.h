// The list dialog of the industries ("用电行业表"): kept from the
// settings menu, or opened as a picker, after which Record() holds the
// chosen row. The fee statistics pick an industry from it.
#pragma once

#include "CCodeTableDlg.h"
#include "CUserClass.h"

class CUserClassDlg : public CCodeTableDlg
{
    Q_OBJECT

public:
    explicit CUserClassDlg(bool picker = false, QWidget *parent = nullptr);

    const CUserClass &Record() const;
};
