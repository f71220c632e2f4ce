/*
 * Fills a year database with the system tables and a fixed set of rows, and can go on to leave the
 * workstation looking as if a login had already happened. prepareLastLogin calls create first and
 * adds to its rows, then saves the data source, and last writes the connection into the local
 * parameter file. Both stop at the first step that fails and undo nothing. Failures inside create
 * are reported to the running test with their text; the later steps only return false.
 */
#include "YearDatabaseFixture.h"

#include "db/CDatabase.h"
#include "db/ConnectionSettings.h"
#include "db/SystemTables.h"
#include "store/DataSourceList.h"
#include "store/LocalParameterFile.h"

#include <gtest/gtest.h>

bool YearDatabaseFixture::create(const TestDataSource &source, const QString &name, int year)
{
    CDatabase db;
    // The connection is a temporary that lives until this condition ends, so it is still held
    // while Open and Create run.
    if (!source.connect(name) || !db.Open(source.source(), name) || !SystemTables::Create(&db)) {
        ADD_FAILURE() << "the system tables of " << name.toStdString() << " were not made";
        return false;
    }
    const QStringList statements = {
        QStringLiteral("INSERT INTO SYSTAB VALUES ('测试单位', '主管', 'AN001', %1, 3, '031', '法人', 'T13')").arg(year),
        QStringLiteral("INSERT INTO OPR VALUES ('101', '管理员', NULL)"),
        QStringLiteral("INSERT INTO OPR VALUES ('102', '张三', 'abc')"),
        QStringLiteral("INSERT INTO OPR VALUES ('103', '李四', NULL)"),
        QStringLiteral("INSERT INTO PWR VALUES ('101', '0001')"),
        QStringLiteral("INSERT INTO PWR VALUES ('102', '0003')"),
        QStringLiteral("INSERT INTO PWR VALUES ('102', '0001')"),
    };
    for (const QString &sql : statements) {
        if (!db.engine()->exec(sql)) {
            ADD_FAILURE() << sql.toStdString() << ": " << db.engine()->lastError().toStdString();
            return false;
        }
    }
    return true;
}

bool YearDatabaseFixture::prepareLastLogin(const TestDataSource &source, const QStringList &statements)
{
    if (!create(source))
        return false;
    auto year = source.connect(kYear);
    // This row goes in ahead of the caller's statements, which can therefore build on it or change
    // it.
    const QStringList all = QStringList{QStringLiteral("Insert Into SysCsTab Values (9133, 1, '1', '5')")} + statements;
    for (const QString &sql : all) {
        if (!year->exec(sql))
            return false;
    }
    if (!DataSourceList::save(QStringLiteral("MQIS"), source.source())
        || !LocalParameterFile::ensure(LocalParameterFile::path(), nullptr))
        return false;
    CDaoDatabase local;
    if (!local.Open(LocalParameterFile::path()))
        return false;
    CDsnInfo dsn;
    dsn.m_strUser = source.user();
    dsn.m_strDatabase = kYear;
    return SaveConnectionSettings(dsn, QStringLiteral("101"), &local);
}
