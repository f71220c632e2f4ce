/*
 * Makes and renumbers year databases through the server connection, working on database names put
 * together from data code, set number and year. CreateYear makes the empty database and hands it
 * to FillYear, which creates the system tables and then either seeds them or has CopyYear bring
 * over the year that NearestYear picks. An empty string returned means success; a text is the
 * message to show.
 */
#include "CAccountSetStore.h"

#include "YearDatabaseNames.h"
#include "db/CAppDatabase.h"
#include "db/SqlHelpers.h"
#include "shell/frame/CTqApp.h"
#include "util/NumberText.h"

CAccountSetStore::CAccountSetStore(CAppDatabase *server, const CDsnInfo &dsn, const QString &dataCode)
    : m_server(server), m_dsn(dsn), m_strDataCode(dataCode)
{
}

QString CAccountSetStore::RenameSet(const QString &former, const QString &number, const QString &year)
{
    QStringList years;
    for (const QString &tail : YearDatabaseTails(m_server, m_strDataCode)) {
        // A tail is the name without the data code: "00012023" splits into set "0001" and year
        // "2023". An empty `year` takes in all years of the set.
        if (tail.left(4) == former && (year.isEmpty() || tail.mid(4) == year))
            years.append(tail.mid(4));
    }
    if (years.isEmpty())
        return QStringLiteral("该账套无数据库文件！");
    SqlEngine *engine = m_server->engine();
    for (const QString &each : std::as_const(years)) {
        if (!engine->renameDatabase(m_strDataCode + former + each, m_strDataCode + number + each)) {
            ShowSqlError(engine, QString());
            return QStringLiteral("修改数据库 %1 失败！").arg(former);
        }
    }
    return {};
}

bool CAccountSetStore::OpenDatabase(CAppDatabase *db, const QString &name) const
{
    CDsnInfo dsn = m_dsn;
    dsn.m_strDatabase = name;
    return db->OpenEx(dsn.GetConnectString());
}

QString CAccountSetStore::CreateYear(const QString &number, int year)
{
    const QString name = m_strDataCode + number + QString::number(year);
    SqlEngine *engine = m_server->engine();
    if (!engine->createDatabase(name)) {
        ShowSqlError(engine, QString());
        return QStringLiteral("建立数据库失败！");
    }
    // FillYear's connections are its own locals, so they are gone before the drop below is tried.
    // A failed drop shows its own box, and the caller still gets the first failure.
    const QString failure = FillYear(name, number, year);
    if (!failure.isEmpty() && !engine->dropDatabase(name))
        ShowSqlError(engine, QString());
    return failure;
}

QString CAccountSetStore::FillYear(const QString &name, const QString &number, int year)
{
    CAppDatabase target;
    if (!OpenDatabase(&target, name))
        return QStringLiteral("打开新建立数据库失败！");
    CTqApp *app = GetTqApp();
    const QString failed = QStringLiteral("建立账套失败！");
    if (!app->CreateSystemTables(&target))
        return failed;
    const QString sourceYear = NearestYear(number, QString::number(year));
    if (sourceYear.isEmpty())
        return app->SeedSystemTables(&target, year) ? QString() : failed;
    const QString sourceName = m_strDataCode + number + sourceYear;
    CAppDatabase source;
    if (!OpenDatabase(&source, sourceName))
        return QStringLiteral("打开数据库") + sourceName + QStringLiteral("失败！");
    // The shift is new year minus source year: 1 for 2024 made from 2023, -1 for 2022 made from
    // 2023.
    return CopyYear(&source, &target, year, year - StrToInt(sourceYear)) ? QString() : failed;
}

// The latest year of the set before the new one, else the earliest after.
QString CAccountSetStore::NearestYear(const QString &number, const QString &year) const
{
    QString before;
    QString after;
    for (const QString &tail : YearDatabaseTails(m_server, m_strDataCode)) {
        const QString other = tail.mid(4);
        // The new database already exists at this point and may be listed itself, so its own year
        // is passed over. Years compare as text, which agrees with their order while all have four
        // digits. With 2021, 2023 and 2025 present, 2024 gets 2023 and 2020 gets 2021.
        if (tail.left(4) != number || other == year)
            continue;
        if (other < year)
            before = qMax(before, other);
        else if (after.isEmpty() || other < after)
            after = other;
    }
    return before.isEmpty() ? after : before;
}

// The new year starts from the source year's data: its SYSTAB row with the
// new year and no business month, the system tables and the modules'
// tables, the calendar moved by the years between them; the parameter
// groups 9000 and 6 are not carried.
bool CAccountSetStore::CopyYear(CAppDatabase *source, CAppDatabase *target, int year, int yearShift)
{
    if (!CopyTable(source, source->GetDatabaseName(), target->GetDatabaseName(), QStringLiteral("SYSTAB"))
        || !ExecSql(target, QStringLiteral("Update SYSTAB Set PY=%1,MM=0").arg(year)))
        return false;
    GetTqApp()->CopyYearTables(source, target);
    const std::optional<bool> parameters = ReadTableExists(target, QStringLiteral("SysCsTab"));
    // No value means the check itself failed and fails the copy; a table that is absent leaves
    // nothing to adjust and counts as success.
    if (!parameters || !*parameters)
        return parameters.has_value();
    // Only the leading four characters are shifted, the last four are put back as they were: with
    // a shift of 1, "20230101" becomes "20240101".
    return ExecSql(target, QStringLiteral("Update SYSCSTAB Set CSVAL=Cast(Cast(left(CSVAL,4) As int)+%1 As varchar(4))"
                                          "||right(Rtrim(CSVAL),4) Where Cs=4")
                               .arg(yearShift))
           && ExecSql(target, QStringLiteral("Delete From SYSCSTAB Where Cs=9000 Or Cs=6"));
}
