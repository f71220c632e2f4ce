// The rows of a select on PostgreSQL; owns the whole result, fetched when
// the statement ran, so that the connection is free for other statements
// while the rows are read.
#pragma once

#include "SqlRows.h"

#include <QList>

struct pg_result;

class PostgresRows final : public SqlRows
{
public:
    explicit PostgresRows(pg_result *result);
    ~PostgresRows() override;
    PostgresRows(const PostgresRows &) = delete;
    PostgresRows &operator=(const PostgresRows &) = delete;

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
    bool plainTextAt(int column, QByteArrayView *utf8) const;

    pg_result *m_result;
    int m_rowCount;
    int m_row = -1;
    // The server's type of each column, asked once.
    QList<unsigned int> m_types;
};
