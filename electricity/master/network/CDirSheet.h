// A period (version) of one of the six versioned tables: the supply
// network (kind 0) and the five rate tables (kinds 1 to 5). Each row of
// such a table carries in T the start month of its period; the directory
// DirSheet lists the periods of each kind with the operator who made them.
// A period is valid from its start month up to the month before the next
// one of its kind.
//
// Periods are added, moved and deleted only in the account set's own year,
// the latest only, by its own operator. A new period starts as a copy of
// the rows of the latest one (for the network also splitting the customer
// versions); the directory row and the table's rows change together or not
// at all. The kind is an argument of every operation. Copied by value.
#pragma once

#include <QList>
#include <QString>

#include <optional>

class CDatabase;
class QComboBox;

class CDirSheet
{
public:
    static constexpr int kKinds = 6;

    bool operator==(const CDirSheet &other) const { return T == other.T && OPNO == other.OPNO; }

    // The period that starts in the month; false (the record unchanged)
    // when there is none, none when it could not be read.
    [[nodiscard]] std::optional<bool> Load(int kind, const QString &month);
    // Appends the kind's periods in start order from `db` (the open year
    // database when null); how many, none (nothing appended) when they
    // could not be read.
    [[nodiscard]] static std::optional<qsizetype> LoadAll(int kind, QList<CDirSheet> &periods, CDatabase *db = nullptr);
    // "month operator" per period in start order; the period count, none
    // (the combo box as it was) when they could not be read.
    [[nodiscard]] static std::optional<qsizetype> FillCombo(int kind, QComboBox *combo);
    // The latest period; false (the record unchanged) when there is none,
    // none when the periods could not be read.
    [[nodiscard]] std::optional<bool> LoadLatest(int kind, CDatabase *db = nullptr);
    // The last period that starts in or before the month; the latest for
    // an empty month; false (the record unchanged) when there is none,
    // none when the periods could not be read.
    [[nodiscard]] std::optional<bool> LoadForMonth(int kind, const QString &month, CDatabase *db = nullptr);

    // Adds this record as the kind's latest period, without rows.
    bool Insert(int kind);
    // Adds this record as the kind's latest period together with a copy of
    // the rows of the period that was latest; the network's customer
    // versions are split at the new month first.
    bool InsertWithRows(int kind);
    // January of this calendar year, by the current operator, when it is
    // the account set's year.
    void InsertForCurrentYear(int kind);
    // Moves the period that starts in the old month to this record's month.
    bool Update(int kind, const QString &oldMonth);
    // Deletes the period that starts in the month, with its rows.
    bool Delete(int kind, const QString &month);

    // The kind's title ("供电网络表", ...), its table, and whether the
    // operator may change its periods.
    static QString KindTitle(int kind);
    static QString KindTable(int kind);
    static bool HasKindRight(int kind);
    // A start month of the account set's year (six digits, a real month).
    static bool IsAcceptableMonth(const QString &month);

    QString T;
    QString OPNO;

private:
    bool Add(int kind, bool withRows);
};
