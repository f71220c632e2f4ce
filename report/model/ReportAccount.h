// The account that report work runs in, handed down by whoever starts the
// work: the connection to the year database, its year, the program's data
// code (the start of the names of this edition's year databases), the
// logged-in operator, and the main frame that report windows open in.
//
// The report template takes the account when its module registers it and
// gives it to every document it opens (CTqbbDoc::SetAccount); a calculation
// (CCaculateChild) takes it from its caller. This class holds the values it
// was given and no main frame: a test, or a job that runs on a connection of
// its own (a report save, a calculation and the dl() calls in it), makes
// one; the report module's ApplicationReportAccount reads the application's
// open account set at every call instead, so that documents left open over a
// new login work in the new one. GUI thread only, as the reports are.
#pragma once

#include <QString>

class CDatabase;
class CTqMainFrm;

class ReportAccount
{
public:
    ReportAccount() = default;
    explicit ReportAccount(CDatabase *database, int year = 0, const QString &dataCode = {},
                           const QString &operatorCode = {}, const QString &operatorName = {});
    virtual ~ReportAccount() = default;

    // The year database; null when none is open.
    virtual CDatabase *Database() const { return m_pDatabase; }
    virtual int Year() const { return m_nYear; }
    virtual QString DataCode() const { return m_strDataCode; }
    virtual QString OperatorName() const { return m_strOperatorName; }
    // The system administrator "101", who runs none of the report
    // directory's commands; so too when no operator is known.
    virtual bool IsAdministrator() const;
    // The main frame that report windows open in; null when there is none.
    virtual CTqMainFrm *MainFrame() const { return nullptr; }
    // A report file named as a document's path goes to the top of the
    // recent-file list of the File menu; here there is none.
    virtual void AddToRecentFiles(const QString &) {}

private:
    CDatabase *m_pDatabase = nullptr;
    int m_nYear = 0;
    QString m_strDataCode;
    QString m_strOperatorCode;
    QString m_strOperatorName;
};
