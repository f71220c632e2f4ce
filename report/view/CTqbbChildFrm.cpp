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
#include "ui/DocumentMenu.h"
#include "ui/MdiMainFrame.h"
#include "ui/MenuBuilder.h"

#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// How often the bars' buttons follow their update rules.
constexpr int kBarUpdateMs = 500;

struct ToolButton
{
    int command; // 0: a separator
    const char *text;
};

const ToolButton kReportButtons[] = {
    {Cmd::FileNew, "新建"},          {Cmd::FileOpen, "打开"},          {Cmd::FileSave, "保存"},
    {0, nullptr},                    {Cmd::EditParentText, "母表"},    {Cmd::EditChildText, "子表"},
    {Cmd::EditFetchFormula, "取数"}, {Cmd::EditAuditFormula, "审核式"}, {0, nullptr},
    {Cmd::PrintByRows, "逐行"},      {Cmd::PrintByColumns, "逐栏"},    {0, nullptr},
    {Cmd::FilePrintPreview, "预览"}, {Cmd::FilePrint, "打印"},         {0, nullptr},
    {Cmd::ReportCalc, "计算"},       {Cmd::ReportAudit, "审核"},       {Cmd::ReportSummary, "汇总"},
    {Cmd::Calculator, "计算器"},     {0, nullptr},                     {Cmd::EditCut, "剪切"},
    {Cmd::EditCopy, "复制"},         {Cmd::EditPaste, "粘贴"},         {0, nullptr},
    {Cmd::EditUndo, "撤消"},         {Cmd::EditRedo, "恢复"},          {0, nullptr},
    {Cmd::AppAbout, "关于"},         {Cmd::ContextHelp, "帮助"},       {0, nullptr},
    {Cmd::LinesFrameThick, "框粗"},  {Cmd::LinesFrameThin, "框细"},    {0, nullptr},
    {Cmd::LinesGridThick, "网粗"},   {Cmd::LinesGridThin, "网细"},     {Cmd::LinesNoGrid, "去网格"},
    {Cmd::LinesNoFrame, "去边框"},
};

} // namespace

CTqbbChildFrm::CTqbbChildFrm(QWidget *parent) : CTqChildFrm(parent)
{
    connect(this, &QMdiSubWindow::aboutToActivate, this, &CTqbbChildFrm::MergeReportMenu);
}

CTqbbChildFrm::~CTqbbChildFrm()
{
    auto *main = qobject_cast<MdiMainFrame *>(m_main.data());
    if (!main || DocumentMenu::Owner(main) != kMenuId)
        return;
    for (QMdiSubWindow *window : main->mdiArea()->subWindowList()) {
        if (window != this && qobject_cast<CTqbbChildFrm *>(window))
            return;
    }
    DocumentMenu::Restore(main);
}

void CTqbbChildFrm::setView(View *view)
{
    auto *first = qobject_cast<CTqbbView *>(view);
    if (!first) {
        CTqChildFrm::setView(view);
        return;
    }
    auto *client = new QWidget;
    auto *box = new QVBoxLayout(client);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    CreateReportBar();
    m_formatBar = new CTqbbFormatBar([this](int id) { RunCommand(id); }, client);
    CreateStatusBar();
    CTqbbDoc *doc = first->GetDocument();
    m_splitter = new ReportSplitter(first, [doc] { return new CTqbbView(doc); }, client);
    box->addWidget(m_reportBar);
    box->addWidget(m_formatBar);
    box->addWidget(m_splitter, 1);
    box->addWidget(m_statusBar);
    setClient(client, first);
    AddBarCommands();
    ConnectFormatBoxes();
    InstallAccelerators();
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &CTqbbChildFrm::UpdateBars);
    timer->start(kBarUpdateMs);
}

View *CTqbbChildFrm::view() const
{
    if (m_splitter)
        return m_splitter->ActivePane();
    return CTqChildFrm::view();
}

void CTqbbChildFrm::activateFrame()
{
    CTqChildFrm::activateFrame();
    MergeReportMenu();
    if (View *active = view())
        active->setFocus();
}

