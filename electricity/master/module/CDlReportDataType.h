// The electricity module as this edition registers it: module number 14,
// settings menu 322, the tab "数据汇总" listing the supply-network table
// and the six management reports, and its own rights 1401 to 1407.
#pragma once

#include "CDlDataType.h"

class CDlReportDataType : public CDlDataType
{
public:
    void RegisterTemplates() override;
    void GetModuleCommands(QStringList &codes, QStringList &names) override;
};
