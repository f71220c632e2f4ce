/*
 * Builds a document and then its window from the supplied factories; the document is filled first,
 * so a failed new or open has only the document to delete.
 */
#include "DocTemplate.h"

#include "Document.h"
#include "MdiChildFrame.h"
#include "MdiMainFrame.h"
#include "View.h"

#include <QMdiArea>

DocTemplate::DocTemplate(int resourceId, MakeDocument document, MakeView view, MakeFrame frame)
    : m_resourceId(resourceId), m_makeDocument(std::move(document)), m_makeView(std::move(view)),
      m_makeFrame(std::move(frame))
{
}

DocTemplate::~DocTemplate() = default;

Document *DocTemplate::openDocument(MdiMainFrame *mainFrame, const QString &path)
{
    Document *document = m_makeDocument();
    if (!document)
        return nullptr;
    const bool made = path.isEmpty() ? document->onNewDocument() : document->onOpenDocument(path);
    if (!made) {
        delete document;
        return nullptr;
    }
    MdiChildFrame *child = m_makeFrame ? m_makeFrame() : new MdiChildFrame;
    View *view = m_makeView(document);
    child->setView(view);
    mainFrame->mdiArea()->addSubWindow(child);
    // Comes after setView and addSubWindow, so that the view's first update finds it already in
    // its frame and in the main window's area.
    view->onInitialUpdate();
    child->activateFrame();
    return document;
}
