// What a confined SQLite connection (SqliteEngine::openConfined) lets a
// statement do, judged by what SQLite's authorizer is asked as it prepares
// the statement and by the statement's first word. It lets through what SQL
// maintenance needs and refuses the rest, including whatever a later SQLite
// adds (an action, a function, a kind of statement):
//
// - statements that begin with SELECT, VALUES, WITH, INSERT, REPLACE,
//   UPDATE, DELETE, CREATE, DROP or PRAGMA (VACUUM, REINDEX and the like are
//   refused by their word even where the authorizer is not asked);
// - reading any table, recursive queries;
// - inserting, updating and deleting rows of the database's tables, but for
//   SQLite's own (its statistics, the counters of AUTOINCREMENT); in the
//   temporary database any;
// - creating and dropping tables, views and indexes of the temporary
//   database (they go with the connection); no trigger (a temporary one
//   may be on a table of the database), no virtual table;
// - the pragmas that answer a question about a table or an index
//   (table_info, table_xinfo, table_list, index_info, index_xinfo,
//   index_list, foreign_key_list, foreign_key_check, integrity_check,
//   quick_check);
// - SQLite's own functions for texts, numbers, dates and values, its
//   aggregates and window functions (see the list in the source), and the
//   compatibility functions (SqliteFunctions).
//
// Attaching, detaching, altering, REINDEX, ANALYZE, every other pragma and
// function (load_extension, fts3_tokenizer, ...) and the statements that
// begin, end or split a transaction are refused; the engine lets its own
// transaction statements through (controlsTransaction()).
//
// Plain functions without state; any thread.
#pragma once

#include <QByteArrayView>
#include <QString>

class SqliteConfinement
{
public:
    // What the authorizer's action asks that the connection refuses, named
    // as a statement would name it; empty when it is let through.
    static QString refusal(int action, const char *first, const char *second, const char *database);
    // Whether the action begins, ends or splits a transaction.
    static bool controlsTransaction(int action);
    // Whether a statement that begins with this word (in any case) may
    // run.
    static bool admitsStatement(QByteArrayView word);
};
