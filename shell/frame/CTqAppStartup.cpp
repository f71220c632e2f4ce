// Start-up and shut-down of the application.
#include "CSplashDlg.h"
#include "CTqApp.h"
#include "CTqDataType.h"
#include "CTqMainFrm.h"
#include "CTqTemplateBox.h"
#include "core/MessageBox.h"
#include "db/CCsRecord.h"
#include "db/ConnectionSettings.h"
#include "store/LocalParameterFile.h"
#include "toolkit/bars/CTqDockBar.h"
#include "toolkit/dialogs/CWinPosStore.h"
#include "toolkit/printing/CFormPageSet.h"
#include "toolkit/pictures/ResourceIcon.h"
#include "ui/IconTheme.h"
#include "ui/ModalKeyboard.h"
#include "ui/QtTranslations.h"
#include "util/NumberText.h"

#include <QApplication>
#include <QIcon>
#include <QMdiArea>
#include <QTabWidget>
#include <QTextStream>

namespace {

// The rows of this group are written by CTqMainFrm::StoreTemplateBoxState through a constant of
// its own, so both constants must stay equal. Number -1 holds the size and dock side of the
// template box, number -2 the index of its selected tab.
constexpr int kFrameStateGroup = 1201;

// Command-line requests of the shell other than opening a file.
const QStringList kShellRequests = {"p", "pt", "dde", "unregister", "unregserver", "automation", "embedding"};

} // namespace

bool CTqApp::CommandLineAllowsStart(const QStringList &arguments)
{
    // A request counts only after a leading slash or hyphen and is compared whole, whatever its
    // case: "/PT" stops the start, while "/print" or a plain file name does not.
    for (const QString &argument : arguments) {
        if (argument.size() > 1 && (argument[0] == u'/' || argument[0] == u'-')
            && kShellRequests.contains(argument.mid(1), Qt::CaseInsensitive))
            return false;
    }
    return true;
}

bool CTqApp::OpenLocalDatabase()
{
    const QString path = LocalParameterFile::path();
    if (path.isEmpty() || !LocalParameterFile::ensure(path, nullptr) || !m_localDatabase.Open(path))
        return false;
    // Reached only with the file open; a false return above ends InitInstance before any module or
    // window is made.
    CWinPosStore::Instance().Load(&m_localDatabase);
    return true;
}

bool CTqApp::InitInstance()
{
    QtTranslations::install();
    IconTheme::install();
    ModalKeyboard::install();
    // Installed ahead of the first database work, so that waits during start-up and login are
    // covered too.
    SqlLockWait::install(&m_lockWait);
    m_recentFiles.load();
    CSplashDlg splash;
    splash.show();
    if (!OpenLocalDatabase())
        return false;
    SetProductIdentity();
    // Boxes without a caption of their own carry the program's name, as its
    // windows do.
    MessageBoxService::setDefaultCaption(m_strProductName);
    QApplication::setWindowIcon(LoadResourceIcon(IconId::Program));
    // Needs the product identity: a module's stored tab label is looked up under a key made of the
    // internal name and the version.
    CreateModules();
    m_pMainFrame = std::make_unique<CTqMainFrm>();
    m_pMainFrame->setApplicationTarget(this);
    // The frame is loaded even when the arguments forbid the start, but it is then never shown and
    // no login is asked.
    if (!m_pMainFrame->LoadFrame(128) || !CommandLineAllowsStart(QCoreApplication::arguments().mid(1)))
        return false;
    m_pMainFrame->showMaximized();
    // Follows showMaximized because the stored size is judged against the size of the frame's
    // central widget.
    RestoreTemplateBox();
    splash.close();

    // The starting value handed to LoadConnectionSettings, which can replace it through the
    // pointer.
    QString operatorCode = QStringLiteral("101");
    LoadConnectionSettings(&m_dsnInfo, &operatorCode, &m_localDatabase);
    m_accountDb.SetLoginDefaults(m_dsnInfo.m_strDatabase, operatorCode);
    if (!Login(QString()))
        return false;
    SelectStartTab();
    return true;
}

// Also runs after a failed InitInstance, when the local parameter file may not be open; both
// storing steps check for that themselves.
int CTqApp::ExitInstance()
{
    if (m_localDatabase.IsOpen())
        CWinPosStore::Instance().Save(&m_localDatabase);
    SaveLastLogin();
    return CRootApp::ExitInstance();
}

