// The table and column names that CREATE TABLE and ALTER TABLE ... ADD
// statements declare, in the case they are written.
//
// The server engine folds unquoted names to lower case, while files of the
// system (backup archives, exchange files) carry the names as the schema
// declares them. The server engine records the declared names found here
// beside the catalogue so that it can give them back.
#pragma once

#include <QList>
#include <QString>

class SqlDeclaredNames
{
public:
    struct Column
    {
        QString reference; // as the statement writes it, quotes included
        QString name;      // the declared name, quotes removed
    };

    struct Table
    {
        QString reference; // as the statement names the table, schema included
        QString name;      // the declared table name; empty for ALTER TABLE
        QList<Column> columns;
    };

    // One entry for each CREATE TABLE statement and for each ALTER TABLE
    // statement that adds columns, in the order of the text; statements
    // are separated by top-level semicolons.
    static QList<Table> parse(const QString &sql);
};
