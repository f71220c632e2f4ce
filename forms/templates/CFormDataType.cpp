/*
 * Connects a module's template list with the application's document templates: a list row is
 * turned into a template and an entry, which is then opened as a document. Rows are numbered
 * through the entries of the module's templates, one template after another, and GetEntryAt and
 * IndexOfEntry translate between that number and a form's kind and number. New, open and
 * properties all go through OpenSelected and differ only in its two flags. The list's view type is
 * kept in the local database between runs.
 */
#include "CFormDataType.h"

#include "CFormsBeingOpened.h"
#include "CTqTemplateList.h"
#include "forms/document/CTqDoc.h"
#include "forms/document/CTqDocTemplate.h"

#include "core/MessageBox.h"
#include "db/CCsRecord.h"
#include "res/MenuResource.h"
#include "shell/admin/MissingRightNotice.h"
#include "shell/frame/CTqApp.h"
#include "toolkit/lists/CTqListCtrl.h"
#include "ui/MenuBuilder.h"
#include "util/NumberText.h"

namespace {

constexpr int kStateGroup = 1201;

} // namespace

CDatabase *CFormDataType::DocumentDatabase()
{
    return GetAppDatabase();
}

CTqMainFrm *CFormDataType::DocumentMainFrame()
{
    return GetTqApp() ? GetTqApp()->MainFrame() : nullptr;
}

bool CFormDataType::CreateModuleWindow(QWidget *parent)
{
    m_pModuleWindow = new CTqTemplateList(m_nModuleNumber, parent);
    return true;
}

void CFormDataType::RefreshModuleWindow()
{
    if (auto *list = qobject_cast<CTqTemplateList *>(m_pModuleWindow))
        list->RefillList();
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
    // With no stored value the list keeps the view it was created with.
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
    // The old row is deleted before the insert, so that saving again replaces the module's view
    // type instead of adding a second row.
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

void CFormDataType::NewDocument()
{
    OpenSelected(false, false);
}

void CFormDataType::OpenDocument()
{
    OpenSelected(true, false);
}

void CFormDataType::ShowSelectedProperties()
{
    OpenSelected(true, true);
}

// Keeps the application's order, on which the row numbering of GetEntryAt and IndexOfEntry
// depends. The application still owns the templates, so the pointers must not be deleted; without
// an application the list is empty.
QList<CTqDocTemplate *> CFormDataType::Templates(int moduleNumber)
{
    QList<CTqDocTemplate *> found;
    if (const CTqApp *app = GetTqApp()) {
        for (const auto &docTemplate : app->DocTemplates()) {
            auto *form = dynamic_cast<CTqDocTemplate *>(docTemplate.get());
            if (form && form->m_nModuleNumber == moduleNumber)
                found.append(form);
        }
    }
    return found;
}

CTqDocTemplate *CFormDataType::FindTemplate(int formKind) const
{
    for (CTqDocTemplate *form : Templates(m_nModuleNumber)) {
        if (form->m_nFormKind == formKind)
            return form;
    }
    return nullptr;
}

// Several templates may share a kind, so the search goes on past one that lacks the number. The
// entry is filled with a copy on a match and left untouched when the result is null.
CTqDocTemplate *CFormDataType::FindEntryByKey(FormTemplEntry &entry, int formKind, int formNumber) const
{
    for (CTqDocTemplate *form : Templates(m_nModuleNumber)) {
        if (form->m_nFormKind != formKind)
            continue;
        for (const FormTemplEntry &candidate : std::as_const(form->m_entries)) {
            if (candidate.nForm == formNumber) {
                entry = candidate;
                return form;
            }
        }
    }
    return nullptr;
}

CTqDocTemplate *CFormDataType::GetEntryAt(int index, int &formKind, FormTemplEntry &entry) const
{
    if (index < 0)
        return nullptr;
    for (CTqDocTemplate *form : Templates(m_nModuleNumber)) {
        if (index < form->m_entries.size()) {
            formKind = form->m_nFormKind;
            entry = form->m_entries[index];
            return form;
        }
        // What remains is the position within the following templates. With templates of 3 and 2
        // entries, index 4 becomes 1 and finds the second entry of the second template; index 5
        // runs past the end and gives null.
        index -= int(form->m_entries.size());
    }
    return nullptr;
}

// The reverse of GetEntryAt: entries of other kinds are counted too. With templates of 3 and 2
// entries, the second entry of the second template is 3 + 1 = 4.
int CFormDataType::IndexOfEntry(int formKind, int formNumber) const
{
    int index = 0;
    for (CTqDocTemplate *form : Templates(m_nModuleNumber)) {
        for (const FormTemplEntry &entry : std::as_const(form->m_entries)) {
            if (form->m_nFormKind == formKind && entry.nForm == formNumber)
                return index;
            ++index;
        }
    }
    return -1;
}

// Works only with exactly one selected row. An entry without the right is refused with a notice;
// an entry that needs data is passed over silently when a new, empty document is asked for. The
// template box is hidden only after a document has really opened, so it stays in view after a
// failure.
CTqDoc *CFormDataType::OpenSelected(bool withData, bool propertiesOnly)
{
    CTqListCtrl *list = TemplateList();
    if (!list || list->GetSelectedCount() != 1)
        return nullptr;
    int formKind = 0;
    FormTemplEntry entry;
    CTqDocTemplate *form = GetEntryAt(list->GetSelectedItem(), formKind, entry);
    if (form && !entry.bValid) {
        // Greyed in the list: the operator is told why, and whom to ask.
        ShowMessage(MissingRightNotice(entry.sName, entry.sRight, GetAppDatabase()), MsgButtons::Ok, MsgIcon::Stop);
        return nullptr;
    }
    if (!form || (!withData && entry.bNeedsData))
        return nullptr;
    CTqDoc *doc = form->OpenForm(entry, withData, true, propertiesOnly);
    if (doc) {
        ShowTemplateBox(false);
        CFormsBeingOpened::Clear();
    }
    return doc;
}

bool CFormDataType::OpenStartupForm()
{
    constexpr int kStartupKind = 990;
    // Looks through the templates of module number 0 and opens the first entry of each start-up
    // template it reaches. The loop goes on after a success and ends at the first form that fails
    // to open; the result is true either way.
    for (CTqDocTemplate *form : Templates(0)) {
        if (form->m_entries.isEmpty())
            break;
        if (form->m_nFormKind != kStartupKind)
            continue;
        if (!form->OpenForm(form->m_entries.first(), true, true, false))
            break;
        ShowTemplateBox(false);
    }
    return true;
}
