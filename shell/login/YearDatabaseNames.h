// The year databases of a product as the data source's catalogue lists
// them: each is named by the product's three-character data code, the
// four-digit account-set number and the four-digit year; nothing else
// records the account sets.
#pragma once

#include <QStringList>

class CDatabase;

// The eight characters after the data code (set number and year) of every
// database named by the data code and exactly eight more characters, in
// name order. The data code is matched without regard to case.
QStringList YearDatabaseTails(CDatabase *db, const QString &dataCode);
