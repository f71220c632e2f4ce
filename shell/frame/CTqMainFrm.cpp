/*
 * Builds the main window and keeps it in step with the application: menu, tool bar, status panes,
 * template box, information box and the picture behind the documents. LoadFrame creates the bars,
 * so it must succeed before the methods that use them are called. Buttons and menu entries pass
 * command ids to runCommand, and queryCommand tells whether they are enabled or checked. The title
 * and the panes are rebuilt from the application object whenever a document window is activated or
 * changes state. Closing stores the layout first and goes through only when every document window
 * has closed.
 */
#include "CTqMainFrm.h"

#include "CMdiClient.h"
#include "COutBox.h"
#include "CTqApp.h"
#include "CTqDataType.h"
#include "CTqTemplateBox.h"
#include "db/CCsRecord.h"
#include "res/CommandIds.h"
#include "sql/SqlEngine.h"
#include "store/DataSourceList.h"
#include "store/ProgramFolder.h"
#include "toolkit/bars/CTqDockBar.h"
#include "toolkit/pictures/BackgroundPictureFile.h"
#include "ui/ControlIds.h"
#include "ui/Document.h"
#include "ui/MdiChildFrame.h"
#include "ui/MenuBuilder.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace {

// CTqApp reads these rows at the next start through its own constant of the same value; change
// both together.
constexpr int kStateGroup = 1201;
// A button shows its icon (by its freedesktop name) and tells its text as
// its tool tip; without the icon it shows the text.
struct ToolButton
{
    int command; // 0: a separator
    const char *text;
    const char *icon;
};
constexpr ToolButton kToolButtons[] = {
    {Cmd::FileNew, "新建", "document-new"},
    {Cmd::FileOpen, "打开", "document-open"},
    {0, nullptr, nullptr},
    {Cmd::Calculator, "计算器", "accessories-calculator"},
    {0, nullptr, nullptr},
    {Cmd::Help, "帮助", "help-contents"},
};
// How often the tool bar's buttons follow their update rules.
constexpr int kToolBarUpdateMs = 500;

// Both panes carry the texts of the class library's indicators.
QLabel *indicatorPane(const QString &text, QWidget *parent)
{
    auto *pane = new QLabel(text, parent);
    pane->setAlignment(Qt::AlignCenter);
    return pane;
}

} // namespace

QString CTqMainFrm::DataSourceText()
{
    CTqApp *app = GetTqApp();
    if (!app)
        return {};
    return DataSourceText(app->m_dsnInfo.m_strDsn, app->m_accountDb.GetDatabase()->engine());
}

QString CTqMainFrm::DataSourceText(const QString &name, const SqlEngine *engine)
{
    // The engine of an open connection decides; without one the list of data sources is asked by
    // name. A name not found there is shown without an engine kind.
    std::optional<SqlEngineKind> kind;
    if (engine)
        kind = engine->kind();
    else if (const std::optional<SqlDataSource> source = DataSourceList::find(name))
        kind = source->kind;
    return kind ? QStringLiteral("数据源：%1（%2）").arg(name, SqlEngineName(*kind))
                : QStringLiteral("数据源：%1").arg(name);
}

// Holds only until the next OnUpdateFrameTitle, which fills the pane again from the application's
// own settings.
void CTqMainFrm::ShowDataSource(const QString &name, const SqlEngine *engine)
{
    m_dataSourcePane->setText(DataSourceText(name, engine));
}

CTqMainFrm::CTqMainFrm() : m_mdiClient(std::make_unique<CMdiClient>(mdiArea()))
{
    onCommand(Cmd::ChangeBackground, [this] { OnFrameBackground(); });
    // Enter reaching the frame opens a document, as the open command does.
    onCommand(DlgId::Ok, [this] { runCommand(Cmd::FileOpen); });
    // There is no help engine on this platform.
    onCommand(Cmd::Help, [] {});
    onCommand(Cmd::HelpFinder, [] {});
    onCommand(Cmd::ContextHelp, [] {});
    onCommand(Cmd::DefaultHelp, [] {});
    connect(mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
        if (window) {
            // A window is activated many times over its life; the unique connection keeps one
            // state change from updating the title several times.
            connect(window, &QMdiSubWindow::windowStateChanged, this, &CTqMainFrm::OnUpdateFrameTitle,
                    Qt::UniqueConnection);
        }
        // Also runs when no window is active any more, so that the title drops the name of the
        // last document.
        OnUpdateFrameTitle();
    });
}

CTqMainFrm::~CTqMainFrm() = default;

QString CTqMainFrm::PictureFile()
{
    return ProgramFolder::filePath(ProgramFolder::internalName() + QStringLiteral("_MainFrm.bmp"));
}

bool CTqMainFrm::LoadFrame(int resourceId)
{
    if (!loadMenu(resourceId))
        return false;
    // Looks for the File menu in the menu bar, so the menu has to be loaded before.
    ShowRecentFilesInFileMenu();
    installAccelerators();
    if (!CreateBars())
        return false;
    const QString picture = PictureFile();
    if (!picture.isEmpty() && QFileInfo::exists(picture))
        m_mdiClient->SetPictureFile(picture);
    OnUpdateFrameTitle();
    return true;
}

