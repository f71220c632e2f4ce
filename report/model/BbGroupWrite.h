// Writes to the report-group tables that take effect together or not at
// all: an editor's statement, the uniqueness check of the number it wrote
// and the renumbering of the rows that depend on it.
#pragma once

#include "BbGroupResult.h"
#include "db/BoundSql.h"

#include <QList>

#include <optional>

class CDatabase;

namespace BbGroupWrite {

// The number of rows a "Select Count(*) ..." counts; none when it failed
// (the statement box was shown).
[[nodiscard]] std::optional<int> Count(CDatabase *db, const QString &sql);

// Runs `writes` in one transaction; then `check` (a count) must give
// exactly 1, else everything is undone and the result is `duplicate`;
// then `followUps` run. Ok only when all of it was committed.
BbGroupResult Checked(CDatabase *db, const QList<BoundSql> &writes, const QString &check, BbGroupResult duplicate,
                      const QList<BoundSql> &followUps = {});

// Runs `statements` in one transaction: all take effect or none.
bool All(CDatabase *db, const QList<BoundSql> &statements);

} // namespace BbGroupWrite
