// Inserts many rows into one table with bound values, several rows to a
// statement, so that a whole table goes in at the speed of the engine and
// no value ever becomes statement text.
//
// The table and column names go into the statement as given: the caller
// takes them from the catalogue. Failures return false and show nothing
// (lastError()). One thread; the connection must outlive the object.
#pragma once

#include <QStringList>
#include <QVariantList>

class CDatabase;

class BatchInsert
{
public:
    BatchInsert(CDatabase *db, const QString &table, const QStringList &columns);

    // One row's values, one per column in order; a statement runs whenever
    // enough rows are gathered.
    bool Add(const QVariantList &row);
    // Inserts the rows still gathered.
    bool Finish();

    // The statement of one row, with its marks, for messages.
    QString Statement() const { return StatementFor(1); }
    QString lastError() const { return m_lastError; }

private:
    QString StatementFor(int rows) const;
    bool Flush();

    CDatabase *m_db;
    QString m_head;
    QString m_rowMarks;
    int m_batch;
    int m_rows = 0;
    QString m_fullStatement;
    QVariantList m_values;
    QString m_lastError;
};
