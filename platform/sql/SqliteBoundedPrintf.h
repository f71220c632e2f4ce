// SQLite's printf and format on a confined connection (SqliteEngine), with
// the width and precision a call asks for measured before it runs. SQLite's
// own printf stops writing at the connection's longest value, but goes on
// counting the characters a huge width or precision asks for, one by one and
// deaf to sqlite3_interrupt: printf('%.*c', 2000000000, 'x') kept a batch
// running for many seconds after its 取消. So a width, or the precision of
// anything but a text (where it only cuts), longer than the connection's
// longest value fails the call as too big at once; a call within the bound
// is SQLite's own, run on a private in-memory connection of the same bound,
// and a result past the bound fails as too big too, where SQLite's gives
// null.
//
// Used on the thread of the connection it is installed on.
#pragma once

struct sqlite3;

class SqliteBoundedPrintf
{
public:
    // Puts printf and format of `db` under the bound; false when SQLite
    // refused.
    static bool install(sqlite3 *db);
};
