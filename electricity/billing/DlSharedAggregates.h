// The counts and sums that the dl() cells of one calculation share. A cell
// reads a source (a table and the rows that the billed classes and its code
// lists take) over a period. The first cell of a source reads it once,
// grouped by the columns that periods test (fee month and settlement of
// fee records and summary rows; first and last month, kind and state of
// customer versions), with the count and the sums of all the table's
// statistic items; every cell of that source is then answered from the
// groups that its period takes, as its own statement would be: the count
// of the rows, and the sum of the item over them. What the catalogue says
// of the databases and tables the cells name is asked once too.
//
// A calculation that knows its cells before the first is answered tells
// what each will ask (Expect): a source is then read with the sums of the
// items its cells ask for alone. A source no cell was foreseen for, or a
// cell that asks for a sum its source was not read with, reads the source
// with every sum. (One statement per table that groups the rows also by
// which sources' conditions they meet reads each row once, but costs the
// server more than the sources' own statements: each row then meets every
// condition, where a source's statement reads only its rows.)
//
// Kept by the calculation's evaluator (CCaculateChild::m_pSharedWork) for
// its run, during which nothing writes. GUI thread only.
#pragma once

#include "DlPeriodConditions.h"

#include "db/BoundSql.h"
#include "report/model/CCaculateChild.h"

#include <QHash>
#include <QList>

#include <functional>

class CDatabase;
class SqlEngine;

class DlSharedAggregates final : public CCaculateChild::SharedWork
{
public:
    // The columns a source's rows are grouped by.
    enum class Grouping { FeeMonths, SummaryMonths, Versions };

    struct Source
    {
        // As the statement names it.
        QString table;
        // Every condition but the period's; may be empty.
        BoundSql where;
        Grouping grouping = Grouping::FeeMonths;
        // The expressions summed; none for customer versions, which are
        // counted.
        QStringList sums;
    };

    // A group of rows: its period columns (MT and T2 of fee records and
    // summary rows, of fee records only T2's first six characters count),
    // the versions' columns, and the count and sums of its rows.
    struct Group
    {
        DlPeriodConditions::Column MT;
        DlPeriodConditions::Column T2;
        DlPeriodConditions::Versions versions;
        qint64 count = 0;
        QList<double> sums;
    };
    using Holds = std::function<bool(const Group &)>;

    // The expression whose sum is the count of the rows.
    static const QString kCountSum;

    // A cell to come will ask for `sum` (as Answer takes it) of the
    // source.
    void Expect(const Source &source, const QString &sum);

    // The rows of the source in the groups that `holds` takes: their count,
    // and the sum of `sum` (one of the source's sums; empty or kCountSum:
    // the count).
    // False when the source cannot be read or has no such sum: the caller
    // then runs its own statement, which tells what is wrong.
    bool Answer(CDatabase *db, const Source &source, const QString &sum, const Holds &holds, qint64 &count,
                double &value);

    // The engine's answers, kept: whether the database exists, how a
    // statement names its table, and the names of the table's columns.
    bool DatabaseExists(SqlEngine *engine, const QString &database);
    QString TableName(SqlEngine *engine, const QString &database, const QString &table);
    QStringList ColumnNames(SqlEngine *engine, const QString &database, const QString &table);

private:
    // A source's groups, and the expressions their sums are of.
    struct Groups
    {
        bool read = false;
        QStringList sums;
        QList<Group> groups;
    };

    static QString Key(const Source &source);
    static Groups Read(CDatabase *db, const Source &source, const QStringList &sums);

    QHash<QString, Groups> m_sources;
    // By source: the sums its foreseen cells ask for.
    QHash<QString, QStringList> m_expected;
    QHash<QString, bool> m_databases;
    QHash<QString, QString> m_tableNames;
    QHash<QString, QStringList> m_columnNames;
};
