#include "YearDatabaseFixture.h"

#include <gtest/gtest.h>

bool YearDatabaseFixture::create(const TestDataSource &source, const QString &name, int year)
{
    auto db = source.connect(name);
    if (!db)
        return false;
    const QStringList statements = {
        QStringLiteral("CREATE TABLE SYSTAB (NA varchar(40), KJ varchar(8), AN varchar(10), PY int, MM int, "
                       "JT varchar(3), T1 varchar(8), T13 varchar(8))"),
        QStringLiteral("CREATE TABLE SYSCSTAB (CS int, CSN int, CSNA varchar(200), CSVAL varchar(200))"),
        QStringLiteral("CREATE INDEX SYSCSTAB_CS ON SYSCSTAB (CS)"),
        QStringLiteral("CREATE TABLE OPR (OPNO varchar(3), NA varchar(8), PSD varchar(10))"),
        QStringLiteral("CREATE TABLE PWR (OPNO varchar(3), PWR varchar(4))"),
        QStringLiteral("INSERT INTO SYSTAB VALUES ('测试单位', '主管', 'AN001', %1, 3, '031', '法人', 'T13')").arg(year),
        QStringLiteral("INSERT INTO OPR VALUES ('101', '管理员', NULL)"),
        QStringLiteral("INSERT INTO OPR VALUES ('102', '张三', 'abc')"),
        QStringLiteral("INSERT INTO OPR VALUES ('103', '李四', NULL)"),
        QStringLiteral("INSERT INTO PWR VALUES ('101', '0001')"),
        QStringLiteral("INSERT INTO PWR VALUES ('102', '0003')"),
        QStringLiteral("INSERT INTO PWR VALUES ('102', '0001')"),
    };
    for (const QString &sql : statements) {
        if (!db->exec(sql)) {
            ADD_FAILURE() << sql.toStdString() << ": " << db->lastError().toStdString();
            return false;
        }
    }
    return true;
}
