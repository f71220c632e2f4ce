#include "MdiChildFrame.h"

#include "Document.h"
#include "View.h"

#include <QCloseEvent>

MdiChildFrame::MdiChildFrame(QWidget *parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void MdiChildFrame::setView(View *view)
{
    setWidget(view);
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
}

void MdiChildFrame::closeEvent(QCloseEvent *event)
{
    View *v = view();
    Document *document = v ? v->document() : nullptr;
    if (document && document->views().size() == 1 && !document->saveModified()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
