/*
 * Builds the frame around a form view, with a toolbar before it and a status bar after it that
 * shows the operator. LoadFrame makes the bars, calls the given factory for the view, places the
 * parts in the frame's box layout and gives each bar a command that shows or hides it.
 */
#include "CFormChildFrm.h"

#include "FormFrameMenu.h"

#include "res/CommandIds.h"
#include "shell/frame/CTqApp.h"
#include "shell/frame/CTqMainFrm.h"
#include "ui/ControlIds.h"
#include "ui/Document.h"
#include "ui/View.h"

#include <QBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>

namespace {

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
    auto *box = qobject_cast<QBoxLayout *>(layout());
    if (!box)
        return false;
    // Both bar members are set before makeView runs. If no view comes back, the bars remain
    // children of the frame and are deleted with it.
    CreateStatusBar();
    m_toolBar = new QToolBar(this);
    m_toolBar->setFloatable(false);
    SetControlId(m_toolBar, Cmd::ViewToolBar);
    View *view = makeView ? makeView() : nullptr;
    if (!view)
        return false;
    setView(view);
    // The bars go in after setView, one at position 0 and one at the end, so they enclose what the
    // layout holds by then.
    box->insertWidget(0, m_toolBar);
    box->addWidget(m_statusBar);
    AddBarCommand(Cmd::ViewToolBar, m_toolBar);
    AddBarCommand(Cmd::ViewStatusBar, m_statusBar);
    return true;
}

void CFormChildFrm::CreateStatusBar()
{
    m_statusBar = new QStatusBar(this);
    m_statusBar->setSizeGripEnabled(false);
    SetControlId(m_statusBar, Cmd::ViewStatusBar);
    m_operatorPane = new QLabel(m_statusBar);
    // Made ahead of its turn because its width hint sets the minimum width of the operator pane,
    // five times as wide. The order on the bar follows the addPermanentWidget calls.
    QLabel *numLock = Pane(QStringLiteral("数字"), m_statusBar);
    m_statusBar->addPermanentWidget(m_operatorPane);
    m_statusBar->addPermanentWidget(Pane(QStringLiteral("大写"), m_statusBar));
    m_statusBar->addPermanentWidget(numLock);
    m_operatorPane->setMinimumWidth(numLock->sizeHint().width() * 5);
    if (const CTqApp *app = GetTqApp())
        m_operatorPane->setText(QStringLiteral("操作：%1,%2").arg(app->m_accountDb.GetOperatorCode(),
                                                                app->m_accountDb.GetOperatorName()));
}

void CFormChildFrm::AddBarCommand(int id, QWidget *bar)
{
    // isHidden tells whether the bar itself was hidden. isVisible would also be false while the
    // frame is not shown, and the check mark would then be wrong.
    onCommand(
        id, [bar] { bar->setVisible(bar->isHidden()); },
        [bar](CommandState &state) { state.check(!bar->isHidden()); });
}

void CFormChildFrm::MergeFormMenu()
{
    CTqApp *app = GetTqApp();
    // Without an application object, Merge gets a null main frame.
    FormFrameMenu::Merge(app ? app->MainFrame() : nullptr, m_nResourceId);
}
