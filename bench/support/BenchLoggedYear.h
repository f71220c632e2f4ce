// A year database of the benchmarks' data source (BenchDataSource) without
// customers, with the tables of every module, and the electricity product's
// application logged into it as operator 101: as at login, a year of an
// earlier layout is brought to this one. One per process.
#pragma once

#include "BenchDataSource.h"

#include "electricity/master/module/CDlReportApp.h"

class BenchLoggedYear
{
public:
    explicit BenchLoggedYear(const QString &year);

    bool ok() const { return m_ok; }
    const BenchDataSource &data() const { return m_data; }

private:
    CDlReportApp m_app;
    BenchDataSource m_data;
    bool m_ok = false;
};
