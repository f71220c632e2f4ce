// The template of report windows (document string 304): it makes a report
// document with its child frame and views and opens a stored report or a
// new one in it. A report that is open already (the same report of the
// database, or the same file) is not opened twice: its window comes to the
// front.
//
// The report module gives it the account its documents work in (which the
// template hands to each document it opens), its documents (ReportModuleDoc,
// which answer the documents' questions with the module's dialogs), the
// views and the frame of report windows; without a document maker it makes
// plain report documents, without a frame it uses the common child frame.
// Windows open in the account's main frame; without one they stay on their
// own. GUI thread only.
#pragma once

#include "ui/DocTemplate.h"

#include <QList>

#include <functional>

class CTqbbDoc;
class CTqMainFrm;
class ReportAccount;

class CTqbbDocTemplate : public DocTemplate
{
public:
    static constexpr int kResourceId = 304;
    using MakeReport = std::function<CTqbbDoc *()>;

    // A null `report` makes plain report documents. The account outlives
    // the template.
    CTqbbDocTemplate(ReportAccount &account, MakeReport report, MakeView view, MakeFrame frame = {});

    ReportAccount &Account() const { return m_account; }

    // Opens report `number` (with `subNumber` for a child table) of the
    // year database, or the report file `path`; a negative number or an
    // empty path makes a new report. Null when the document or its frame
    // could not be made (with a message) or the report could not be read
    // (the reader said why); nothing stays open then.
    CTqbbDoc *OpenReport(const QString &path, bool database, int number, const QString &subNumber, bool readOnly,
                         bool visible);

    // Opens a report as OpenReport does, its window made visible, through
    // `docTemplate`; without one "没有安装报表处理模块！". Null when nothing
    // was opened.
    static CTqbbDoc *OpenThrough(CTqbbDocTemplate *docTemplate, const QString &path, bool database, int number,
                                 const QString &subNumber, bool readOnly);
    // The report of that number or file open in the windows of `main`;
    // null when there is none.
    static CTqbbDoc *FindOpenReport(const CTqMainFrm *main, const QString &path, bool database, int number,
                                    const QString &subNumber);
    // The reports open in the windows of `main`, in the windows' order;
    // none without a main frame.
    static QList<CTqbbDoc *> OpenReports(const CTqMainFrm *main);

private:
    ReportAccount &m_account;
    MakeReport m_makeReport;
    MakeView m_makeView;
    MakeFrame m_makeFrame;
};
