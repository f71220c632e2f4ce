// Makes the connection to a data source, with the engine that serves it.
//
// The SQLite engine is part of the program. The PostgreSQL engine lives in
// a library of its own (libtq_postgres.so), loaded the first time a
// PostgreSQL data source is opened, so that the program does not load
// libpq and the libraries it needs for the embedded data source. The
// library is looked for beside the program first, then beside the library
// of this code, where the build puts it. Thread-safe.
#pragma once

#include "SqlEngine.h"

#include <memory>

class SqlEngineFactory
{
public:
    // Connects to the data source with "master" as the current database.
    // Returns null and fills *error when the data source cannot be reached
    // or its engine cannot be loaded.
    static std::unique_ptr<SqlEngine> connect(const SqlDataSource &source, QString *error);

    // The function the PostgreSQL engine library exports under the name
    // "tqConnectPostgres": a started engine, or null with *error.
    using Connect = SqlEngine *(const SqlDataSource &source, QString *error);
};
