// What the master data asks of the customers' versions, which the customer
// layer keeps: when a network period starts in a month, every current
// version that began earlier is closed before it and reopened from it.
//
// The customer layer implements it; the application installs one object
// for its whole life (tests install their own). GUI thread only.
#pragma once

#include <QString>

class CDatabase;

class DlCustomerVersions
{
public:
    virtual ~DlCustomerVersions() = default;

    // False when a statement failed; the caller's transaction then undoes
    // the whole period.
    virtual bool SplitAtPeriod(CDatabase &db, const QString &month) = 0;

    // The installed object; while none is, one that splits nothing and
    // answers false.
    static DlCustomerVersions *current();
    // Null installs that fallback again; gives the one installed before.
    static DlCustomerVersions *install(DlCustomerVersions *object);
};
