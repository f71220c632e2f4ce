// The window of an open report: the report's own tool bar, its format bar
// and status bar (a message pane, a pane for dragged sizes, the current
// cell, Caps Lock and Num Lock) around a splitter of at most 2 x 2 panes,
// each a view of the same document (ReportSplitter). While it is active
// the main frame shows the report menu (304); its keys are table 304.
//
// Commands of its bars and keys travel the chain of the active pane, its
// document, this window and the main frame. It handles the bars' own
// commands, the split of the panes, closing and arranging windows.
// GUI thread only.
#pragma once

#include "toolkit/bars/CTqChildFrm.h"
#include "ui/CommandState.h"

#include <QPointer>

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
    ~CTqbbChildFrm() override;

    // Builds the bars and the splitter with `view` (a CTqbbView) as its
    // first pane; further panes are views of the same document.
    void setView(View *view) override;
    View *view() const override;
    void activateFrame() override;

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
    // Shows the report menu in the main frame.
    void MergeReportMenu();

private:
    void CreateStatusBar();
    void CreateReportBar();
    void AddBarCommands();
    void ConnectFormatBoxes();
    void InstallAccelerators();
    QList<CommandTarget *> Chain() const;
    MdiMainFrame *MainFrame() const;

    ReportSplitter *m_splitter = nullptr;
    QToolBar *m_reportBar = nullptr;
    CTqbbFormatBar *m_formatBar = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QList<QLabel *> m_panes;
    // The main frame whose menu this window merged (a plain pointer type:
    // the frame may be half destroyed when this window goes).
    QPointer<QWidget> m_main;
};
