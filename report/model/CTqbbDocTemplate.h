// The template of report windows (document string 304): it makes a report
// document with its child frame and views and opens a stored report or a
// new one in it. A report that is open already (the same report of the
// database, or the same file) is not opened twice: its window comes to the
// front.
//
// The report module gives it its documents (ReportModuleDoc, which answer
// the documents' questions with the module's dialogs), the views and the
// frame of report windows; without a document maker it makes plain report
// documents, without a frame it uses the common child frame. GUI thread
// only.
#pragma once

#include "ui/DocTemplate.h"

#include <QList>

#include <functional>

class CTqbbDoc;

class CTqbbDocTemplate : public DocTemplate
{
public:
    static constexpr int kResourceId = 304;
    using MakeReport = std::function<CTqbbDoc *()>;

    // A null `report` makes plain report documents.
    CTqbbDocTemplate(MakeReport report, MakeView view, MakeFrame frame = {});

    // Opens report `number` (with `subNumber` for a child table) of the
    // year database, or the report file `path`; a negative number or an
    // empty path makes a new report. Null when the document or its frame
    // could not be made (with a message) or the report could not be read
    // (the reader said why); nothing stays open then.
    CTqbbDoc *OpenReport(const QString &path, bool database, int number, const QString &subNumber, bool readOnly,
                         bool visible);

    // Opens a report as OpenReport does, its window made visible, through
    // the first report template of the application; without one
    // "没有安装报表处理模块！". Null when nothing was opened.
    static CTqbbDoc *OpenInApplication(const QString &path, bool database, int number, const QString &subNumber,
                                       bool readOnly);
    // The open report of that number or file; null when there is none.
    static CTqbbDoc *FindOpenReport(const QString &path, bool database, int number, const QString &subNumber);
    // The reports open in the main frame's windows, in the windows' order.
    static QList<CTqbbDoc *> OpenReports();

private:
    MakeReport m_makeReport;
    MakeView m_makeView;
    MakeFrame m_makeFrame;
};
