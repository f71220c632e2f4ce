// The rows of a select on SQLite; owns its prepared statement until they
// end, when the engine keeps it for its text or finalizes it.
#pragma once

#include "SqlRows.h"

class SqliteEngine;
struct sqlite3_stmt;
struct sqlite3_value;

class SqliteRows final : public SqlRows
{
public:
    // The rows of a statement of the engine, prepared from `keptAs` when
    // the engine may keep it (else empty).
    SqliteRows(SqliteEngine *engine, sqlite3_stmt *stmt, const QString &keptAs);
    ~SqliteRows() override;
    // The engine goes first: the rows end here.
    void cutOff() { m_engine = nullptr; }

    bool next() override;
    int columnCount() const override;
    QString columnName(int column) const override;
    bool isNull(int column) const override;
    qint64 integer(int column) const override;
    double real(int column) const override;
    QString text(int column) const override;
    bool nextRow(const SqlRowTarget &target) override;
    bool plainText(int column, QByteArrayView *utf8) const override;
    bool readPlainRow(const SqlPlainRowTarget &target) const override;

private:
    bool hasValue(int column) const;
    // The conversions, for a column of the current row.
    qint64 integerAt(int column) const;
    double realAt(int column) const;
    QString textAt(int column) const;
    static QString textOf(sqlite3_value *value);

    SqliteEngine *m_engine;
    sqlite3_stmt *m_stmt;
    QString m_keptAs;
    int m_columnCount;
    bool m_onRow = false;
};
