/*
 * Gathers jobs on the fee records behind one class. Three of them pass straight on to the code
 * that does the work; the filling of added columns runs here, record by record.
 */
#include "CDlDfJobs.h"

#include "CDlDf.h"
#include "DlCardBookMove.h"
#include "DlFeeCarryOver.h"
#include "DlFeeCheck.h"
#include "db/CTqDbRd.h"

bool CDlDfJobs::CarryOverCustomers(CDatabase *db, const QString &source, const QString &operatorCode,
                                   CarriedBefore before, JobProgress &progress, CarryOverNotes &notes)
{
    return DlFeeCarryOver::CarryOver(db, source, operatorCode, before, progress, notes);
}

bool CDlDfJobs::FillNewPerColumns(CDatabase *db)
{
    QList<CDlDf> records;
    CTqDbRd rd(0, 0, 2, db);
    if (!rd.Open(QStringLiteral("Select MT,HO From DLDF")))
        return false;
    // The keys are collected before the first update, so no record is rewritten while the select
    // is still being read.
    for (; !rd.IsEOF(); rd.MoveNext()) {
        CDlDf record;
        record.MT = rd.m_strValues[0];
        record.HO = rd.m_strValues[1];
        records << record;
    }
    for (CDlDf &record : records) {
        // The first failure ends the job, and the records after it are not tried.
        if (!record.FillNewPerColumns(*db))
            return false;
    }
    return true;
}

bool CDlDfJobs::MoveCardBook(CDatabase *db, const QString &code, const QString &office, const QString &source)
{
    return DlCardBookMove::MoveCardBook(*db, code, office, source);
}

int CDlDfJobs::CheckConsistency(CDatabase *db, bool reportOk)
{
    return DlFeeCheck::CheckConsistency(*db, reportOk);
}
