/*
 * Assembles the window around an open report and carries commands from its bars to the panes.
 * setView builds the bars and the splitter inside a nested QMainWindow, and the methods that reach
 * the bars or panes rely on the members it fills. A button press ends in RunCommand, which hands
 * the id to the main frame while this window is its active child and otherwise routes it through
 * the window's own chain. QueryCommand chooses between the same two ways, and a timer has
 * UpdateBars apply its answers to the buttons.
 */
#include "CTqbbChildFrm.h"

#include "CTqbbFormatBar.h"
#include "CTqbbView.h"
#include "ReportSplitter.h"

#include "report/model/CTqbbDoc.h"
#include "res/Accelerators.h"
#include "res/CommandIds.h"
#include "res/MenuResource.h"
#include "shell/frame/CTqMainFrm.h"
#include "ui/CommandRouter.h"
#include "ui/ControlIds.h"
#include "ui/MdiMainFrame.h"
#include "ui/MenuBuilder.h"
#include "ui/ToolBarBuilder.h"

#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace {

// How often the bars' buttons follow their update rules.
constexpr int kBarUpdateMs = 500;

} // namespace

CTqbbChildFrm::CTqbbChildFrm(QWidget *parent) : CTqChildFrm(parent) {}

// A view of another kind goes to the base class and gets no bars, so m_splitter stays null. For a
// CTqbbView the order matters: bars and splitter must exist before AddBarCommands and
// ConnectFormatBoxes, which capture them or connect to their boxes.
void CTqbbChildFrm::setView(View *view)
{
    auto *first = qobject_cast<CTqbbView *>(view);
    if (!first) {
        CTqChildFrm::setView(view);
        return;
    }
    // The bars dock on any side of the panes, one above the other at the
    // top to begin with; the status bar stays below.
    auto *dock = new QMainWindow;
    // A QMainWindow is a top-level window by default. As a plain widget it can be embedded as the
    // client and still offer its tool bar areas.
    dock->setWindowFlags(Qt::Widget);
    CreateReportBar();
    m_formatBar = new CTqbbFormatBar([this](int id) { RunCommand(id); }, dock);
    CreateStatusBar();
    CTqbbDoc *doc = first->GetDocument();
    // The splitter gets the first pane and a factory for more. The factory holds the document, so
    // panes made later share it.
    m_splitter = new ReportSplitter(first, [doc] { return new CTqbbView(doc); }, dock);
    dock->addToolBar(Qt::TopToolBarArea, m_reportBar);
    dock->addToolBarBreak(Qt::TopToolBarArea);
    dock->addToolBar(Qt::TopToolBarArea, m_formatBar);
    dock->setCentralWidget(m_splitter);
    dock->setStatusBar(m_statusBar);
    setClient(dock, first);
    AddBarCommands();
    ConnectFormatBoxes();
    // The timer is a child of this window and ends with it. A button may lag behind its command's
    // state by up to one interval.
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &CTqbbChildFrm::UpdateBars);
    timer->start(kBarUpdateMs);
}

// Before setView has made the splitter, or with a view of another kind, the base class answers.
// Otherwise the result changes with the active pane, so callers ask again each time instead of
// keeping it.
View *CTqbbChildFrm::view() const
{
    if (m_splitter)
        return m_splitter->ActivePane();
    return CTqChildFrm::view();
}

void CTqbbChildFrm::activateFrame()
{
    CTqChildFrm::activateFrame();
    if (View *active = view())
        active->setFocus();
}

void CTqbbChildFrm::CreateReportBar()
{
    m_reportBar = new QToolBar(QStringLiteral("报表"));
    SetControlId(m_reportBar, Cmd::ViewToolBar);
    ToolBarBuilder::fill(m_reportBar, *FindToolBarResource(kMenuId), [this](int command) { RunCommand(command); });
}

void CTqbbChildFrm::CreateStatusBar()
{
    m_statusBar = new QStatusBar;
    m_statusBar->setSizeGripEnabled(false);
    SetControlId(m_statusBar, Cmd::ViewStatusBar);
    for (int i = 0; i < kStatusPanes; ++i)
        m_panes.append(new QLabel(m_statusBar));
    // Pane 0 is an ordinary widget with stretch 1, so it takes the spare width. The permanent
    // widgets that follow stay at the right in the order they are added.
    m_statusBar->addWidget(m_panes.at(0), 1);
    auto *caps = new QLabel(QStringLiteral("大写"), m_statusBar);
    m_statusBar->addPermanentWidget(new QLabel(CTqMainFrm::DataSourceText(), m_statusBar));
    m_statusBar->addPermanentWidget(m_panes.at(1));
    m_statusBar->addPermanentWidget(m_panes.at(2));
    m_statusBar->addPermanentWidget(caps);
    m_statusBar->addPermanentWidget(new QLabel(QStringLiteral("数字"), m_statusBar));
    // Multiplied before dividing, to keep the half: a hint of 25 pixels gives 25 * 5 / 2 = 62. The
    // minimum keeps the neighbours from shifting while a short text changes.
    m_panes.at(2)->setMinimumWidth(caps->sizeHint().width() * 5 / 2);
}

