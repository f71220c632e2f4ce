// A change of one system parameter as the edit dialog asks for it: the
// entered value checked against the stored one and its range, the change
// operation of the parameter (for the price-part count the customer
// table's columns, for a code length every stored code of its kind, each
// together with the stored value in one transaction), the warning prompt,
// and the stored row.
#pragma once

#include <QString>

class CDatabase;

class SysParamChange
{
public:
    // True: the dialog closes (stored, unchanged, or a change refused or
    // declined that keeps the old value); false: it stays open.
    static bool Apply(int kind, int index, const QString &entered);

    // The prompt before any change; true for Yes.
    static bool AskWarning();
    // Adds or drops the price-part columns of UserInfo between the counts;
    // false, having told the operator, when a statement failed. Runs inside
    // the caller's transaction.
    static bool ChangePricePartColumns(CDatabase *db, int oldCount, int newCount);
    // Asks, highest part first, before parts that hold customers' tariff
    // categories are dropped; false at the first No.
    static bool ConfirmPricePartDrop(CDatabase *db, int oldCount, int newCount);

private:
    static bool ApplyInteger(CDatabase *db, int index, int oldValue, const QString &entered);
    static bool ChangePricePartCount(CDatabase *db, int oldCount, int newCount, const QString &entered);
};
