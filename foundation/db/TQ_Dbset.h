// A recordset on the local parameter file whose columns are bound by name:
// value i of each kind reads the column named in the matching name array,
// which the caller fills after construction and before Open(). A computed
// column is named "Expr1000", "Expr1001", ... after its position in the
// select list counted from 0, as the local engine of the system named them.
//
// Errors are not shown: Open() returns false and GetLastError() says why.
#pragma once

#include "CBoundRecordset.h"
#include "CDaoDatabase.h"

class TQ_Dbset : public CBoundRecordset
{
public:
    TQ_Dbset(int nLongs, int nDoubles, int nTexts, CDaoDatabase *db);

    void SetColumns(int nLongs, int nDoubles, int nTexts, CDaoDatabase *db);
    // Runs the select, with `params` bound to its "?" marks in order.
    bool Open(const QString &sql, const QVariantList &params = {});

    QStringList m_lNames;
    QStringList m_dNames;
    QStringList m_strNames;

private:
    void SizeNames();
};
