// The named data sources of this workstation: an INI file "datasources.ini"
// in the program folder, one section per name with the engine and its
// settings:
//
//   [MQIS]                       [Server]
//   engine=sqlite                engine=postgres
//   folder=/path/to/data         connection=host=db1 dbname=wexdol
//   cache_mib=512
//
// cache_mib, optional, sizes SQLite's page cache of each database (in MiB;
// without it the engine takes its default).
// "MQIS", the default data source, is the embedded SQLite folder "data" of
// the program folder unless the file defines it. Names are matched without
// regard to case. Users and passwords are never kept here. save() and
// remove() write the file whole (IniFile): false, the old file kept, when
// that fails.
//
// A file that cannot be read (no regular file, larger than a settings file
// may be) or is damaged (a line neither a section header nor a key, a key
// outside any section, a key or a section given twice, bytes that are not
// UTF-8, a NUL byte) defines no data source, "MQIS" included: a name it
// meant for a server never stands for the embedded folder or another
// section.
// problem() then says so, naming the file and its first damaged line, and
// names() lists none. Nor do save() and remove() write over such a file:
// they tell the operator why and keep its bytes.
#pragma once

#include "sql/SqlDataSource.h"

#include <QStringList>

#include <optional>

class DataSourceList
{
public:
    static QString defaultName() { return QStringLiteral("MQIS"); }

    // The data source of that name, or none when it is not defined.
    static std::optional<SqlDataSource> find(const QString &name);
    // Why the file defines no data source, for the operator; empty when it
    // can be read (or there is none).
    static QString problem();
    static QStringList names();
    static bool save(const QString &name, const SqlDataSource &source);
    static bool remove(const QString &name);
    // The list's file, "datasources.ini" of the program folder.
    static QString filePath();
};
