// A child table's values and directory row stored under report nNo, as
// the report tree's new child tables and a copy store them: a job of the
// report store's gate.
#pragma once

#include "report/model/CTqbbData.h"
#include "report/model/CTqbbDataStore.h"

inline bool StoreChildTable(const CTqbbDataStore &store, const CTqbbData &image, int nNo, const QString &subNo)
{
    return store.WriteReport(nNo,
                             [&](const ReportRowWriter &rows) { return rows.WriteBbInfo6(image, nNo, subNo, true); });
}
