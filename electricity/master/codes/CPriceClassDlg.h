// The list dialog of the tariff categories ("电价类别表"), of two
// digits: kept from the settings menu, or opened as a picker, after which
// Record() holds the chosen row. The fee statistics pick a tariff
// category from it.
#pragma once

#include "CCodeTableDlg.h"
#include "CElPriceCl.h"

class CPriceClassDlg : public CCodeTableDlg
{
    Q_OBJECT

public:
    explicit CPriceClassDlg(bool picker = false, QWidget *parent = nullptr);

    const CElPriceCl &Record() const;
};