void CTqMainFrm::ShowRecentFilesInFileMenu()
{
    const QList<QAction *> popups = menuBar()->actions();
    // The first popup of the menu bar is taken to be the File menu.
    QMenu *file = popups.isEmpty() ? nullptr : popups.first()->menu();
    if (!file)
        return;
    QAction *exit = nullptr;
    for (QAction *action : file->actions()) {
        if (MenuBuilder::commandOf(action) == Cmd::AppExit)
            exit = action;
    }
    // The entries are renewed each time the menu opens, so files added since the last time appear
    // without any notice to the frame.
    connect(file, &QMenu::aboutToShow, this, [this, file, exit] {
        if (CTqApp *app = GetTqApp())
            app->RecentFiles().updateMenu(file, exit, Cmd::FileMruFile1, [this](int id) { runCommand(id); });
    });
}

void CTqMainFrm::AddBarCommand(int id, QWidget *bar)
{
    // The check mark asks the bar itself, so it stays right when the bar was shown or hidden by
    // other means, such as ShowTemplateBox.
    onCommand(
        id, [bar] { bar->setVisible(!bar->isVisible()); }, [bar](CommandState &state) { state.check(bar->isVisible()); });
}

bool CTqMainFrm::CreateBars()
{
    m_operatorPane = new QLabel(this);
    m_dataSourcePane = new QLabel(this);
    auto *caps = indicatorPane(QStringLiteral("大写"), this);
    statusBar()->addPermanentWidget(m_dataSourcePane);
    statusBar()->addPermanentWidget(m_operatorPane);
    statusBar()->addPermanentWidget(caps);
    statusBar()->addPermanentWidget(indicatorPane(QStringLiteral("数字"), this));
    m_operatorPane->setMinimumWidth(caps->sizeHint().width() * 5);
    SetControlId(statusBar(), Cmd::StatusBar);

    m_toolBar = addToolBar(QString());
    SetControlId(m_toolBar, Cmd::ToolBar);
    for (const ToolButton &button : kToolButtons) {
        if (button.command == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        const int command = button.command;
        QAction *action =
            m_toolBar->addAction(QString::fromUtf8(button.text), this, [this, command] { runCommand(command); });
        action->setIcon(QIcon::fromTheme(QLatin1String(button.icon)));
        action->setToolTip(action->text());
        action->setData(command);
    }
    auto *timer = new QTimer(this);
    // Unlike a menu, which can ask its rules as it opens, the buttons are in view all the time and
    // are therefore asked twice a second.
    connect(timer, &QTimer::timeout, this, &CTqMainFrm::UpdateToolBar);
    timer->start(kToolBarUpdateMs);

    m_templateBox = new CTqTemplateBox;
    if (!m_templateBox->Create(this, Cmd::TemplateBox, QStringLiteral("文档模板目录"), 250, 200))
        return false;
    // A starting place only: RestoreTemplateBox replaces side and size when a stored state is
    // found.
    m_templateBox->DockAt(CTqDockBar::Left);
    m_outBox = new COutBox;
    if (!m_outBox->Create(this, Cmd::InfoBox, QStringLiteral("信息框"), 150, 100))
        return false;
    m_outBox->DockAt(CTqDockBar::Bottom);
    m_outBox->hide();

    // The commands capture the bar pointers by value, so they are added once all four bars exist.
    AddBarCommand(Cmd::ToolBar, m_toolBar);
    AddBarCommand(Cmd::StatusBar, statusBar());
    AddBarCommand(Cmd::TemplateBox, m_templateBox);
    AddBarCommand(Cmd::InfoBox, m_outBox);
    return true;
}

void CTqMainFrm::UpdateToolBar()
{
    for (QAction *action : m_toolBar->actions()) {
        // An action without a command, for which commandOf gives 0, is passed over.
        if (const int command = MenuBuilder::commandOf(action))
            action->setEnabled(queryCommand(command).enabled);
    }
}

void CTqMainFrm::OnUpdateFrameTitle()
{
    CTqApp *app = GetTqApp();
    if (!app)
        return;
    // Before the first login no account set is open: the title names the
    // program alone and the operator pane stays empty.
    const QString database = app->m_accountDb.GetDatabase()->GetDatabaseName();
    // Product P, version 1.0, unit U and database D give "P(1.0)：U(D)"; a document window that is
    // not maximised adds " - " and its title.
    QString title = QStringLiteral("%1(%2)").arg(app->m_strProductName, app->m_strVersion);
    if (!database.isEmpty())
        title += QStringLiteral("：%1(%2)").arg(app->m_accountDb.GetUnitName(), database);
    // A maximised document window adds " - [<its title>]" itself.
    Document *document = activeDocument();
    if (document && !activeChild()->isMaximized())
        title += QStringLiteral(" - ") + document->title();
    setWindowTitle(title);
    QString operatorText;
    if (!database.isEmpty())
        operatorText = QStringLiteral("操作：%1,%2").arg(app->m_accountDb.GetOperatorCode(),
                                                         app->m_accountDb.GetOperatorName());
    m_operatorPane->setText(operatorText);
    m_dataSourcePane->setText(DataSourceText());
}

// Replaces the module's menu in the menu bar. The frame takes over the menu it gets from
// GetSettingsMenu and deletes it at the next call, so a module must hand out a new one each time.
void CTqMainFrm::ShowSettingsMenu(CTqDataType *module)
{
    if (m_settingsMenu) {
        // The action belongs to the menu and dies with it, so it is taken off the bar first and
        // the pointer is cleared right after.
        menuBar()->removeAction(m_settingsMenu);
        delete m_settingsMenu->menu();
        m_settingsMenu = nullptr;
    }
    // The old menu is already gone here: with a document active or without a module the bar has no
    // settings menu.
    if (activeChild() || !module)
        return;
    QMenu *menu = module->GetSettingsMenu();
    if (!menu)
        return;
    // Passes ownership to the menu bar; the flags are given again because setParent without them
    // would turn the popup into an ordinary child widget.
    menu->setParent(menuBar(), menu->windowFlags());
    menu->setTitle(QStringLiteral("设置(&S)"));
    connect(menu, &QMenu::aboutToShow, menu, [this, menu] {
        MenuBuilder::updateMenu(menu, [this](int id) { return queryCommand(id); });
    });
    connect(menu, &QMenu::triggered, this, [this](QAction *action) { runCommand(MenuBuilder::commandOf(action)); });
    const QList<QAction *> actions = menuBar()->actions();
    // Goes in front of the second entry, right after the first menu; a bar with fewer than two
    // entries gets it at the end.
    m_settingsMenu = actions.size() > 1 ? menuBar()->insertMenu(actions[1], menu) : menuBar()->addMenu(menu);
}

void CTqMainFrm::OnFrameBackground()
{
    const QString target = PictureFile();
    // The path stays the same after a replacement, so the picture has to be set again for the new
    // content to show.
    if (!target.isEmpty() && BackgroundPictureFile::ChooseAndReplace(this, target, QStringLiteral("选择框架背景图案")))
        m_mdiClient->SetPictureFile(target);
}

void CTqMainFrm::StoreTemplateBoxState()
{
    CTqApp *app = GetTqApp();
    if (!app || !app->m_localDatabase.IsOpen())
        return;
    CCsRecord store(&app->m_localDatabase);
    const QSize size = m_templateBox->StateSize();
    CCsRecord row;
    // Deleting before inserting leaves one row per number however often the frame is closed.
    store.Delete(kStateGroup, -1);
    // Width, height and dock bar id, in the order CTqApp::TemplateBoxState reads them.
    row.Set(kStateGroup, -1, QString(),
            QString::asprintf("%d %d %d", size.width(), size.height(), m_templateBox->DockBarId()));
    store.Insert(row);

    // No selection, or an index beyond the tabs, is stored as the first tab.
    int tab = m_templateBox->SelectedModule();
    if (tab < 0 || tab >= m_templateBox->Tabs()->count())
        tab = 0;
    store.Delete(kStateGroup, -2);
    row.Set(kStateGroup, -2, QStringLiteral("初始模块标签索引"), QString::number(tab));
    store.Insert(row);
}

void CTqMainFrm::closeEvent(QCloseEvent *event)
{
    // Stored before the documents close, because closing the last one can bring the bars back and
    // change what the operator had set. The state is therefore written even when the close is then
    // refused.
    StoreTemplateBoxState();
    if (CTqApp *app = GetTqApp()) {
        for (const auto &module : app->Modules())
            module->SaveWindowState();
    }
    mdiArea()->closeAllSubWindows();
    // A document window that would not close is still in the list; ignoring the event keeps the
    // frame and the program running.
    if (!mdiArea()->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    MdiMainFrame::closeEvent(event);
}

void CTqMainFrm::contextMenuEvent(QContextMenuEvent *event)
{
    // A request from the keyboard is left to the base class; only the others open the popup at the
    // event's position.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        MdiMainFrame::contextMenuEvent(event);
        return;
    }
    const MenuResource *menu = FindMenuResource(303);
    if (!menu || menu->popups.isEmpty())
        return;
    // Built with the frame's rules, so that the bar items show checked.
    std::unique_ptr<QMenu> popup(MenuBuilder::buildPopup(
        menu->popups.first(), nullptr, [this](int id) { return queryCommand(id); }, [this](int id) { runCommand(id); }));
    // exec returns once the menu is closed, so the popup can be freed at the end of this method.
    popup->exec(event->globalPos());
}

// Shows the bars whether or not the operator had hidden them before.
void CTqMainFrm::RestoreAfterLastDocument()
{
    showOwnMenu();
    m_templateBox->show();
    statusBar()->show();
    if (m_toolBar)
        m_toolBar->show();
    // Passes the current index back in, so the operator's tab stays the selected one.
    m_templateBox->SelectModule(m_templateBox->SelectedModule());
}
