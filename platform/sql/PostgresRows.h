// The rows of a select on PostgreSQL; owns the whole result, fetched when
// the statement ran, so that the connection is free for other statements
// while the rows are read.
#pragma once

#include "SqlRows.h"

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

private:
    bool hasValue(int column) const;

    pg_result *m_result;
    int m_row = -1;
};
