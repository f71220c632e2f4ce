// What a save changed in one table of a report, as the rows that change in
// the report tables: from the table as its writer read it (or last saved
// it) to the table as it stands, on the same grid. A typed cell is the
// rows of its parts, a format the row of its code, a margin the page row;
// the groups that changed otherwise than by rows (the page breaks, the
// summary script, the variables), and those of which so much changed that
// writing them whole is the quicker, are left to the writers of whole
// groups (CTqbbDataStore), which the plan names. Rows are changed in place
// where a value keeps its one row; a value that lies in several rows
// (wider than its column) has its rows replaced.
//
// Every statement meets the rows that the table as read implies: an
// update or a removal finds the value that was read there, an insert finds
// no row of its key. One that meets other rows tells that the stored
// table is not what was read (someone wrote it otherwise than through the
// report store): the run answers unmatched, and the caller's transaction
// is to be undone. The plan is made before the write, so that a value that
// cannot be stored is refused (with a message) before any transaction
// begins. A plain value; the run uses the connection it is given, in the
// caller's transaction.
#pragma once

#include "db/BoundSql.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <memory>

class CDatabase;
class CTqbbData;
class SqlRows;

class ReportRowChanges
{
public:
    // The groups of a report's rows, as CTqbbData compares them.
    enum Group { Header, Page, Breaks, Sizes, Formats, Cells, ChildValues, Variables, GroupCount };
    enum class Outcome { Written, Unmatched, Failed };

    // The table's name as the store's statements give it.
    using TableName = std::function<QString(const char *)>;

    // The rows from `read` to `image` (the same grid) of report nNo, and of
    // its child table `sub` when that is not empty (`listed`: with its
    // directory row as read, which a new child table gets here). Where
    // rows and columns were inserted or deleted, `moved` is the table with
    // its stored rows moved (ReportRowWriter::MoveRowsColumns), from which
    // the rows but the header's go to `image`. False after the message
    // when a value cannot be stored.
    bool Plan(const CTqbbData &read, const CTqbbData &image, int nNo, const QString &sub, const TableName &table,
              bool listed = true, const CTqbbData *moved = nullptr);
    // Whether the group is to be written whole; whether any is.
    bool Whole(Group group) const { return m_whole[group]; }
    bool AnyWhole() const
    {
        return std::any_of(std::begin(m_whole), std::end(m_whole), [](bool whole) { return whole; });
    }
    // The statements, in one round trip where the engine sends them so,
    // and then `after` (the rows of the last of which, a select, go into
    // `rows`); undone by the caller when one failed or met other rows than
    // were read.
    Outcome Run(CDatabase *db, const QList<BoundSql> &after = {}, std::unique_ptr<SqlRows> *rows = nullptr) const;

private:
    // What a statement must meet: exactly one row, at least one, or any
    // number; an update that meets none inserts its row instead, where
    // none of its key is (else it met other rows than were read).
    enum class Meets { One, Some, Any, OrInsert };
    struct Step
    {
        BoundSql sql;
        Meets meets;
        BoundSql insert;
    };

    // One column of a row the plan writes: its value as read and as it
    // stands, a text (met without its trailing blanks) or a number.
    struct Field
    {
        QString column;
        QVariant before;
        QVariant after;
        bool text = true;
        static Field Text(const char *column, const QString &before, const QString &after);
        static Field Number(const char *column, qint64 before, qint64 after);
    };

    // False after the message when a text does not fit its column.
    bool PlanHeader(const CTqbbData &read, const CTqbbData &image, int nNo, const QString &sub,
                    const TableName &table, bool listed);
    void PlanPage(const CTqbbData &read, const CTqbbData &image, int nNo, const TableName &table);
    // The fields of the row of `key` that changed, each meeting the value
    // read there. With `keyFields`, a row that is not there goes in whole
    // (the key's fields, then every field as it stands), as long as no
    // row of its key went in meanwhile.
    void PlanRow(const QString &table, const BoundSql &key, const QList<Field> &fields, const QList<Field> &keyFields);
    void PlanSizes(const CTqbbData &read, const CTqbbData &image, int nNo, const TableName &table);
    void PlanFormats(const CTqbbData &read, const CTqbbData &image, int nNo, const TableName &table);
    // False after the message when a value cannot be stored.
    bool PlanCells(const CTqbbData &read, const CTqbbData &image, int nNo, const TableName &table);
    bool PlanChildValues(const CTqbbData &read, const CTqbbData &image, int nNo, const QString &sub,
                         const TableName &table);
    // The value of one key changed from `from` to `to` (its text as
    // stored, empty for no row); `key` binds the key's columns after the
    // table's "Where", `values` the key's values as an insert gives them
    // before the value.
    bool PlanValue(const QString &table, const QStringList &columns, const BoundSql &key, const QVariantList &values,
                   const QString &from, const QString &to, bool pieces);
    // Too many steps for the group since `first`: it is written whole.
    void Settle(Group group, qsizetype first, int cells);

    QList<Step> m_steps;
    bool m_whole[GroupCount] = {};
    // The cells whose texts may differ (ReportCellTexts::Differing): every
    // other cell shares its text with the table as read.
    QList<qsizetype> m_changedTexts;
};