// A pane number out of range is ignored, and so is any number before CreateStatusBar has filled
// m_panes.
void CTqbbChildFrm::SetStatusText(int pane, const QString &text)
{
    if (pane >= 0 && pane < m_panes.size())
        m_panes.at(pane)->setText(text);
}

QString CTqbbChildFrm::StatusText(int pane) const
{
    return pane >= 0 && pane < m_panes.size() ? m_panes.at(pane)->text() : QString();
}

void CTqbbChildFrm::AddBarCommands()
{
    // isHidden tells whether the bar itself was hidden, while isVisible would also be false
    // whenever a parent is not shown. The check mark therefore stays right in a window that is not
    // on screen.
    const auto toggle = [this](int id, QWidget *bar) {
        onCommand(
            id, [bar] { bar->setVisible(bar->isHidden()); },
            [bar](CommandState &state) { state.check(!bar->isHidden()); });
    };
    toggle(Cmd::FormatBar, m_formatBar);
    toggle(Cmd::ViewToolBar, m_reportBar);
    toggle(Cmd::ViewStatusBar, m_statusBar);
    onCommand(
        Cmd::WindowSplit,
        [this] {
            // Any split counts as split: two rows by one column goes back to 1 x 1, and only a
            // single pane becomes 2 x 2.
            const bool split = m_splitter->Rows() > 1 || m_splitter->Columns() > 1;
            m_splitter->Split(split ? 1 : 2, split ? 1 : 2);
        },
        [this](CommandState &state) { state.check(m_splitter->Rows() > 1 || m_splitter->Columns() > 1); });
    onCommand(Cmd::FileClose, [this] { close(); });
}

// A choice in a box of the format bar, and the close of a box's list, go
// to the active pane.
void CTqbbChildFrm::ConnectFormatBoxes()
{
    // Looked up at every signal, since another pane may have become active since the connection
    // was made.
    const auto pane = [this] { return qobject_cast<CTqbbView *>(view()); };
    connect(m_formatBar, &CTqbbFormatBar::ListClosed, this, [pane] {
        if (CTqbbView *active = pane())
            active->OnFormatListClosed();
    });
    connect(m_formatBar->FontNameBox(), &QComboBox::textActivated, this, [pane](const QString &face) {
        if (CTqbbView *active = pane())
            active->OnFontNameChosen(face);
    });
    connect(m_formatBar->FontSizeBox(), &QComboBox::textActivated, this, [pane](const QString &size) {
        if (CTqbbView *active = pane())
            active->OnFontSizeChosen(size);
    });
    // The zoom box is not editable, so an index names the choice. The font boxes pass their text
    // instead, as it may have been typed.
    connect(m_formatBar->ZoomBox(), &QComboBox::activated, this, [pane](int index) {
        if (CTqbbView *active = pane())
            active->OnZoomChosen(index);
    });
}

QList<Accelerator> CTqbbChildFrm::accelerators() const
{
    return ReportAccelerators();
}

QList<MenuItemResource> CTqbbChildFrm::menuPopups() const
{
    const MenuResource *menu = FindMenuResource(kMenuId);
    return menu ? menu->popups : QList<MenuItemResource>();
}

// Null while the window is in no MDI area or the area lies in another kind of window; callers then
// do without the main frame.
MdiMainFrame *CTqbbChildFrm::MainFrame() const
{
    return mdiArea() ? qobject_cast<MdiMainFrame *>(mdiArea()->window()) : nullptr;
}

// Collected anew for each command, from the innermost target outwards, so a change of the active
// pane takes effect at once. The const_cast is needed because queries are const while the chain
// holds mutable targets.
QList<CommandTarget *> CTqbbChildFrm::Chain() const
{
    QList<CommandTarget *> targets;
    if (View *active = view()) {
        targets.append(active);
        if (active->document())
            targets.append(active->document());
    }
    targets.append(const_cast<CTqbbChildFrm *>(this));
    if (MdiMainFrame *main = MainFrame())
        targets.append(main);
    return targets;
}

bool CTqbbChildFrm::RunCommand(int id)
{
    // The main frame's chain also reaches the application.
    MdiMainFrame *main = MainFrame();
    if (main && main->activeChild() == this)
        return main->runCommand(id);
    return CommandRouter::execute(Chain(), id);
}

// The condition must stay the same as in RunCommand, or a button could be enabled by one chain and
// run through another.
CommandState CTqbbChildFrm::QueryCommand(int id) const
{
    MdiMainFrame *main = MainFrame();
    if (main && main->activeChild() == this)
        return main->queryCommand(id);
    return CommandRouter::query(Chain(), id);
}

void CTqbbChildFrm::UpdateBars()
{
    for (QToolBar *bar : {m_reportBar, static_cast<QToolBar *>(m_formatBar)}) {
        if (!bar)
            continue;
        for (QAction *action : bar->actions()) {
            const int command = MenuBuilder::commandOf(action);
            // An action without a command, such as a separator, keeps its state.
            if (command == 0)
                continue;
            const CommandState state = QueryCommand(command);
            action->setEnabled(state.enabled);
            // The action is made checkable first, because a check only shows on a checkable
            // action. setChecked does not emit triggered, so following the state here does not run
            // the command again.
            if (state.checkable) {
                action->setCheckable(true);
                action->setChecked(state.checked);
            }
        }
    }
}
