/*
 * Builds one tab page per module and keeps the chosen tab, the frame's settings menu and the
 * keyboard focus in step. Clicks on a tab and calls from code both end in SelectModule, which goes
 * on to FocusModuleWindow when no document window is open. A tab's position serves directly as the
 * index into the application's module list, so the two must keep the same order.
 */
#include "CTqTemplateBox.h"

#include "CModuleNameDlg.h"
#include "CTqApp.h"
#include "CTqDataType.h"
#include "CTqMainFrm.h"
#include "res/CommandIds.h"
#include "toolkit/pictures/ResourceIcon.h"
#include "ui/ControlIds.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QTabWidget>
#include <QVBoxLayout>

bool CTqTemplateBox::OnCreate()
{
    if (!CTqBar::OnCreate())
        return false;
    m_tabs = new QTabWidget(widget());
    SetControlId(m_tabs, 1300);
    m_tabs->setTabPosition(QTabWidget::South);
    auto *layout = new QVBoxLayout(widget());
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(m_tabs);
    CTqApp *app = GetTqApp();
    if (!app)
        return true;
    // A module without a window still gets an empty page: leaving it out would shift the later
    // tabs against the module list.
    for (const auto &module : app->Modules()) {
        auto *page = new QWidget(m_tabs);
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        if (!module->CreateModuleWindow(page))
            return false;
        if (module->m_pModuleWindow)
            pageLayout->addWidget(module->m_pModuleWindow);
        m_tabs->addTab(page, LoadResourceIcon(module->m_tabIcon), module->m_strTabLabel);
    }
    onCommand(Cmd::RenameModule, [this] { OnRenameModule(); });
    // Connected after the tabs are added, because the first addTab makes its tab current and emits
    // currentChanged, which would run SelectModule on a half-built box.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0)
            SelectModule(index);
    });
    return true;
}

int CTqTemplateBox::SelectedModule() const
{
    return m_tabs ? m_tabs->currentIndex() : -1;
}

void CTqTemplateBox::SelectModule(int index)
{
    if (!m_tabs || index < 0 || index >= m_tabs->count())
        return;
    {
        // Unblocked, the change would come back through currentChanged and run this method a
        // second time. The page still switches, as only the tab widget's own signals are held
        // back.
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(index);
    }
    auto *frame = qobject_cast<CTqMainFrm *>(parentWidget());
    if (!frame)
        return;
    frame->ShowSettingsMenu(GetTqApp()->Modules()[size_t(index)].get());
    if (!frame->activeChild())
        FocusModuleWindow();
}

void CTqTemplateBox::FocusModuleWindow()
{
    CTqApp *app = GetTqApp();
    const int index = SelectedModule();
    if (!app || index < 0 || size_t(index) >= app->Modules().size())
        return;
    QWidget *page = app->Modules()[size_t(index)]->m_pModuleWindow;
    if (!page)
        return;
    page->setFocus();
    // A page may hand its focus on to an inner list, so the chain of proxies is followed to the
    // widget that really receives the keys.
    QWidget *focused = page;
    while (focused->focusProxy())
        focused = focused->focusProxy();
    auto *entries = qobject_cast<QAbstractItemView *>(focused);
    if (!entries || !entries->model())
        return;
    // The arrows move from the current entry: a refreshed list may keep
    // its selection but have lost its current one.
    QItemSelectionModel *selection = entries->selectionModel();
    if (selection->hasSelection()) {
        if (!selection->currentIndex().isValid())
            selection->setCurrentIndex(selection->selectedIndexes().constFirst(), QItemSelectionModel::NoUpdate);
        return;
    }
    // In an empty list index(0, 0) is invalid, so nothing becomes selected.
    const QModelIndex current = entries->currentIndex();
    entries->setCurrentIndex(current.isValid() ? current : entries->model()->index(0, 0, entries->rootIndex()));
}

void CTqTemplateBox::OnRenameModule()
{
    const int index = SelectedModule();
    CTqApp *app = GetTqApp();
    if (!app || index < 0 || size_t(index) >= app->Modules().size())
        return;
    CTqDataType *module = app->Modules()[size_t(index)].get();
    CModuleNameDlg dialog(module->m_strTabLabel, this);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    module->m_strTabLabel = dialog.Label();
    m_tabs->setTabText(index, module->m_strTabLabel);
    module->WriteTabLabel();
}
