// The child frame of every form window: the view with the frame's own tool
// bar above it and its own status bar below (message line, operator pane,
// Caps Lock and Num Lock), toggled from the completed form menu while the
// frame is active. Its template gives it the resource id of its menu.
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
    // Completes the main frame's menu for form windows.
    virtual void MergeFormMenu();

    QToolBar *ToolBar() const { return m_toolBar; }
    QStatusBar *StatusBar() const { return m_statusBar; }
    QLabel *OperatorPane() const { return m_operatorPane; }

    int m_nResourceId = 0;

private:
    void CreateStatusBar();
    void AddBarCommand(int id, QWidget *bar);

    QToolBar *m_toolBar = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QLabel *m_operatorPane = nullptr;
};
