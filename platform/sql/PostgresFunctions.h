// The compatibility functions on PostgreSQL (len, stuff, isnull, charindex,
// replicate, space; left and right are built in), giving the same results
// as the embedded engine's, and the engine's look whether the database a
// session has open is still the one it opened (same_database, failing with
// sameDatabaseState() when it is not). They live as SQL functions in a
// schema of their own that every connection puts on its search path.
//
// The schema is made by the first connection that finds it missing or of
// an older version; a transaction-level advisory lock keeps connections
// that start together from making it twice.
#pragma once

#include <QString>

struct pg_conn;

class PostgresFunctions
{
public:
    static QString schema();
    // The SQLSTATE with which same_database(name, schemas) fails when the
    // schema of that name is none of those given.
    static const char *sameDatabaseState() { return "TQ001"; }
    // Makes the schema when it is missing; false with *error when that fails.
    static bool install(pg_conn *conn, QString *error);
};
