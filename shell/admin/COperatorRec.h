// One operator of a year database (a row of OPR: code, name and the
// password as stored) and the store of operators and their rights in
// OPR and PWR.
//
// Codes are compared trimmed; values reach the statements as quoted
// literals. A query that fails shows the statement error box and finds
// nothing. GUI thread only.
#pragma once

#include <QList>
#include <QString>

class CDatabase;

struct COperatorRec
{
    QString strCode;
    QString strName;
    QString strPassword;

    // The operator of that code into `rec`; false when there is none.
    static bool Find(const QString &code, COperatorRec &rec, CDatabase *db);
    // Every operator in code order, the administrator "101" only with
    // `withAdministrator`; returns how many.
    static int LoadAll(QList<COperatorRec> &operators, CDatabase *db, bool withAdministrator);
    // How many PWR rows grant the right to the operator.
    static int RightCount(const QString &code, const QString &right, CDatabase *db);
    // The index of the first operator with exactly that code; 0 when none.
    static int IndexOf(const QString &code, const QList<COperatorRec> &operators);
};
