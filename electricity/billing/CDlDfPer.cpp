/*
 * Builds the statements that store a fee record's category rows, and splits the record's own
 * amounts over those rows. Values gives a row's figures in the order of kColumns, and both Insert
 * and WriteMonth bind that list, so a new column must go to the same place in both.
 * ShareRecordAmounts changes the rows in memory; it has to run before the statements are built,
 * since they carry the figures the rows held at that moment.
 */
#include "CDlDfPer.h"

#include "CDlDf.h"
#include "util/NumberText.h"

#include <cmath>
#include <iterator>

namespace {

struct SharedPart
{
    double CDlDfPer::*row;
    double CDlDf::*record;
};

// DYDL has to stay the last entry: without lowVoltage the loops stop one entry early and leave the
// rows' DYDL as it was.
const SharedPart kSharedParts[] = {
    {&CDlDfPer::JBDF, &CDlDf::JBDF}, {&CDlDfPer::LLDF, &CDlDf::LLDF}, {&CDlDfPer::QTDF, &CDlDf::QTDF},
    {&CDlDfPer::ZN, &CDlDf::ZN},     {&CDlDfPer::SZN, &CDlDf::SZN},   {&CDlDfPer::BC1, &CDlDf::BC1},
    {&CDlDfPer::BC2, &CDlDf::BC2},   {&CDlDfPer::DYDL, &CDlDf::DYDL},
};

const QString kTable = QStringLiteral("DLDFPer");
const QStringList kColumns = QStringLiteral("HO,KO,JO,WO,UO,MT,DJCL,CCI,T2,DL,DJDL,BhDL,JBDF,DF,LLDF,DJDF,DYDL,QTDF,"
                                            "BhDF,ZN,SZN,YE,BC1,BC2")
                                 .split(u',');
// A row's category; a row stored without one counts as of the empty one.
const QString kCategory = QStringLiteral("coalesce(DJCL,'')");

} // namespace

QVariantList CDlDfPer::Values(const CDlDf &record) const
{
    QVariantList values;
    for (const QString *text : {&record.HO, &record.KO, &record.JO, &record.WO, &record.UO, &record.MT, &DJCL})
        values << *text;
    values << QString::number(record.CCI) << record.T2 << DL << DJDL << BhDL;
    for (double amount : {JBDF, DF, LLDF, DJDF, DYDL, QTDF, BhDF, ZN, SZN, YE, BC1, BC2})
        values << RoundTo(amount, 6);
    return values;
}

BoundSql CDlDfPer::Insert(const CDlDf &record) const
{
    return BoundSql::Insert(kTable, kColumns, Values(record));
}

QList<BoundSql> CDlDfPer::WriteMonth(const CDlDf &record, const QList<CDlDfPer> &rows)
{
    const QVariantList month{record.HO, record.MT};
    QVariantList categories;
    for (const CDlDfPer &row : rows) {
        if (!categories.contains(row.DJCL))
            categories << row.DJCL;
    }
    // With no rows given, no category test is added and the whole month is emptied. A category
    // stored twice goes entirely, because the update further down would write the same values into
    // both of its rows. The values follow the marks: month, categories, month again.
    BoundSql gone(QStringLiteral("Delete From DLDFPer Where HO=? And MT=?"), month);
    if (!categories.isEmpty())
        gone += BoundSql(QStringLiteral(" And (%1 Not In (%2) Or %1 In (Select %1 From DLDFPer Where HO=? And MT=? "
                                        "Group By %1 Having Count(*)>1))")
                             .arg(kCategory, BoundSql::Marks(categories.size())),
                         categories + month);
    QList<BoundSql> statements{gone};
    // The columns a row's update sets: all but the month's key.
    const QStringList assigned = kColumns.mid(1, 4) + kColumns.mid(6);
    const QString ofCategory = QStringLiteral(" Where HO=? And MT=? And %1=?").arg(kCategory);
    QStringList written;
    for (const CDlDfPer &row : rows) {
        const QVariantList values = row.Values(record);
        // A category the customer names twice has a row for each: the
        // second goes in beside the first.
        if (written.contains(row.DJCL)) {
            statements << BoundSql::Insert(kTable, kColumns, values);
            continue;
        }
        written << row.DJCL;
        const QVariantList key = month + QVariantList{row.DJCL};
        // Both mid ranges cut the values as they cut the columns: 1 to 4 is KO to UO, 6 onward is
        // DJCL to BC2, which leaves out HO at 0 and MT at 5. If the row is stored, the update
        // changes it and the insert finds it there; if not, the update touches nothing and the
        // insert adds it.
        statements << BoundSql(QStringLiteral("Update DLDFPer Set %1=?").arg(assigned.join(QStringLiteral("=?,")))
                                   + ofCategory,
                               values.mid(1, 4) + values.mid(6) + key)
                   << BoundSql::InsertIfNone(kTable, kColumns, values, BoundSql(ofCategory, key));
    }
    return statements;
}

void CDlDfPer::ShareRecordAmounts(const CDlDf &record, QList<CDlDfPer> &rows, const QList<double> &ratios,
                                  bool lowVoltage)
{
    const qsizetype parts = std::size(kSharedParts) - (lowVoltage ? 0 : 1);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // A row without an entry in `ratios` counts with ratio 0.
        for (qsizetype p = 0; p < parts; ++p)
            rows[i].*kSharedParts[p].row = RoundTo(ratios.value(i) * (record.*kSharedParts[p].record), 2);
        rows[i].YE = 0;
    }
    if (rows.isEmpty())
        return;
    // A record amount of 100.00 over three rows of ratio 1/3 gives 33.33 each, 99.99 together, so
    // the first row becomes 33.34. Ratios that do not add up to 1 leave their whole gap on the
    // first row too.
    for (qsizetype p = 0; p < parts; ++p) {
        const SharedPart &part = kSharedParts[p];
        double sum = 0;
        for (const CDlDfPer &row : std::as_const(rows))
            sum += row.*part.row;
        if (std::fabs(sum - record.*part.record) > 0.001)
            rows.first().*part.row = RoundTo(rows.first().*part.row + record.*part.record - sum, 2);
    }
    rows.first().YE = record.YE;
}
