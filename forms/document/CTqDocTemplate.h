// The template of one form kind: it makes the kind's documents, views and
// form frames, carries the entries (named documents) that the module's
// template list offers, and opens an entry into a form document in a new
// child frame: attach the form, ask the opening parameters, load the form,
// then frame it and fill its rows.
//
// The module that registers a template gives it the host its documents open
// with (FormDocumentHost) and sets its module number right after
// construction; the application owns the template. GUI thread only.
#pragma once

#include "forms/templates/FormTemplEntry.h"

#include "ui/DocTemplate.h"

#include <QList>
#include <QStringList>

#include <functional>

class CTqDoc;
class CTqMainFrm;
class FormDocumentHost;

class CTqDocTemplate : public DocTemplate
{
public:
    using MakeForm = std::function<CTqDoc *()>;

    // The host gives the documents their database and their frames the main
    // window (none without a host). The resource id names the frame's menu;
    // without a frame maker the documents open in the plain form frame,
    // without a view maker in the form view base (CForthView).
    CTqDocTemplate(FormDocumentHost *host, int resourceId, MakeForm document, MakeView view, MakeFrame frame,
                   int formKind, int option);

    // Appends a valid entry; an empty title takes the name.
    void AddEntry(int nForm, const QString &sName, const QString &sTitle, bool bNeedsData, const QString &sRight,
                  IconId nIconId, int nMode);

    // Opens the entry: the document, or null when it could not be made or
    // framed (with a message), the operator cancelled its parameters, or
    // only its properties were shown. Nothing is left open then.
    virtual CTqDoc *OpenForm(const FormTemplEntry &entry, bool withData, bool visible, bool propertiesOnly);
    // Frames a loaded document and fills its rows; null (the document
    // deleted) when the frame or the new document fails.
    virtual CTqDoc *InitFormFrame(bool withData, CTqDoc *doc, bool visible);
    // The child frame with the document's view in the main frame's
    // document area; null when the frame or the view cannot be made.
    virtual MdiChildFrame *CreateNewFrame(CTqDoc *doc, MdiChildFrame *other);

    int m_nModuleNumber = 0;
    int m_nFormKind = 0;
    int m_nOption = 0;
    // Registered entries first, stored variants after them.
    QList<FormTemplEntry> m_entries;
    // Shared by the documents of this template.
    QStringList m_docParams;

private:
    CTqMainFrm *MainFrame() const;

    FormDocumentHost *m_pHost;
    MakeForm m_makeForm;
    MakeView m_makeView;
    MakeFrame m_makeFrame;
};
