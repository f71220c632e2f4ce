/*
 * Builds a form window's frame around its view and routes its commands. LoadFrame creates the bars
 * and the view, and fills the tool bar from the frame's resource id, so m_nResourceId has to be
 * set before it is called. Button clicks then go through RunCommand, and a timer keeps the
 * buttons' enabled state current. Both ask the same chain first and turn to the main frame only
 * for commands that the chain does not handle.
 */
#include "CFormChildFrm.h"

#include "FormFrameMenu.h"

#include "res/Accelerators.h"
#include "res/CommandIds.h"
#include "shell/frame/CTqApp.h"
#include "shell/frame/CTqMainFrm.h"
#include "ui/CommandRouter.h"
#include "ui/ControlIds.h"
#include "ui/Document.h"
#include "ui/MenuBuilder.h"
#include "ui/ToolBarBuilder.h"
#include "ui/View.h"

#include <QBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace {

constexpr int kFormToolBarId = 307;
// How often the tool bar's buttons follow their update rules.
constexpr int kToolBarUpdateMs = 500;

QLabel *Pane(const QString &text, QWidget *parent)
{
    auto *pane = new QLabel(text, parent);
    pane->setAlignment(Qt::AlignCenter);
    return pane;
}

} // namespace

CFormChildFrm::CFormChildFrm(QWidget *parent) : CTqChildFrm(parent) {}

bool CFormChildFrm::LoadFrame(const std::function<View *()> &makeView)
{
    // The bars are placed by position in the layout, so the base frame's layout has to be a box
    // layout.
    auto *box = qobject_cast<QBoxLayout *>(layout());
    if (!box)
        return false;
    CreateStatusBar();
    m_toolBar = new QToolBar(this);
    m_toolBar->setFloatable(false);
    SetControlId(m_toolBar, Cmd::ViewToolBar);
    View *view = makeView ? makeView() : nullptr;
    if (!view)
        return false;
    setView(view);
    // Index 0 puts the tool bar above what the layout already holds, while the status bar is
    // appended below it.
    box->insertWidget(0, m_toolBar);
    box->addWidget(m_statusBar);
    // The bars keep their height; the view takes the rest.
    box->setStretchFactor(view, 1);
    AddBarCommand(Cmd::ViewToolBar, m_toolBar);
    AddBarCommand(Cmd::ViewStatusBar, m_statusBar);
    FillToolBar();
    return true;
}

void CFormChildFrm::FillToolBar()
{
    const QList<ToolButtonResource> *buttons = FindToolBarResource(m_nResourceId);
    if (!buttons)
        buttons = FindToolBarResource(kFormToolBarId);
    // The buttons pointer is dereferenced without a further test, so the fallback tool bar
    // resource must exist.
    ToolBarBuilder::fill(m_toolBar, *buttons, [this](int command) { RunCommand(command); });
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &CFormChildFrm::UpdateToolBar);
    timer->start(kToolBarUpdateMs);
}

QList<Accelerator> CFormChildFrm::accelerators() const
{
    // The module's keys are appended to the form's own, which therefore come first in the list.
    QList<Accelerator> accelerators = FormAccelerators();
    if (const QList<Accelerator> *module = FindModuleAccelerators(m_nResourceId))
        accelerators += *module;
    return accelerators;
}

int CFormChildFrm::menuId() const
{
    return m_nResourceId != 0 ? m_nResourceId : FormFrameMenu::kFormMenuId;
}

QList<MenuItemResource> CFormChildFrm::menuPopups() const
{
    return FormFrameMenu::Popups(m_nResourceId);
}

QList<CommandTarget *> CFormChildFrm::Chain()
{
    // The chain is built anew on each call, so it follows the view and document shown now. Without
    // a view its first two entries are null, which ChainHandles skips.
    View *shown = view();
    return {shown, shown ? shown->document() : nullptr, this};
}

bool CFormChildFrm::ChainHandles(int id)
{
    for (CommandTarget *target : Chain()) {
        if (target && target->handles(id))
            return true;
    }
    return false;
}

bool CFormChildFrm::RunCommand(int id)
{
    // Once a target in the chain handles the command, the chain's result is final and the main
    // frame is not tried.
    if (ChainHandles(id))
        return CommandRouter::execute(Chain(), id);
    CTqApp *app = GetTqApp();
    return app && app->MainFrame() && app->MainFrame()->runCommand(id);
}

void CFormChildFrm::UpdateToolBar()
{
    CTqApp *app = GetTqApp();
    for (QAction *action : m_toolBar->actions()) {
        const int command = MenuBuilder::commandOf(action);
        // Actions that carry no command keep their state.
        if (command == 0)
            continue;
        if (ChainHandles(command))
            action->setEnabled(CommandRouter::query(Chain(), command).enabled);
        else
            action->setEnabled(app && app->MainFrame() && app->MainFrame()->queryCommand(command).enabled);
    }
}

void CFormChildFrm::CreateStatusBar()
{
    m_statusBar = new QStatusBar(this);
    m_statusBar->setSizeGripEnabled(false);
    SetControlId(m_statusBar, Cmd::ViewStatusBar);
    m_operatorPane = new QLabel(m_statusBar);
    QLabel *numLock = Pane(QStringLiteral("数字"), m_statusBar);
    m_statusBar->addPermanentWidget(new QLabel(CTqMainFrm::DataSourceText(), m_statusBar));
    m_statusBar->addPermanentWidget(m_operatorPane);
    m_statusBar->addPermanentWidget(Pane(QStringLiteral("大写"), m_statusBar));
    m_statusBar->addPermanentWidget(numLock);
    // The operator pane reserves five times the width of the Num Lock label.
    m_operatorPane->setMinimumWidth(numLock->sizeHint().width() * 5);
    if (const CTqApp *app = GetTqApp())
        m_operatorPane->setText(QStringLiteral("操作：%1,%2").arg(app->m_accountDb.GetOperatorCode(),
                                                                app->m_accountDb.GetOperatorName()));
}

void CFormChildFrm::AddBarCommand(int id, QWidget *bar)
{
    // isHidden tells whether the bar itself was hidden. isVisible would also be false while the
    // whole frame is not shown, and the toggle and its check mark would then go by the wrong
    // state.
    onCommand(
        id, [bar] { bar->setVisible(bar->isHidden()); },
        [bar](CommandState &state) { state.check(!bar->isHidden()); });
}

void CFormChildFrm::MergeFormMenu()
{
    CTqApp *app = GetTqApp();
    if (app && app->MainFrame())
        app->MainFrame()->showMenuOf(this);
}
