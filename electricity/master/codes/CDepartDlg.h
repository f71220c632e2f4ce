// The list dialog of the business offices ("营业机构表") with their
// addresses: kept from the settings menu, or opened as a picker, after
// which Record() holds the chosen row. The management reports pick an
// office from it.
#pragma once

#include "CCodeTableDlg.h"
#include "CDepart.h"

class CDepartDlg : public CCodeTableDlg
{
    Q_OBJECT

public:
    explicit CDepartDlg(bool picker = false, QWidget *parent = nullptr);

    const CDepart &Record() const;
};
