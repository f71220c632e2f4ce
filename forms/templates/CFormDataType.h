// The base of the modules that offer forms and lists: the module's page in
// the template box is its list of templates, its window state is that
// list's view, and its settings menu is the first popup of its menu.
//
// Its document templates (CTqDocTemplate) carry the entries of the list;
// an entry's running index over the module's templates, in registration
// order, is its row in the list. New, Open and Properties act on the one
// selected row, and silently do nothing without exactly one, for an entry
// whose right the operator lacks, or for New on an entry that needs data.
//
// The module is the host its templates open their documents with
// (FormDocumentHost): the application's year database and main window.
#pragma once

#include "FormTemplEntry.h"
#include "forms/document/FormDocumentHost.h"

#include "shell/frame/CTqDataType.h"

class CTqDoc;
class CTqDocTemplate;
class CTqListCtrl;

class CFormDataType : public CTqDataType, public FormDocumentHost
{
public:
    CDatabase *DocumentDatabase() override;
    CTqMainFrm *DocumentMainFrame() override;

    // The form modules read no stored tab label.
    void RegisterTemplates() override {}
    // The module's page is its template list, refilled after each login.
    bool CreateModuleWindow(QWidget *parent) override;
    void RefreshModuleWindow() override;
    void LoadWindowState() override;
    void SaveWindowState() override;
    QMenu *GetSettingsMenu() override;
    void NewDocument() override;
    void OpenDocument() override;

    // Opens the first entry of the start-up form (kind 990) of the
    // templates registered without a module; true.
    virtual bool OpenStartupForm();
    virtual void ShowSelectedProperties();

    // Lookups over this module's templates in registration order.
    CTqDocTemplate *FindTemplate(int formKind) const;
    CTqDocTemplate *FindEntryByKey(FormTemplEntry &entry, int formKind, int formNumber) const;
    CTqDocTemplate *GetEntryAt(int index, int &formKind, FormTemplEntry &entry) const;
    int IndexOfEntry(int formKind, int formNumber) const;

    // Opens the entry of the one selected row; the opened document or null.
    // An entry whose right the operator lacks opens nothing and tells him
    // why.
    CTqDoc *OpenSelected(bool withData, bool propertiesOnly);

    // The application's form templates of a module, in registration order.
    static QList<CTqDocTemplate *> Templates(int moduleNumber);

protected:
    CTqListCtrl *TemplateList() const;
};
