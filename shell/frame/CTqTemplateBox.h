// The template box of the main frame: a docked bar with one tab per
// registered module (tab i is module i of the application's list), each
// tab holding the module's page (its tree or list of documents).
//
// Selecting a tab shows that module's page and puts the module's settings
// menu into the frame's menu bar while no document window is open.
#pragma once

#include "toolkit/bars/CTqBar.h"

class QTabWidget;
class CTqDataType;

class CTqTemplateBox : public CTqBar
{
    Q_OBJECT

public:
    QTabWidget *Tabs() const { return m_tabs; }
    int SelectedModule() const;
    void SelectModule(int index);
    // Command 43122: lets the operator rename the selected module's tab.
    void OnRenameModule();

protected:
    bool OnCreate() override;

private:
    QTabWidget *m_tabs = nullptr;
};
