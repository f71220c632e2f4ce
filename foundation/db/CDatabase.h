// A connection to one database of a data source, as the SQL helpers and the
// recordsets take it: the year database of an account set, "master", or
// another database of the same data source opened by name.
//
// Failures here return false with GetLastError() and show nothing; the
// helpers decide what the user sees. From BeginTrans until the
// transaction has ended the connection counts as one that holds a write
// transaction (WriteTransactions): the boxes that only tell wait for its
// end. One thread at a time.
#pragma once

#include "sql/SqlEngine.h"

#include <memory>

class CDatabase
{
public:
    CDatabase();
    virtual ~CDatabase();
    CDatabase(const CDatabase &) = delete;
    CDatabase &operator=(const CDatabase &) = delete;

    // Connects to the data source and makes `database` current.
    bool Open(const SqlDataSource &source, const QString &database);
    // A connection of its own to the current database of `from`, for
    // statements whose text comes from outside: it reaches that database
    // alone, and what they set goes when it closes (SqlEngine::openConfined).
    bool OpenConfined(const CDatabase &from);
    void Close();
    bool IsOpen() const { return m_engine != nullptr; }

    // The name of the current database; empty while closed.
    QString GetDatabaseName() const;
    QString GetLastError() const { return m_lastError; }

    bool BeginTrans();
    bool CommitTrans();
    bool Rollback();

    // The engine of the open connection, null while closed.
    SqlEngine *engine() const { return m_engine.get(); }

protected:
    bool fail(const QString &message);

private:
    // Counts the transaction as ended once the engine has none open.
    void TransactionMayHaveEnded();

    std::unique_ptr<SqlEngine> m_engine;
    QString m_lastError;
    bool m_inTransaction = false;
};
