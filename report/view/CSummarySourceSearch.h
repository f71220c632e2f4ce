// The search for the source reports of a report summary: runs the blocks
// of a summary script (CSummaryScript) over the year databases of the data
// source and lists one database report path ("<database>\<number>\<sub>")
// per child table found.
//
// A block names a database-name prefix, account sets and years (four-digit
// numbers or ranges "first:last", separated by ";"), report numbers (the
// same, of any number of digits) and sub-number patterns, in which "." is
// the target's sub-number, "#XH" the last level of it, "%" any run of
// characters and "_" one character. An empty value takes its default: the
// program's data code, the account set and year of the open year database,
// the target's report number and sub-number. The databases are those of the
// engine's list whose names are the prefix, an account set and a year; in
// each, the report directory is searched for the report numbers and
// patterns, the patterns bound to the statement with an explicit escape so
// that sub-numbers are data whatever they hold.
//
// Paths come in the order of the items: account-set items, account sets,
// year items, years, report-number items, report numbers, patterns, and
// sub-numbers in character order; a path found twice (letter case aside)
// is listed once. GUI thread only (it shows its messages).
#pragma once

#include "CSummaryScript.h"

#include <QStringList>

class CDatabase;

class CSummarySourceSearch
{
public:
    // The report being summed into.
    struct Target
    {
        QString dataCode;
        int number = 0;
        QString subNumber;
    };

    // `db` is the open year database, through which every database of the
    // data source is reached.
    CSummarySourceSearch(CDatabase *db, const Target &target);

    // Reads the script and runs each complete block into `paths`. At the
    // first error of the script or of a block's values its message is
    // shown (stop icon) and the result is false; the paths found until
    // then stay. With `showOpenFailures`, a database whose report directory
    // cannot be read is named in a message; it is skipped either way.
    bool FindSources(const QString &script, bool showOpenFailures, QStringList &paths);
    // Runs one block: false, with its message in `error`, when one of its
    // values is wrong (checked before any database is searched).
    bool RunBlock(const CSummaryScript::Block &block, bool showOpenFailures, QStringList &paths,
                  QString &error);

private:
    // An item "first" or "first:last" of a list.
    struct Range
    {
        int first = 0;
        int last = 0;
    };
    struct Plan
    {
        QString prefix;
        QList<Range> accountSets;
        QList<Range> years;
        QList<Range> reports;
        QStringList patterns;
    };

    bool MakePlan(const CSummaryScript::Block &block, Plan &plan, QString &error) const;
    // The existing databases of the plan in the order of its items.
    QStringList Databases(const Plan &plan) const;
    // False when the directory of the database cannot be read.
    bool SearchDatabase(const QString &database, const Plan &plan, QStringList &paths) const;
    // The LIKE pattern of a sub-number pattern of the script.
    QString LikePattern(const QString &pattern) const;

    CDatabase *m_db;
    Target m_target;
};
