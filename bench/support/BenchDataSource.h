// The data source of the electricity benchmarks and the generated years in
// it, kept between runs so that a year of many customers is generated
// once: the SQLite folder "data" of the folder TQ_BENCH_DATA (a temporary
// folder, removed afterwards, when it is not set), or the PostgreSQL
// database that the libpq connection text TQ_BENCH_PG names. The folder is
// the program folder of the run and is entered as the data source MQIS.
//
// A year database is made again when it is missing or holds another number
// of customers than asked for. One thread.
#pragma once

#include "sql/SqlDataSource.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

class BenchDataSource
{
public:
    BenchDataSource();

    bool ok() const { return m_ok; }
    bool usesPostgres() const { return m_source.kind == SqlEngineKind::Postgres; }
    const SqlDataSource &source() const { return m_source; }
    // Where the run may write its files.
    QString folder() const { return m_folder; }
    // The user who logs in to the account sets: the connection text's on
    // PostgreSQL (else "postgres"), "sa" on SQLite.
    QString user() const;
    QString lastError() const { return m_lastError; }

    // A year database of 2024 with the system tables, the unit and
    // operator 101, and `customers` generated customers with their fee
    // records (none: the electricity tables only, empty).
    bool ProvideYear(const QString &name, int customers);

    // A whole number from the environment, or the default.
    static int EnvNumber(const char *name, int fallback);

private:
    bool HoldsCustomers(const QString &name, int customers);
    bool MakeYear(const QString &name, int customers);

    std::unique_ptr<QTemporaryDir> m_temporary;
    QString m_folder;
    SqlDataSource m_source;
    QString m_lastError;
    bool m_ok = false;
};
