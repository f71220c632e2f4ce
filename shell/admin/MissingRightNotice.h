// What the operator is told when he asks for what a right of his would
// allow and he lacks it: which right (its code and name) and who can help,
// the operators who hold it, and the administrator "101", who grants it
// in "操作员及操作权限" (he holds no module right himself: he grants it to
// an operator, who logs in to use it). GUI thread only.
#pragma once

#include <QString>

class CDatabase;

// The notice for `what` (a document's name) needing the right `right` of
// the logged-in operator, with the operators of `db` who hold it; without
// them when they could not be read (the read's box has shown).
QString MissingRightNotice(const QString &what, const QString &right, CDatabase *db);
