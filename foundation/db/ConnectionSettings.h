// The connection settings kept between runs in group 1202 of the local
// parameter file (data source, user, database, last operator code), the
// password in the per-user credential store, the year database last logged
// into on each data source (group 1203), and the test whether the program
// runs on the machine that serves the data.
#pragma once

#include "CDaoDatabase.h"
#include "CDsnInfo.h"

// Assigns what group 1202 holds; a missing row keeps the value passed in.
// The password comes from the credential store for the loaded data source
// and user, or, when the store has none, from the group's password row.
void LoadConnectionSettings(CDsnInfo *dsn, QString *operatorCode, CDaoDatabase *local);
// Rewrites group 1202 with its five rows (the password row empty) and puts
// the password into the credential store. False when the local file could
// not be written.
bool SaveConnectionSettings(const CDsnInfo &dsn, const QString &operatorCode, CDaoDatabase *local);

// The year database this workstation last logged into on a data source:
// the one the operator last logged into there, else the last of anyone;
// empty when none was or the file could not be read. Data source names
// match whatever their case.
QString LastYearDatabase(CDaoDatabase *local, const QString &dsn, const QString &operatorCode);
// The one the operator himself last logged into there; empty when he
// never did (or the file could not be read).
QString OperatorsLastYearDatabase(CDaoDatabase *local, const QString &dsn, const QString &operatorCode);
// Keeps the year database as the last of the data source and of the
// operator on it; false when the local file could not be written.
bool RememberYearDatabase(CDaoDatabase *local, const QString &dsn, const QString &operatorCode,
                          const QString &database);

// The key under which the credential store keeps a data source's password.
QString ConnectionCredentialKey(const QString &dsn, const QString &user);

bool IsOnServerMachine(CDatabase *db);
