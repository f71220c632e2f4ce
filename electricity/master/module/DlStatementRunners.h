// Runners that execute one statement many times, each run restricted to
// one slice of the customers: once per card book (KO LIKE '<code>%') or
// once per customer-number prefix (HO LIKE '<prefix>%'), the code bound.
// Each stops at the first run that fails (whose statement error box has
// shown) and returns false; true when every run succeeded. Slices that
// could not be read run nothing and give false. Customers whose card-book
// field begins with no listed card book belong to no slice.
#pragma once

#include "db/BoundSql.h"

#include <QStringList>

#include <optional>

class CDatabase;

// The statement followed by " Where " (when it holds no "Where") or
// " And ", and the card-book condition; once per given code, or per card
// book of the database without codes. The statement's values are bound
// first, then the card book's pattern. Shows the wait box.
bool ExecPerCardBook(const BoundSql &sql, CDatabase *db, const QStringList *codes = nullptr);
// head + " KO LIKE '<code>%'" + tail per card book of the open year
// database; the caller shows the wait box.
bool ExecPerCardBookNoWait(const QString &head, const QString &tail);
// The statement followed by " HO LIKE '<prefix>%'" per distinct prefix of
// the customer numbers on the open year database.
bool ExecPerAccountPrefix(const QString &sql);
// The distinct customer-number prefixes (the number's length less 2) of
// the database, in place of the list's; how many, none (the list emptied)
// when they could not be read.
[[nodiscard]] std::optional<int> LoadAccountPrefixes(CDatabase &db, QStringList &prefixes);