void CTqApp::SaveLastLogin()
{
    if (!m_localDatabase.IsOpen())
        return;
    SaveConnectionSettings(m_dsnInfo, m_accountDb.GetOperatorCode(), &m_localDatabase);
    // After a cancelled first login no year is open, so the connection settings and the operator
    // are kept without touching the remembered year.
    if (m_accountDb.GetDatabase()->IsOpen())
        RememberYearDatabase(&m_localDatabase, m_dsnInfo.m_strDsn, m_accountDb.GetOperatorCode(),
                             m_dsnInfo.m_strDatabase);
}

// Width and height are accepted or dropped together. In a client area of 1200 by 900 the width
// must lie in 200 to 999 and the height in 150 to 749: 300 by 400 is kept, 180 by 400 becomes 250
// by 150. The dock side is taken over either way.
void CTqApp::TemplateBoxState(const QString &stored, const QSize &client, QSize *size, int *dockBar)
{
    // Read as "%d%d%d": values that do not read keep their defaults.
    int values[3] = {250, 150, CTqDockBar::Left};
    QString text = stored;
    QTextStream in(&text);
    for (int &value : values) {
        int read = 0;
        in >> read;
        // The first value that does not read ends the loop, so it and those after it keep their
        // defaults: "300" alone gives 300, 150 and the left side.
        if (in.status() != QTextStream::Ok)
            break;
        value = read;
    }
    // A size outside the middle two thirds of the frame is not trusted.
    const QRect middle(QPoint(client.width() / 6, client.height() / 6),
                       QPoint(5 * client.width() / 6 - 1, 5 * client.height() / 6 - 1));
    *size = middle.contains(values[0], values[1]) ? QSize(values[0], values[1]) : QSize(250, 150);
    *dockBar = values[2] & 0xE81F;
}

void CTqApp::RestoreTemplateBox()
{
    CCsRecord stored;
    // Without a stored row the box keeps the size and side CTqMainFrm::CreateBars gave it.
    if (CCsRecord(&m_localDatabase).Read(kFrameStateGroup, -1, stored) != true)
        return;
    QSize size;
    int dockBar = 0;
    TemplateBoxState(stored.m_strCsVal, m_pMainFrame->centralWidget()->size(), &size, &dockBar);
    CTqTemplateBox *box = m_pMainFrame->TemplateBox();
    box->SetSizes(size);
    box->DockAt(dockBar);
}

void CTqApp::SelectStartTab()
{
    CTqTemplateBox *box = m_pMainFrame->TemplateBox();
    CCsRecord stored;
    // The first tab is selected beforehand, so that a missing row still leaves a selection.
    box->SelectModule(0);
    if (CCsRecord(&m_localDatabase).Read(kFrameStateGroup, -2, stored) != true)
        return;
    int tab = ReadLeadingInt(stored.m_strCsVal);
    // The stored index may come from a run with more tabs: 5 with only three tabs present falls
    // back to 0.
    if (tab < 0 || tab >= box->Tabs()->count())
        tab = 0;
    box->SelectModule(tab);
}

CTqDataType *GetActiveModule()
{
    CTqApp *app = GetTqApp();
    if (!app || !app->MainFrame())
        return nullptr;
    const int index = app->MainFrame()->TemplateBox()->SelectedModule();
    // The tab index is used directly as an index into the module list, so the tabs must stand in
    // registration order.
    if (index < 0 || size_t(index) >= app->Modules().size())
        return nullptr;
    return app->Modules()[size_t(index)].get();
}

bool IsMdiChildActive()
{
    CTqApp *app = GetTqApp();
    return app && app->MainFrame() && app->MainFrame()->activeChild();
}

bool IsTemplateBoxVisible()
{
    CTqApp *app = GetTqApp();
    return app && app->MainFrame() && app->MainFrame()->TemplateBox()->isVisible();
}

void ShowTemplateBox(bool show)
{
    CTqApp *app = GetTqApp();
    if (app && app->MainFrame())
        app->MainFrame()->TemplateBox()->setVisible(show);
}

void SaveDefaultPageSets(CDatabase *db, const QList<int> &formFlags)
{
    for (int flag : formFlags) {
        // A new object for each form, so that no setting of one form carries over into the next.
        CFormPageSet pageSet;
        pageSet.ResetDefaults(flag, QStringLiteral("0"));
        pageSet.Save(db, flag, QStringLiteral("0"));
    }
}
