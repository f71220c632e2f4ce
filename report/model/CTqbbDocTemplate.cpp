#include "CTqbbDocTemplate.h"

#include "CTqbbDoc.h"
#include "ReportFrameBars.h"

#include "core/MessageBox.h"
#include "res/StringTable.h"
#include "shell/frame/CTqApp.h"
#include "shell/frame/CTqMainFrm.h"
#include "toolkit/bars/CTqChildFrm.h"
#include "toolkit/desktop/WaitCursor.h"
#include "ui/View.h"

#include <QMdiArea>

namespace {

CTqbbDocTemplate::MakeReport OrPlainReport(CTqbbDocTemplate::MakeReport report)
{
    if (report)
        return report;
    return [] { return new CTqbbDoc; };
}

void Refuse()
{
    ShowMessage(LoadResourceString(61700), MsgButtons::Ok, MsgIcon::Stop);
}

// Reads the stored report, or makes a new one when none is named.
bool Fill(CTqbbDoc *doc, const QString &path, bool stored)
{
    if (stored) {
        WaitCursor wait;
        if (!doc->onOpenDocument(path))
            return false;
        doc->SetPathName(path, true);
        return true;
    }
    doc->SetPathName(path, false);
    return doc->onNewDocument();
}

} // namespace

CTqbbDocTemplate::CTqbbDocTemplate(MakeReport report, MakeView view, MakeFrame frame)
    : DocTemplate(
        kResourceId, [make = OrPlainReport(report)]() -> Document * { return make(); }, view, frame),
      m_makeReport(OrPlainReport(std::move(report))), m_makeView(std::move(view)), m_makeFrame(std::move(frame))
{
}

CTqbbDoc *CTqbbDocTemplate::OpenReport(const QString &path, bool database, int number, const QString &subNumber,
                                       bool readOnly, bool visible)
{
    CTqbbDoc *doc = m_makeReport();
    if (!doc) {
        Refuse();
        return nullptr;
    }
    MdiChildFrame *frame = m_makeFrame ? m_makeFrame() : new CTqChildFrm;
    View *view = frame ? m_makeView(doc) : nullptr;
    if (!view) {
        delete frame;
        delete doc;
        Refuse();
        return nullptr;
    }
    frame->setView(view);
    doc->nNo = number;
    doc->m_bInDatabase = database;
    doc->sSubNo = subNumber;
    doc->m_bReadOnly = readOnly;
    // The frame takes the document with it.
    if (!Fill(doc, path, database ? number >= 0 : !path.isEmpty())) {
        delete frame;
        return nullptr;
    }
    CTqMainFrm *main = GetTqApp() ? GetTqApp()->MainFrame() : nullptr;
    if (main) {
        main->mdiArea()->addSubWindow(frame);
        ReportFrameBars::HideForReport(main);
    }
    view->onInitialUpdate();
    if (visible)
        frame->activateFrame();
    return doc;
}
