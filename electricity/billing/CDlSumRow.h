// One row of the summary tables Dlrpt0 to Dlrpt3 in memory: the business
// office (KO), the grouping code (KNO: the office again, the industry, the
// supply-network node or the tariff category of the table), the month the
// values belong to (MT), the settlement month (T2; empty for fees not yet
// settled and for customer counts) and one value per statistic item of the
// table's item list (CDlDataType::GetStatItems): whole numbers for the
// items before item 70 (customer counts, kWh), money for the others.
//
// Rows computed from the customer versions and fee records of a year
// database are gathered in a List, in which rows with the same four texts
// merge: numbers are added, money is added and rounded to cents each time.
// The queries that compute them read the open year database's business
// tables; the rows go into a summary table together, values bound.
// Copied by value; GUI thread only.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

class CDatabase;

class CDlSumRow
{
public:
    // Rows in the order they first appeared, found again by their texts.
    struct List
    {
        QList<CDlSumRow> rows;
        QHash<QString, qsizetype> index;
    };

    // The position of item `number` in the list; -1 when absent.
    static int FindItem(int number, const QList<int> &items);
    // Empties the texts and sizes the values to the item list, all zero: the
    // whole numbers up to item 70, money from it on. False, the row
    // unusable, when item 70 is missing, first or last.
    bool Reset(const QList<int> &items);
    // Adds the row to the one of the list with the same four texts, or
    // appends it.
    void MergeInto(List &list) const;

    // The statistic items of Dlrpt<table> in column order, and their
    // expressions over the fee records (over the per-category rows for
    // table 3).
    static QList<int> Items(int table, QStringList *expressions = nullptr);

    // The rows of Dlrpt<table> from the source's customer versions (not
    // for table 3) and fee records of the year, grouped by the table's code
    // and the office (the first "营业机构码长(位)" characters of the card
    // book); false when a query failed.
    static bool ComputeRows(CDatabase *source, int table, int year, List &list);
    // Per month of the year up to the last month with fee records, the
    // customers in use, new, changed and closed, grouped by `group` (the
    // grouping code, then the office code), as rows of Dlrpt<table>, month
    // by month; one reading of the versions. False when a query failed.
    static bool CountUsers(CDatabase *source, int table, const QString &group, int year, List &list);
    // The sums of the items from item 20 on over the fee records (the
    // per-category rows for table 3) by group, fee month and settlement
    // month; false when the query failed.
    static bool SumFees(CDatabase *source, int table, const QString &group, List &list);

    // Inserts the rows into Dlrpt<table> of the target database, values
    // bound, money to cents; false (the statement box shown) when an insert
    // failed.
    static bool InsertIntoDlrpt(int table, const QList<CDlSumRow> &rows, CDatabase *target);

    QString KO;
    QString KNO;
    QString MT;
    QString T2;
    QList<qint64> ints;
    QList<double> reals;

private:
    QString Key() const;
};
