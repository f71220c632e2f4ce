/*
 * Gives a form module its list window and remembers the list's view type in the local database.
 * The view type is one value, stored under a fixed group and the module number. CreateModuleWindow
 * has to run first, since loading and saving reach the list through m_pModuleWindow and do nothing
 * without it.
 */
#include "CFormDataType.h"

#include "db/CCsRecord.h"
#include "res/MenuResource.h"
#include "shell/CTqApp.h"
#include "toolkit/CTqListCtrl.h"
#include "ui/MenuBuilder.h"
#include "util/NumberText.h"

namespace {

constexpr int kStateGroup = 1201;

} // namespace

bool CFormDataType::CreateModuleWindow(QWidget *parent)
{
    auto *list = new CTqListCtrl(parent);
    list->Initialize();
    m_pModuleWindow = list;
    return true;
}

CTqListCtrl *CFormDataType::TemplateList() const
{
    return qobject_cast<CTqListCtrl *>(m_pModuleWindow);
}

void CFormDataType::LoadWindowState()
{
    CTqListCtrl *list = TemplateList();
    if (!list || !GetLocalDatabase())
        return;
    const QString value = CCsRecord(GetLocalDatabase()).GetValue(kStateGroup, m_nModuleNumber);
    if (!value.isEmpty())
        list->SetViewType(ReadLeadingInt(value));
}

void CFormDataType::SaveWindowState()
{
    CTqListCtrl *list = TemplateList();
    CDaoDatabase *local = GetLocalDatabase();
    if (!list || !local || !local->IsOpen())
        return;
    CCsRecord store(local);
    // The old row goes first, so that one row per module remains however often the state is saved.
    store.Delete(kStateGroup, m_nModuleNumber);
    CCsRecord row;
    row.Set(kStateGroup, m_nModuleNumber, QString(), QString::number(list->GetViewType()));
    store.Insert(row);
}

QMenu *CFormDataType::GetSettingsMenu()
{
    const MenuResource *menu = FindMenuResource(m_nMenuId);
    if (!menu || menu->popups.isEmpty())
        return nullptr;
    return MenuBuilder::buildPopup(menu->popups.first(), nullptr, {}, {});
}
