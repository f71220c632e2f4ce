/*
 * Hosts a document's view in an MDI sub-window and follows the document's title. Before its last
 * frame closes, the document may veto. setView makes the view the whole client; a frame of panes
 * passes setClient their container and must override view(), whose cast of that container would
 * give null.
 */
#include "MdiChildFrame.h"

#include "Document.h"
#include "MdiMainFrame.h"
#include "View.h"

#include <QAction>
#include <QCloseEvent>

#include <algorithm>

MdiChildFrame::MdiChildFrame(QWidget *parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The main frame answers the document windows' keys; the close item
    // of the window's own menu claims Ctrl+F4 on some desktops, and a key
    // claimed twice does nothing.
    for (QAction *action : actions()) {
        QList<QKeySequence> keys = action->shortcuts();
        if (keys.removeIf(&MdiMainFrame::isWindowKey) > 0)
            action->setShortcuts(keys);
    }
}

void MdiChildFrame::setView(View *view)
{
    setClient(view, view);
}

void MdiChildFrame::setClient(QWidget *client, View *view)
{
    setWidget(client);
    if (view && view->document()) {
        setWindowTitle(view->document()->title());
        connect(view->document(), &Document::titleChanged, this, &QWidget::setWindowTitle);
    }
}

View *MdiChildFrame::view() const
{
    return qobject_cast<View *>(widget());
}

void MdiChildFrame::activateFrame()
{
    show();
    if (auto *main = qobject_cast<MdiMainFrame *>(window()))
        main->showMenuOf(this);
}

void MdiChildFrame::closeEvent(QCloseEvent *event)
{
    View *v = view();
    Document *document = v ? v->document() : nullptr;
    // Views inside this frame go with it, so only one outside it spares the question: with three
    // views, two here and one elsewhere, the frame closes unasked.
    const auto elsewhere = [this](View *other) { return !isAncestorOf(other); };
    if (document && std::none_of(document->views().begin(), document->views().end(), elsewhere)
        && !document->saveModified()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
