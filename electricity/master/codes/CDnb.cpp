/*
 * Reads the meter models into a list, from which FindInArray then copies one by its code without
 * another query.
 */
#include "CDnb.h"

#include "db/CTqDbRd.h"
#include "shell/frame/CTqApp.h"

std::optional<int> CDnb::LoadAll(QList<CDnb> &list, CDatabase *db)
{
    list.clear();
    // The 4 and the 2 match the integer and text columns of the Select, so both must change with
    // it.
    CTqDbRd rd(4, 0, 2, db ? db : GetAppDatabase());
    const QString sql = QStringLiteral("Select ZL,XL,L0,L1,KNO,NA From Dnb Order By KNO");
    if (!rd.Open(sql))
        return std::nullopt;
    for (; !rd.IsEOF(); rd.MoveNext()) {
        CDnb model;
        model.ZL = rd.m_lValues[0];
        model.XL = rd.m_lValues[1];
        model.L0 = rd.m_lValues[2];
        model.L1 = rd.m_lValues[3];
        model.KNO = rd.m_strValues[0];
        model.NA = rd.m_strValues[1];
        list.append(model);
    }
    // A row that could not be fetched ends the rows early.
    if (rd.GetLastError().isEmpty())
        return int(list.size());
    // Rows read before the failure are dropped, so no partial list gets out.
    list.clear();
    return std::nullopt;
}

void CDnb::FindInArray(const QString &code, const QList<CDnb> &list)
{
    for (const CDnb &model : list) {
        if (model.KNO == code) {
            *this = model;
            return;
        }
    }
}
