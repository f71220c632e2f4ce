#include "MdiChildFrame.h"

#include "Document.h"
#include "MdiMainFrame.h"
#include "View.h"

#include <QCloseEvent>

#include <algorithm>

MdiChildFrame::MdiChildFrame(QWidget *parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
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
    const auto elsewhere = [this](View *other) { return !isAncestorOf(other); };
    if (document && std::none_of(document->views().begin(), document->views().end(), elsewhere)
        && !document->saveModified()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
