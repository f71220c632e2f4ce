// The base of the modules that offer forms and lists: the module's page in
// the template box is its list of templates, its window state is that
// list's view, and its settings menu is the first popup of its menu.
#pragma once

#include "shell/CTqDataType.h"

class CTqListCtrl;

class CFormDataType : public CTqDataType
{
public:
    // The form modules read no stored tab label.
    void RegisterTemplates() override {}
    bool CreateModuleWindow(QWidget *parent) override;
    void LoadWindowState() override;
    void SaveWindowState() override;
    QMenu *GetSettingsMenu() override;

protected:
    CTqListCtrl *TemplateList() const;
};
