/*
 * Creates the missing group tables and fills them with the standard formats when there are none.
 * Both steps first ask the database what it holds, so they can be repeated on one already set up.
 * Seeding counts the rows of FMT1, so the tables must exist before it runs.
 */
#include "ReportGroupTables.h"

#include "db/BoundSql.h"
#include "db/ScopedTransaction.h"
#include "db/SqlHelpers.h"

#include <QStringList>

namespace {

struct GroupTableDefinition
{
    const char *name;
    const char *create;
};

const GroupTableDefinition kGroupTables[] = {
    {"FMT1", "CREATE TABLE FMT1 (N1 int, Na varchar(100))"},
    {"FMT2", "CREATE TABLE FMT2 (N1 int, N2 int, Na varchar(100))"},
    {"FMT3", "CREATE TABLE FMT3 (N1 int, N2 int, N3 int, Na varchar(100))"},
    {"SheetTab", "CREATE TABLE SheetTab (N1 int, N2 int, Na varchar(250), pth varchar(250))"},
};

BoundSql InsertFormat(int format, const QString &name)
{
    return {QStringLiteral("Insert Into FMT1(N1,Na) Values(?,?)"), {format, name}};
}

BoundSql InsertKey(int format, int key, const QString &name)
{
    return {QStringLiteral("Insert Into FMT2(N1,N2,Na) Values(?,?,?)"), {format, key, name}};
}

BoundSql InsertValue(int format, int key, int value, const QString &text)
{
    return {QStringLiteral("Insert Into FMT3(N1,N2,N3,Na) Values(?,?,?,?)"), {format, key, value, text}};
}

QList<BoundSql> SeedStatements(int year)
{
    const QString yearKey = QStringLiteral("年度");
    // Rows are tied together by number alone: value rows (2, 2, 1) to (2, 2, 12) are the months of
    // key 2 in format 2. With these seven and the twelve months there are 19 statements.
    QList<BoundSql> statements{InsertFormat(1, QStringLiteral("年报表")), InsertKey(1, 1, yearKey),
                           InsertValue(1, 1, 1, QString::number(year)), InsertFormat(2, QStringLiteral("月报表")),
                           InsertKey(2, 1, yearKey), InsertValue(2, 1, 1, QString::number(year)),
                           InsertKey(2, 2, QStringLiteral("月份"))};
    for (int month = 1; month <= 12; ++month)
        statements << InsertValue(2, 2, month, QString::number(month));
    return statements;
}

} // namespace

bool ReportGroupTables::Create(CDatabase *db)
{
    bool ok = true;
    for (const GroupTableDefinition &table : kGroupTables) {
        const std::optional<bool> exists = ReadTableExists(db, QString::fromLatin1(table.name));
        if (!exists)
            return false;
        // The statement stands before `ok` in the condition, so a failed table does not keep the
        // next ones from being created.
        if (!*exists)
            ok = ExecSql(db, QString::fromLatin1(table.create)) && ok;
    }
    return ok;
}

bool ReportGroupTables::Seed(CDatabase *db, int year)
{
    // Rows that could not be counted are not seeded a second time.
    const std::optional<int> seeded = ReadLong(db, QStringLiteral("Select Count(*) From FMT1"));
    // An unreadable count returns false, a count above 0 returns true; neither opens a
    // transaction.
    if (!seeded || *seeded > 0)
        return seeded.has_value();
    ScopedTransaction transaction(db);
    bool ok = true;
    // After the first failure the remaining statements are skipped, and the transaction is
    // finished with false.
    for (const BoundSql &statement : SeedStatements(year))
        ok = ok && ExecSql(db, statement);
    return transaction.Finish(ok);
}
