// The server engine: PostgreSQL through libpq.
#pragma once

#include "SqlEngine.h"

class PostgresEngine final : public SqlEngine
{
public:
    explicit PostgresEngine(const SqlDataSource &source);
    ~PostgresEngine() override;

    bool start();

    SqlEngineKind kind() const override { return SqlEngineKind::Postgres; }
    bool useDatabase(const QString &name) override;
    QString currentDatabase() const override { return m_current; }

    bool exec(const QString &sql, const QVariantList &params = {}) override;
    qint64 changes() const override { return m_changes; }
    std::unique_ptr<SqlRows> query(const QString &sql, const QVariantList &params = {}) override;

    bool begin() override;
    bool commit() override;
    bool rollback() override;
    bool inTransaction() const override;

    QStringList databases() override;
    bool databaseExists(const QString &name) override;
    bool createDatabase(const QString &name) override;
    bool dropDatabase(const QString &name) override;

    QStringList tables(const QString &database = {}) override;
    bool tableExists(const QString &table, const QString &database = {}) override;
    QList<SqlColumn> columns(const QString &table, const QString &database = {}) override;
    QString tableName(const QString &database, const QString &table) override;

private:
    QString m_current;
    qint64 m_changes = 0;
};
