// Answers the report save dialog as a user saving the first monthly
// report: the report is named "月报", a child table "一月".
#pragma once

#include "DialogDriver.h"

#include "report/module/CBbSaveDlg.h"

#include <QLineEdit>

inline int NameMonthlyReport(CBbSaveDlg &dialog)
{
    dialog.InitDialog();
    const bool child = dialog.windowTitle().contains(QStringLiteral("子表"));
    FindControlAs<QLineEdit>(&dialog, child ? CBbSaveDlg::IdChildName : CBbSaveDlg::IdName)
        ->setText(child ? QStringLiteral("一月") : QStringLiteral("月报"));
    dialog.OnOK();
    return dialog.result();
}
