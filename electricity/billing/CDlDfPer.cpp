#include "CDlDfPer.h"

#include "CDlDf.h"
#include "db/SqlLiteral.h"

QString CDlDfPer::Insert(const CDlDf &record) const
{
    QStringList values;
    for (const QString *text : {&record.HO, &record.KO, &record.JO, &record.WO, &record.UO, &record.MT, &DJCL})
        values << SqlQuote(*text);
    values << SqlQuote(QString::number(record.CCI)) << SqlQuote(record.T2);
    values << QString::number(DL) << QString::number(DJDL) << QString::number(BhDL);
    for (double amount : {JBDF, DF, LLDF, DJDF, DYDL, QTDF, BhDF, ZN, SZN, YE, BC1, BC2})
        values << QString::asprintf("%lf", amount);
    return QStringLiteral("Insert Into DLDFPer(HO,KO,JO,WO,UO,MT,DJCL,CCI,T2,DL,DJDL,BhDL,JBDF,DF,LLDF,DJDF,DYDL,QTDF,"
                          "BhDF,ZN,SZN,YE,BC1,BC2) Values(%1)")
        .arg(values.join(u','));
}
