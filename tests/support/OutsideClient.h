// A client of a year database outside the program, as an administrator's
// shell (the sqlite3 shell, psql) is one: the client library alone, with
// nothing of the program's code, so that what it writes moves none of the
// program's stamps or marks. Each statement in a transaction of its own
// (several statements of one text in one transaction).
#pragma once

#include "TestDataSource.h"

#include <QString>

struct sqlite3;
struct pg_conn;

class OutsideClient
{
public:
    OutsideClient(const TestDataSource &source, const QString &database);
    ~OutsideClient();
    OutsideClient(const OutsideClient &) = delete;
    OutsideClient &operator=(const OutsideClient &) = delete;

    // Runs the statements, returning no rows, in one transaction; false
    // (with the engine's message in a test failure) when they failed.
    bool Exec(const QString &sql);

private:
    sqlite3 *m_sqlite = nullptr;
    pg_conn *m_pg = nullptr;
};
