// The fee layer's jobs as the master data asks for them (DlFeeJobs): the
// carry-over of customers and balances, the per-category fill after an
// upgrade, the card-book move and the fee-record check. The application installs one.
#pragma once

#include "electricity/master/module/DlFeeJobs.h"

class CDlDfJobs final : public DlFeeJobs
{
public:
    bool CarryOverCustomers(CDatabase *db, const QString &source, const QString &operatorCode, CarriedBefore before,
                            JobProgress &progress, CarryOverNotes &notes) override;
    // Every fee record of the database, in turn.
    bool FillNewPerColumns(CDatabase *db) override;
    bool MoveCardBook(CDatabase *db, const QString &code, const QString &office, const QString &source) override;
    int CheckConsistency(CDatabase *db, bool reportOk) override;
};
