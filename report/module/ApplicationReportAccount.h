// The account of the running application as report work sees it: the open
// account set's connection, year and operator, the program's data code and
// the main frame with its recent-file list, read at every call, so that a
// report window left open over a new login works in the new one. Without an
// application there is no database, no operator (who counts as the
// administrator) and no main frame.
//
// The report module hands it to its report template and to the calculations
// it starts; windows and commands may use Instance() to hand it down. GUI
// thread only.
#pragma once

#include "report/model/ReportAccount.h"

class ApplicationReportAccount final : public ReportAccount
{
public:
    static ApplicationReportAccount &Instance();

    CDatabase *Database() const override;
    int Year() const override;
    QString DataCode() const override;
    QString OperatorName() const override;
    bool IsAdministrator() const override;
    CTqMainFrm *MainFrame() const override;
    void AddToRecentFiles(const QString &path) override;
};