void CTqbbChildFrm::CreateReportBar()
{
    m_reportBar = new QToolBar(QStringLiteral("报表"));
    SetControlId(m_reportBar, Cmd::ViewToolBar);
    for (const ToolButton &button : kReportButtons) {
        if (button.command == 0) {
            m_reportBar->addSeparator();
            continue;
        }
        const int command = button.command;
        QAction *action = m_reportBar->addAction(QString::fromUtf8(button.text), this, [this, command] { RunCommand(command); });
        action->setData(command);
    }
}

void CTqbbChildFrm::CreateStatusBar()
{
    m_statusBar = new QStatusBar;
    m_statusBar->setSizeGripEnabled(false);
    SetControlId(m_statusBar, Cmd::ViewStatusBar);
    for (int i = 0; i < kStatusPanes; ++i)
        m_panes.append(new QLabel(m_statusBar));
    m_statusBar->addWidget(m_panes.at(0), 1);
    auto *caps = new QLabel(QStringLiteral("大写"), m_statusBar);
    m_statusBar->addPermanentWidget(new QLabel(CTqMainFrm::DataSourceText(), m_statusBar));
    m_statusBar->addPermanentWidget(m_panes.at(1));
    m_statusBar->addPermanentWidget(m_panes.at(2));
    m_statusBar->addPermanentWidget(caps);
    m_statusBar->addPermanentWidget(new QLabel(QStringLiteral("数字"), m_statusBar));
    m_panes.at(2)->setMinimumWidth(caps->sizeHint().width() * 5 / 2);
}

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
            const bool split = m_splitter->Rows() > 1 || m_splitter->Columns() > 1;
            m_splitter->Split(split ? 1 : 2, split ? 1 : 2);
        },
        [this](CommandState &state) { state.check(m_splitter->Rows() > 1 || m_splitter->Columns() > 1); });
    onCommand(Cmd::FileClose, [this] { close(); });
    onCommand(Cmd::WindowCascade, [this] {
        if (mdiArea())
            mdiArea()->cascadeSubWindows();
    });
    onCommand(Cmd::WindowTileHorz, [this] {
        if (mdiArea())
            mdiArea()->tileSubWindows();
    });
}

// A choice in a box of the format bar goes to the active pane.
void CTqbbChildFrm::ConnectFormatBoxes()
{
    const auto pane = [this] { return qobject_cast<CTqbbView *>(view()); };
    connect(m_formatBar->FontNameBox(), &QComboBox::textActivated, this, [pane](const QString &face) {
        if (CTqbbView *active = pane())
            active->OnFontNameChosen(face);
    });
    connect(m_formatBar->FontSizeBox(), &QComboBox::textActivated, this, [pane](const QString &size) {
        if (CTqbbView *active = pane())
            active->OnFontSizeChosen(size);
    });
    connect(m_formatBar->ZoomBox(), &QComboBox::activated, this, [pane](int index) {
        if (CTqbbView *active = pane())
            active->OnZoomChosen(index);
    });
}

void CTqbbChildFrm::InstallAccelerators()
{
    for (const Accelerator &accelerator : ReportAccelerators()) {
        auto *shortcut = new QShortcut(accelerator.keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        const int command = accelerator.command;
        connect(shortcut, &QShortcut::activated, this, [this, command] { RunCommand(command); });
    }
}

MdiMainFrame *CTqbbChildFrm::MainFrame() const
{
    return mdiArea() ? qobject_cast<MdiMainFrame *>(mdiArea()->window()) : nullptr;
}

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
            if (command == 0)
                continue;
            const CommandState state = QueryCommand(command);
            action->setEnabled(state.enabled);
            if (state.checkable) {
                action->setCheckable(true);
                action->setChecked(state.checked);
            }
        }
    }
}

void CTqbbChildFrm::MergeReportMenu()
{
    MdiMainFrame *main = MainFrame();
    const MenuResource *menu = FindMenuResource(kMenuId);
    if (!main || !menu)
        return;
    m_main = main;
    DocumentMenu::Merge(main, menu->popups, kMenuId);
}
