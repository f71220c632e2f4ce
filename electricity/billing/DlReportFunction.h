// The electricity module's report function
//   dl(period, item, card books, industries, nodes, tariffs, month, database)
// which gives one count or one sum of statistic item `item` (customers,
// energies, fees; CDlDataType::GetStatItems) for the months the period code
// selects, from the year database the last argument names: from the
// customer versions and fee records (UserInfo, DLDF, DLDFPer) of a business
// set, or from the summary tables Dlrpt0 to Dlrpt3 of a set of this
// edition (its name begins with the program's data code).
//
// The period code's first letter restricts the fee month (M the month, Y
// the year up to it, L earlier years, else none), its second the
// settlement month (M in it, m not in it, Y in the year up to it, y not by
// its end, else none). The four code lists are ";"-separated code prefixes
// (or expressions giving them); each code reaches the statement bound, as
// a LIKE pattern with an explicit escape and, a code of digits, also as a
// range of its column that the column's index serves (DlCodePrefix). The
// month defaults to the report variable #y and the database to #z; the
// database must be one of the data source's, and the month's year is the
// named database's own.
//
// Arguments run as parts of the calling report evaluator (CCaculateChild);
// the statement runs on its connection, and the program's data code and the
// default year are those of the evaluator's account, so a dl() call runs on
// whatever connection the calculation was given. While the evaluator shares work (a
// report calculation), the cells that read the same rows are answered from
// one grouped reading of them (DlSharedAggregates), which sums the items
// that the calculation's dl() calls ask for: the first call plans every
// call of the formulas the calculation gives (m_plannedFormulas) before it
// is answered. Otherwise each call runs its own statement. Nothing is
// written. GUI thread only.
#pragma once

#include "electricity/master/module/DlFormulaFunction.h"

class DlReportFunction final : public DlFormulaFunction
{
public:
    // 0 for any name but "dl" and for an evaluator that is no report
    // evaluator.
    int Evaluate(CCaculate *evaluator, const QString &name, const QString &args, QString &value,
                 int &type) override;
};
