/*
 * Keeps a document's title, path and views, and takes its modified state from the undo stack
 * alone. Undo, saving and setModified all reach modifiedChanged through the stack's cleanChanged
 * signal. Views enter and leave through addView and removeView, and the last to leave closes the
 * document.
 */
#include "Document.h"

#include "View.h"

#include <QFileInfo>
#include <QUndoStack>

Document::Document(QObject *parent) : QObject(parent), m_undoStack(new QUndoStack(this))
{
    connect(m_undoStack, &QUndoStack::cleanChanged, this, [this](bool clean) { Q_EMIT modifiedChanged(!clean); });
}

Document::~Document() = default;

void Document::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT titleChanged(title);
}

void Document::setPathName(const QString &path)
{
    m_pathName = path;
    setTitle(QFileInfo(path).fileName());
}

bool Document::isModified() const
{
    return !m_undoStack->isClean();
}

void Document::setModified(bool modified)
{
    if (modified)
        m_undoStack->resetClean();
    else
        m_undoStack->setClean();
}

void Document::updateAllViews(View *sender, int hint)
{
    // The loop walks the live list, so onUpdate must not add or remove views.
    for (View *view : std::as_const(m_views)) {
        if (view != sender)
            view->onUpdate(sender, hint);
    }
}

bool Document::onNewDocument()
{
    m_undoStack->clear();
    return true;
}

bool Document::onOpenDocument(const QString &path)
{
    setPathName(path);
    m_undoStack->clear();
    return true;
}

bool Document::onSaveDocument(const QString &path)
{
    setPathName(path);
    setModified(false);
    return true;
}

void Document::addView(View *view)
{
    if (!m_views.contains(view))
        m_views.append(view);
}

void Document::removeView(View *view)
{
    m_views.removeAll(view);
    if (m_views.isEmpty() && !m_closing) {
        // Set before the hook, so that a view removed during it cannot close the document twice;
        // deleteLater lets the running calls return first.
        m_closing = true;
        onCloseDocument();
        deleteLater();
    }
}
