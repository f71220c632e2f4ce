// The page cache our engine gives a SQLite database on this machine, as
// the statement that gives a plain sqlite3 connection the same: the peers
// then read and write from memory as much as ours does.
#pragma once

#include <QByteArray>

// "PRAGMA cache_size = <our size>".
QByteArray OurSqliteCachePragma();
