// Where a connection goes: the engine and its settings.
//
// SQLite folder: a data source is a folder; each database is one file
// "<name>.db" in it. SQLite file: one database file on its own (the local
// parameter file). PostgreSQL: `location` is a libpq connection text naming
// one PostgreSQL database; each database of the data source is a schema in it.
#pragma once

#include <QString>

enum class SqlEngineKind { SqliteFolder, SqliteFile, Postgres };

// The engine's name as users know it: "SQLite" or "PostgreSQL".
inline QString SqlEngineName(SqlEngineKind kind)
{
    return kind == SqlEngineKind::Postgres ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
}

struct SqlDataSource
{
    SqlEngineKind kind = SqlEngineKind::SqliteFolder;
    QString location;
    QString user;
    QString password;
    // SQLite: the page cache of each database of a connection, in MiB; 0
    // takes the engine's default, an eighth of the machine's memory.
    int cacheMiB = 0;
};
