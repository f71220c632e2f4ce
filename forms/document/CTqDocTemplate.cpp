/*
 * Turns an entry into an open form in two stages. The document is made, linked to its host,
 * database and template, and loaded while it has no window; only then is it given a frame and
 * view, filled with rows and shown. Each stage that fails deletes what it holds and returns null,
 * so callers never have to clean up. The documents keep pointers to this template and its
 * parameter list, so it must outlive them.
 */
#include "CTqDocTemplate.h"

#include "CTqDoc.h"
#include "FormDocumentHost.h"
#include "forms/view/CFormChildFrm.h"
#include "forms/view/CForthView.h"

#include "core/MessageBox.h"
#include "res/StringTable.h"
#include "shell/frame/CTqMainFrm.h"
#include "ui/Document.h"
#include "ui/View.h"

#include <QMdiArea>
#include <QStatusBar>
#include <QToolBar>

namespace {

void RefuseEmptyDocument()
{
    ShowMessage(LoadResourceString(61700), MsgButtons::Ok, MsgIcon::Stop);
}

// The frame being opened is already in the area's list, so it is skipped; subwindows that are not
// form or other child frames don't count.
bool OtherChildOpen(CTqMainFrm *main, const MdiChildFrame *frame)
{
    for (QMdiSubWindow *window : main->mdiArea()->subWindowList()) {
        if (window != frame && qobject_cast<MdiChildFrame *>(window))
            return true;
    }
    return false;
}

} // namespace

// The base is initialised before the members, so it gets its copies of the makers before they are
// moved from.
CTqDocTemplate::CTqDocTemplate(FormDocumentHost *host, int resourceId, MakeForm document, MakeView view,
                               MakeFrame frame, int formKind, int option)
    : DocTemplate(
        resourceId, [make = document]() -> Document * { return make ? make() : nullptr; }, view, frame),
      m_nFormKind(formKind), m_nOption(option), m_pHost(host), m_makeForm(std::move(document)),
      m_makeView(std::move(view)), m_makeFrame(std::move(frame))
{
}

CTqMainFrm *CTqDocTemplate::MainFrame() const
{
    return m_pHost ? m_pHost->DocumentMainFrame() : nullptr;
}

void CTqDocTemplate::AddEntry(int nForm, const QString &sName, const QString &sTitle, bool bNeedsData,
                              const QString &sRight, IconId nIconId, int nMode)
{
    FormTemplEntry entry;
    entry.nForm = nForm;
    entry.sName = sName;
    entry.sTitle = sTitle.isEmpty() ? sName : sTitle;
    entry.bNeedsData = bNeedsData;
    entry.sRight = sRight;
    entry.nIconId = nIconId;
    entry.bValid = true;
    entry.nMode = nMode;
    m_entries.append(entry);
}

CTqDoc *CTqDocTemplate::OpenForm(const FormTemplEntry &entry, bool withData, bool visible, bool propertiesOnly)
{
    CTqDoc *doc = m_makeForm ? m_makeForm() : nullptr;
    if (!doc) {
        RefuseEmptyDocument();
        return nullptr;
    }
    doc->m_pHost = m_pHost;
    doc->m_pDatabase = m_pHost ? m_pHost->DocumentDatabase() : nullptr;
    doc->m_pTemplate = this;
    doc->m_nModuleNumber = m_nModuleNumber;
    doc->m_nFormKind = m_nFormKind;
    doc->m_entry = entry;
    doc->m_bWithData = withData;
    doc->m_pDocParams = &m_docParams;
    doc->AttachForm();
    // A properties-only opening asks no parameters, as it fills no rows.
    if (!propertiesOnly && !doc->AskOpenParams(withData)) {
        delete doc;
        return nullptr;
    }
    if (!doc->LoadForm()) {
        delete doc;
        return nullptr;
    }
    // No frame exists yet on this path, so the document is deleted here once the sheet closes.
    if (propertiesOnly) {
        if (doc->CanShowProperties())
            doc->RunPropertiesSheet();
        delete doc;
        return nullptr;
    }
    return InitFormFrame(withData, doc, visible);
}

CTqDoc *CTqDocTemplate::InitFormFrame(bool withData, CTqDoc *doc, bool visible)
{
    MdiChildFrame *frame = CreateNewFrame(doc, nullptr);
    if (!frame) {
        RefuseEmptyDocument();
        delete doc;
        return nullptr;
    }
    doc->SetTitle(QString());
    // The frame's view goes with the frame, and the document with its
    // last view.
    if (!doc->onNewDocument()) {
        delete frame;
        return nullptr;
    }
    // Rows are filled before the view's initial update, so that the update already finds them.
    doc->FillRows(withData);
    CTqMainFrm *main = MainFrame();
    // Only the first child hides the bars: with one other child open, they are left as they are.
    if (main && !OtherChildOpen(main, frame)) {
        main->statusBar()->hide();
        if (main->ToolBar())
            main->ToolBar()->hide();
    }
    frame->view()->onInitialUpdate();
    if (visible)
        frame->activateFrame();
    if (auto *form = qobject_cast<CFormChildFrm *>(frame))
        form->MergeFormMenu();
    return doc;
}

MdiChildFrame *CTqDocTemplate::CreateNewFrame(CTqDoc *doc, MdiChildFrame *)
{
    MdiChildFrame *frame = m_makeFrame ? m_makeFrame() : new CFormChildFrm;
    if (!frame)
        return nullptr;
    const auto makeView = [this, doc]() -> View * { return m_makeView ? m_makeView(doc) : new CForthView(doc); };
    bool loaded = false;
    if (auto *form = qobject_cast<CFormChildFrm *>(frame)) {
        // Set before LoadFrame, which runs with the id already in place.
        form->m_nResourceId = resourceId();
        loaded = form->LoadFrame(makeView);
    } else if (View *view = makeView()) {
        frame->setView(view);
        loaded = true;
    }
    // The frame has not joined the document area yet, so deleting it is enough.
    if (!loaded) {
        delete frame;
        return nullptr;
    }
    // Without a main window the frame is still returned, as a window of its own.
    if (CTqMainFrm *main = MainFrame())
        main->mdiArea()->addSubWindow(frame);
    return frame;
}
