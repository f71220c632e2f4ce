/*
 * Clears the main frame for an opened report and brings its bars back when the last document goes.
 * The restore first walks the MDI area's windows, and only a view of a document other than the
 * closing one holds it back.
 */
#include "ReportFrameBars.h"

#include "shell/frame/COutBox.h"
#include "shell/frame/CTqApp.h"
#include "shell/frame/CTqMainFrm.h"
#include "shell/frame/CTqTemplateBox.h"
#include "ui/Document.h"
#include "ui/MdiChildFrame.h"
#include "ui/View.h"

#include <QMdiArea>
#include <QStatusBar>
#include <QToolBar>

namespace {

bool OtherDocumentWindowOpen(CTqMainFrm *frame, const Document *closing)
{
    for (QMdiSubWindow *window : frame->mdiArea()->subWindowList()) {
        auto *child = qobject_cast<MdiChildFrame *>(window);
        View *view = child ? child->view() : nullptr;
        // A frame without a view is one being destroyed.
        if (view && view->document() != closing)
            return true;
    }
    return false;
}

} // namespace

namespace ReportFrameBars {

void HideForReport(CTqMainFrm *frame)
{
    if (!frame)
        return;
    frame->TemplateBox()->hide();
    if (frame->OutBox())
        frame->OutBox()->hide();
    frame->statusBar()->hide();
    if (frame->ToolBar())
        frame->ToolBar()->hide();
}

bool RestoreAfterLast(CTqMainFrm *frame, const Document *closing)
{
    // Two windows left of the closing document and none of another still count as none left, so
    // the frame is restored.
    if (!frame || OtherDocumentWindowOpen(frame, closing))
        return false;
    frame->RestoreAfterLastDocument();
    return true;
}

} // namespace ReportFrameBars
