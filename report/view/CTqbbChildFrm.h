// The window of an open report: the report's own tool bar, its format bar
// and status bar (a message pane, a pane for dragged sizes, the current
// cell, Caps Lock and Num Lock) around a splitter of at most 2 x 2 panes,
// each a view of the same document (ReportSplitter). The two tool bars
// open at the top and may be dragged to dock on any side of the panes, or
// float; they are not kept there for the next window. While it is active
// the main frame shows the report menu (304) and answers its keys (table
// 304).
//
// Commands of its bars travel the chain of the active pane, its document,
// this window and the main frame. It handles the bars' own commands, the
// split of the panes and closing.
// GUI thread only.
#pragma once

#include "toolkit/bars/CTqChildFrm.h"
#include "ui/CommandState.h"

class CTqbbFormatBar;
class CTqbbView;
class MdiMainFrame;
class QLabel;
class QStatusBar;
class QToolBar;
class ReportSplitter;

class CTqbbChildFrm : public CTqChildFrm
{
    Q_OBJECT

public:
    static constexpr int kMenuId = 304;
    static constexpr int kStatusPanes = 3;

    explicit CTqbbChildFrm(QWidget *parent = nullptr);

    // Builds the bars and the splitter with `view` (a CTqbbView) as its
    // first pane; further panes are views of the same document.
    void setView(View *view) override;
    View *view() const override;
    void activateFrame() override;
    int menuId() const override { return kMenuId; }
    QList<MenuItemResource> menuPopups() const override;
    QList<Accelerator> accelerators() const override;

    ReportSplitter *Splitter() const { return m_splitter; }
    QToolBar *ReportBar() const { return m_reportBar; }
    CTqbbFormatBar *FormatBar() const { return m_formatBar; }
    QStatusBar *StatusBar() const { return m_statusBar; }
    void SetStatusText(int pane, const QString &text);
    QString StatusText(int pane) const;

    bool RunCommand(int id);
    CommandState QueryCommand(int id) const;
    // Enables and checks the bars' buttons by their commands' rules.
    void UpdateBars();

private:
    void CreateStatusBar();
    void CreateReportBar();
    void AddBarCommands();
    void ConnectFormatBoxes();
    QList<CommandTarget *> Chain() const;
    MdiMainFrame *MainFrame() const;

    ReportSplitter *m_splitter = nullptr;
    QToolBar *m_reportBar = nullptr;
    CTqbbFormatBar *m_formatBar = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QList<QLabel *> m_panes;
};
