/*
 * Turns a request for a report, by database number or by file path, into a document shown in a
 * child window. OpenReport first searches the windows of the account's main frame and brings a
 * match forward; otherwise it makes the document, its frame and its view, fills the document and
 * only then adds the frame to the MDI area. No list of open reports is kept here: the subwindows
 * are walked on each search, so a report whose window lies outside the main frame is not found.
 * OpenThrough serves callers whose template pointer may be null.
 */
#include "CTqbbDocTemplate.h"

#include "CTqbbDoc.h"
#include "ReportAccount.h"
#include "ReportFrameBars.h"

#include "core/MessageBox.h"
#include "res/StringTable.h"
#include "shell/frame/CTqMainFrm.h"
#include "toolkit/bars/CTqChildFrm.h"
#include "toolkit/desktop/WaitCursor.h"
#include "ui/View.h"

#include <QFileInfo>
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
    // OpenReport counts a database number from 0 up, or a non-empty file path, as stored: number 0
    // is read, number -1 makes a new report.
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

// The file of a path as the file system knows it, or the path itself.
QString SameFile(const QString &path)
{
    // The canonical path is empty for a file that does not exist, hence the absolute path as the
    // fallback.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

// A negative number or an empty path matches nothing, so a request for a new report does not land
// on an open one. A child table's file is compared by its own path, not by its parent's.
bool IsReport(const CTqbbDoc *doc, const QString &path, bool database, int number, const QString &subNumber)
{
    if (database)
        return doc->m_bInDatabase && number >= 0 && doc->nNo == number && doc->sSubNo == subNumber;
    if (doc->m_bInDatabase || path.isEmpty())
        return false;
    const QString own = doc->m_bIsChild ? doc->m_strChildPath : doc->m_strParentPath;
    return !own.isEmpty() && SameFile(own) == SameFile(path);
}

MdiChildFrame *FrameOf(const CTqMainFrm *main, const CTqbbDoc *doc)
{
    if (!main)
        return nullptr;
    for (QMdiSubWindow *window : main->mdiArea()->subWindowList()) {
        auto *frame = qobject_cast<MdiChildFrame *>(window);
        if (frame && frame->view() && frame->view()->document() == doc)
            return frame;
    }
    return nullptr;
}

} // namespace

CTqbbDoc *CTqbbDocTemplate::OpenThrough(CTqbbDocTemplate *docTemplate, const QString &path, bool database, int number,
                                         const QString &subNumber, bool readOnly)
{
    if (docTemplate)
        return docTemplate->OpenReport(path, database, number, subNumber, readOnly, true);
    ShowMessage(QStringLiteral("没有安装报表处理模块！"), MsgButtons::Ok, MsgIcon::Stop);
    return nullptr;
}

QList<CTqbbDoc *> CTqbbDocTemplate::OpenReports(const CTqMainFrm *main)
{
    QList<CTqbbDoc *> reports;
    if (!main)
        return reports;
    for (QMdiSubWindow *window : main->mdiArea()->subWindowList()) {
        auto *frame = qobject_cast<MdiChildFrame *>(window);
        View *view = frame ? frame->view() : nullptr;
        auto *doc = view ? qobject_cast<CTqbbDoc *>(view->document()) : nullptr;
        // A document shown in several windows is listed once, at the place of its first window.
        if (doc && !reports.contains(doc))
            reports.append(doc);
    }
    return reports;
}

CTqbbDoc *CTqbbDocTemplate::FindOpenReport(const CTqMainFrm *main, const QString &path, bool database, int number,
                                           const QString &subNumber)
{
    for (CTqbbDoc *doc : OpenReports(main)) {
        if (IsReport(doc, path, database, number, subNumber))
            return doc;
    }
    return nullptr;
}

// The base class is initialised before the members, so it takes copies of the three makers while
// they are still whole; the moves into the members come afterwards.
CTqbbDocTemplate::CTqbbDocTemplate(ReportAccount &account, MakeReport report, MakeView view, MakeFrame frame)
    : DocTemplate(
        kResourceId, [make = OrPlainReport(report)]() -> Document * { return make(); }, view, frame),
      m_account(account), m_makeReport(OrPlainReport(std::move(report))), m_makeView(std::move(view)),
      m_makeFrame(std::move(frame))
{
}

CTqbbDoc *CTqbbDocTemplate::OpenReport(const QString &path, bool database, int number, const QString &subNumber,
                                       bool readOnly, bool visible)
{
    CTqMainFrm *main = m_account.MainFrame();
    // A report found open is returned as it stands: readOnly and visible are not applied to it.
    if (CTqbbDoc *open = FindOpenReport(main, path, database, number, subNumber)) {
        if (MdiChildFrame *frame = FrameOf(main, open)) {
            frame->mdiArea()->setActiveSubWindow(frame);
            frame->activateFrame();
        }
        return open;
    }
    CTqbbDoc *doc = m_makeReport();
    if (!doc) {
        Refuse();
        return nullptr;
    }
    MdiChildFrame *frame = m_makeFrame ? m_makeFrame() : new CTqChildFrm;
    View *view = frame && m_makeView ? m_makeView(doc) : nullptr;
    // A null frame or a missing view maker ends here too. Without a view nothing joins frame and
    // document yet, so each is deleted by itself.
    if (!view) {
        delete frame;
        delete doc;
        Refuse();
        return nullptr;
    }
    frame->setView(view);
    doc->OpenedBy(this);
    // Fill hands on only the path, so the number, the sub-number and the two flags must stand in
    // the document before it runs.
    doc->nNo = number;
    doc->m_bInDatabase = database;
    doc->sSubNo = subNumber;
    doc->m_bReadOnly = readOnly;
    // The frame takes the document with it.
    if (!Fill(doc, path, database ? number >= 0 : !path.isEmpty())) {
        delete frame;
        return nullptr;
    }
    // The frame joins the main window only after the report was filled, so a failed read leaves no
    // window behind.
    if (main) {
        main->mdiArea()->addSubWindow(frame);
        ReportFrameBars::HideForReport(main);
    }
    view->onInitialUpdate();
    if (visible)
        frame->activateFrame();
    return doc;
}
