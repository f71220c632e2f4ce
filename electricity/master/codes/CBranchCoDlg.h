// The list dialog of the branch companies ("分公司"), kept from the
// settings menu. As a picker, Record() holds the chosen row afterwards.
#pragma once

#include "CCodeTableDlg.h"
#include "CDlco.h"

class CBranchCoDlg : public CCodeTableDlg
{
    Q_OBJECT

public:
    explicit CBranchCoDlg(bool picker = false, QWidget *parent = nullptr);

    const CDlco &Record() const;
};
