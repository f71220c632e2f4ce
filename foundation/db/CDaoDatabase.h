// The local parameter file: one SQLite file beside the program's settings,
// reached through TQ_Dbset and DaoSelectString.
//
// Statements on it are not guarded: Execute() returns false with
// GetLastError() and shows no message, and the caller decides.
#pragma once

#include "CDatabase.h"

class CDaoDatabase : public CDatabase
{
public:
    // Opens the file, creating an empty one when it is missing.
    bool Open(const QString &path);
    // Runs a statement, with `params` bound to its "?" marks in order.
    bool Execute(const QString &sql, const QVariantList &params = {});
};
