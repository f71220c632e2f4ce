// The template box of the main frame: a docked bar with one tab per
// registered module (tab i is module i of the application's list), each
// tab holding the module's page (its tree or list of documents).
//
// Selecting a tab shows that module's page and, while no document window
// is open, puts the module's settings menu into the frame's menu bar and
// gives the page the focus.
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
    // Shows the module's page; while no document window is open the page
    // takes the focus.
    void SelectModule(int index);
    // Gives the shown page the focus, so that the keyboard works the
    // template box; when none of its entries is selected, its current one
    // (else its first) is, for Enter and File > Open to open.
    void FocusModuleWindow();
    // Command 43122: lets the operator rename the selected module's tab.
    void OnRenameModule();

protected:
    bool OnCreate() override;

private:
    QTabWidget *m_tabs = nullptr;
};
