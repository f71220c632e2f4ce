// The child frame of every form window: the view with the frame's own tool
// bar above it and its own status bar below (message line, operator pane,
// Caps Lock and Num Lock), toggled from the completed form menu while the
// frame is active. Its template gives it the resource id of its menu, tool
// bar and accelerators; without a tool bar of that number the frame takes
// the form window's (307). The bar's buttons run their commands along the
// frame's chain (view, document, frame) and then the main frame's; the
// main frame shows the completed menu and answers the keys of every form
// window and those of the template while the frame is active.
//
// GUI thread only.
#pragma once

#include "toolkit/bars/CTqChildFrm.h"

#include <functional>

class QLabel;
class QStatusBar;
class QToolBar;

class CFormChildFrm : public CTqChildFrm
{
    Q_OBJECT

public:
    explicit CFormChildFrm(QWidget *parent = nullptr);

    // Creates the bars, then the view that `makeView` makes; false, with
    // no view made or none given, when a step fails.
    bool LoadFrame(const std::function<View *()> &makeView);
    // Shows the completed form menu in the main frame.
    virtual void MergeFormMenu();

    // The template's menu; a frame of no template shows the form menu.
    int menuId() const override;
    QList<MenuItemResource> menuPopups() const override;
    QList<Accelerator> accelerators() const override;

    QToolBar *ToolBar() const { return m_toolBar; }
    QStatusBar *StatusBar() const { return m_statusBar; }
    QLabel *OperatorPane() const { return m_operatorPane; }

    int m_nResourceId = 0;

    // Runs a command for the bar or an accelerator; false when none ran.
    bool RunCommand(int id);
    // Enables the bar's buttons by their update rules.
    void UpdateToolBar();

private:
    void CreateStatusBar();
    void FillToolBar();
    QList<CommandTarget *> Chain();
    bool ChainHandles(int id);
    void AddBarCommand(int id, QWidget *bar);

    QToolBar *m_toolBar = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QLabel *m_operatorPane = nullptr;
};
