#include "DlFeeJobs.h"

#include "core/Installed.h"

namespace {

// Without the fee layer no fee data moves: a carry-over or a move that
// needs it is undone, and an upgrade leaves the new columns empty.
class NoFeeJobs final : public DlFeeJobs
{
public:
    bool CarryOverCustomers(CDatabase *, const QString &, const QString &, CarriedBefore, JobProgress &,
                            CarryOverNotes &) override
    {
        return false;
    }
    bool FillNewPerColumns(CDatabase *) override { return false; }
    bool MoveCardBook(CDatabase *, const QString &, const QString &, const QString &) override { return false; }
    int CheckConsistency(CDatabase *, bool) override { return 0; }
};

NoFeeJobs noFeeJobs;
Installed<DlFeeJobs> feeJobs(noFeeJobs);

} // namespace

DlFeeJobs *DlFeeJobs::current()
{
    return feeJobs.current();
}

DlFeeJobs *DlFeeJobs::install(DlFeeJobs *object)
{
    return feeJobs.install(object);
}
