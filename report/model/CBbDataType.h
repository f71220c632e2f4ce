// The report module as the shell sees it: module number 3, its report tree
// in the template box, its rights and its year-end items.
#pragma once

#include "shell/frame/CTqDataType.h"

class CBbDataType : public CTqDataType
{
public:
    void RegisterTemplates() override;
    bool CreateModuleWindow(QWidget *parent) override;
    void GetModuleCommands(QStringList &codes, QStringList &names) override;
    void GetTransferItems(QList<int> &codes, QStringList &names, QStringList &tables) override;
};
