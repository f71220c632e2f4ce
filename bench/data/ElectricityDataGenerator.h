// Fills a year database with deterministic electricity data for the
// benchmarks: a branch company, five business offices, a supply network of
// substations, lines and transformers in one period, industries, tariff
// categories with their prices, one card book per hundred customers, the
// customers (every fifth with two price parts) and twelve months of fee
// records with their per-category rows, calculated as the fee calculation
// calculates them with the default system parameters (so that the fee
// check finds them in order and its repair gives them back unchanged).
//
// The same arguments always give the same rows. The database gets the
// electricity tables first when it has none; everything is written in one
// transaction through bound batch inserts, and the fee tables are analysed
// for the planner afterwards. One thread.
#pragma once

#include <QString>

class CDatabase;

class ElectricityDataGenerator
{
public:
    struct Totals
    {
        qint64 rows = 0;
        qint64 values = 0;
    };

    ElectricityDataGenerator(CDatabase *db, int year);

    // False (with lastError()) when a statement failed; nothing is kept then.
    bool Generate(int customers);

    // What the last Generate wrote, all tables together.
    const Totals &Written() const { return m_count; }
    QString lastError() const { return m_lastError; }

private:
    bool WriteCodeTables();
    bool WriteNetwork();
    bool WriteCustomers(int customers);
    bool WriteFees(int customers);
    bool Analyse();

    CDatabase *m_db;
    int m_nYear;
    Totals m_count;
    QString m_lastError;
};
