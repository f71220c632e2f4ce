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

const SharedPart kSharedParts[] = {
    {&CDlDfPer::JBDF, &CDlDf::JBDF}, {&CDlDfPer::LLDF, &CDlDf::LLDF}, {&CDlDfPer::QTDF, &CDlDf::QTDF},
    {&CDlDfPer::ZN, &CDlDf::ZN},     {&CDlDfPer::SZN, &CDlDf::SZN},   {&CDlDfPer::BC1, &CDlDf::BC1},
    {&CDlDfPer::BC2, &CDlDf::BC2},   {&CDlDfPer::DYDL, &CDlDf::DYDL},
};

} // namespace

BoundSql CDlDfPer::Insert(const CDlDf &record) const
{
    QVariantList values;
    for (const QString *text : {&record.HO, &record.KO, &record.JO, &record.WO, &record.UO, &record.MT, &DJCL})
        values << *text;
    values << QString::number(record.CCI) << record.T2 << DL << DJDL << BhDL;
    for (double amount : {JBDF, DF, LLDF, DJDF, DYDL, QTDF, BhDF, ZN, SZN, YE, BC1, BC2})
        values << RoundTo(amount, 6);
    return BoundSql::Insert(QStringLiteral("DLDFPer"),
                              QStringLiteral("HO,KO,JO,WO,UO,MT,DJCL,CCI,T2,DL,DJDL,BhDL,JBDF,DF,LLDF,DJDF,DYDL,QTDF,"
                                             "BhDF,ZN,SZN,YE,BC1,BC2")
                                  .split(u','),
                              values);
}

void CDlDfPer::ShareRecordAmounts(const CDlDf &record, QList<CDlDfPer> &rows, const QList<double> &ratios,
                                  bool lowVoltage)
{
    const qsizetype parts = std::size(kSharedParts) - (lowVoltage ? 0 : 1);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        for (qsizetype p = 0; p < parts; ++p)
            rows[i].*kSharedParts[p].row = RoundTo(ratios.value(i) * (record.*kSharedParts[p].record), 2);
        rows[i].YE = 0;
    }
    if (rows.isEmpty())
        return;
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
