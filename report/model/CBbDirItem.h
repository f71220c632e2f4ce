// One row of the report directory bbInfo7: a parent report (empty
// sub-number) or a child table, whose sub-number joins its levels with "\"
// (at most 15 characters), the levels above the last naming its parent
// child table.
//
// The operations read the directory, rename and renumber reports and child
// tables together with all their stored rows, delete them, and copy a whole
// report or a child-table structure into another year database. They keep
// the directory's rules: a sub-number appears once per report, none
// exceeds 15 characters, and a child table's bbInfo6 rows carry the number
// and sub-number of its directory row. Writes that belong together take
// effect together (or under the caller's transaction), through the report
// store, which moves the reports' stamps with them; what a write depends on
// is read under the report's lock, and a read that failed stops the write.
// A failing statement shows the statement box.
#pragma once

#include "db/BoundSql.h"

#include <QList>
#include <QString>

#include <optional>

class BbEntryAsRead;
class CDatabase;
class CBbDirItemArray;

class CBbDirItem
{
public:
    CBbDirItem() = default;
    CBbDirItem(int number, const QString &subNo, const QString &name, const QString &reportingNo);
    CBbDirItem(const CBbDirItem &) = default;
    CBbDirItem &operator=(const CBbDirItem &) = default;
    virtual ~CBbDirItem() = default;

    bool operator==(const CBbDirItem &other) const;
    void Clear();

    // Appends the rows that the clause ("Where ...", "Order by ...") picks,
    // in the order the server gives them; how many, none (nothing
    // appended) when the select failed (the statement box was shown).
    [[nodiscard]] static std::optional<qsizetype> LoadList(const BoundSql &clause, CBbDirItemArray &array,
                                                           CDatabase *db);
    // The rows of the entry (number, sub-number) and of every child table
    // below it: every row of the report for a parent report (an empty
    // sub-number). Appended as LoadList does.
    [[nodiscard]] static std::optional<qsizetype> LoadSubtree(int number, const QString &subNo,
                                                              CBbDirItemArray &array, CDatabase *db);
    // Whether this entry is among the rows LoadSubtree picks.
    bool IsInSubtree(int number, const QString &subNo) const;
    // This entry becomes the row (number, sub-number); unchanged and false
    // when there is none or it could not be read: for names shown.
    bool ReadEntry(int number, const QString &subNo, CDatabase *db);
    // The same, telling why: whether there is the row (then read); none
    // when the select failed (the statement box was shown).
    [[nodiscard]] std::optional<bool> ReadEntryRow(int number, const QString &subNo, CDatabase *db);
    // Index of the first element with that key (copied into this entry), or
    // -1.
    int FindInArray(int number, const QString &subNo, const CBbDirItemArray &array);
    // "12\3\1" gives 12 and "3\1", "7" gives 7 and "", "" gives -1 and "".
    static void ParseKey(const QString &text, int &number, QString &subNo);
    // The condition of a child table with every child table below it, and
    // of those below it alone: "5" reaches "5\1" but not "50".
    static BoundSql SubTree(int number, const QString &subNo);
    static BoundSql Below(const QString &subNo);
    // Whether report `number` has child values; none when that could not be
    // read (the statement box was shown).
    [[nodiscard]] static std::optional<bool> HasChildData(int number, CDatabase *db);

    // Renames or renumbers the entry `old` to this entry's values: a child
    // table within its report (its deeper child tables and all their values
    // follow), or a parent report with every stored row and variable. A
    // duplicate key, an entry gone, an overlong sub-number, name or
    // reporting number is refused with a message; a change between child
    // and parent is refused silently. With `asRead`, the entry as a report
    // tree listed it: changed since, it is left alone without a word
    // (asRead->Changed()).
    bool Modify(const CBbDirItem &old, CDatabase *db, BbEntryAsRead *asRead = nullptr) const;
    // A child table with every child table below it, or a parent report with
    // all its rows, child tables and variables; `asRead` as for Modify.
    static bool Delete(int number, const QString &subNo, CDatabase *db, BbEntryAsRead *asRead = nullptr);
    // Copies the whole report with its child tables into `target` as a new
    // report, under the same number when that is free there, else under the
    // next number and with "复件_" before the name (its end cut where the
    // whole would not fit); under the caller's lock of the numbers. A read
    // that fails stops it, with nothing written, and so does a number
    // another workstation took meanwhile (`numberTaken`, if any; no
    // message).
    static bool CopyReport(int sourceNo, int &newNo, CDatabase *target, CDatabase *source,
                           bool *numberTaken = nullptr);
    // Copies the directory rows of the child tables below (sourceNo,
    // sourceSub) to below (targetNo, targetSub); a row already there takes
    // the name and reporting number. A row whose sub-number would exceed 15
    // characters is left out and a name or reporting number too wide for
    // its column cut; one message tells each after the copy. `asRead`, if
    // any, is the target as a report tree listed it (as for Modify).
    static bool CopyStructure(int sourceNo, const QString &sourceSub, int targetNo, const QString &targetSub,
                              CDatabase *target, CDatabase *source, BbEntryAsRead *asRead = nullptr);

    int nNo = 0;
    QString sSubNo;
    QString sNa;
    QString srptNo;

private:
    bool ModifyChild(const CBbDirItem &old, CDatabase *db, BbEntryAsRead *asRead) const;
    bool ModifyParent(const CBbDirItem &old, CDatabase *db, BbEntryAsRead *asRead) const;
};

// The entries of a directory listing.
class CBbDirItemArray : public QList<CBbDirItem>
{
public:
    // Appends and gives the new element's index.
    int Add(const CBbDirItem &item);
};
