/*
 * Keeps the maker of the statistics documents; the templates ask current() at each opening, so one
 * installed after their registration still serves them.
 */
#include "DlStatisticsForms.h"

#include "core/Installed.h"

namespace {

class NoStatisticsForms final : public DlStatisticsForms
{
public:
    CTqDoc *MakeDocument(int) override { return nullptr; }
    View *MakeView(Document *) override { return nullptr; }
};

NoStatisticsForms noForms;
Installed<DlStatisticsForms> statisticsForms(noForms);

} // namespace

DlStatisticsForms *DlStatisticsForms::current()
{
    return statisticsForms.current();
}

DlStatisticsForms *DlStatisticsForms::install(DlStatisticsForms *object)
{
    return statisticsForms.install(object);
}
