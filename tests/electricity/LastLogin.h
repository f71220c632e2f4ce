// A workstation whose last run logged the administrator "101" into the
// test year database: the year database (with the statements given run in
// it), its business month, the data source listed and the connection kept
// in the local parameter file. The program's start-up then logs in again.
#pragma once

#include "TestDataSource.h"
#include "YearDatabaseFixture.h"

#include "db/ConnectionSettings.h"
#include "store/DataSourceList.h"
#include "store/LocalParameterFile.h"

#include <QStringList>

inline bool PrepareLastLogin(const TestDataSource &source, const QStringList &statements = {})
{
    if (!YearDatabaseFixture::create(source))
        return false;
    auto year = source.connect(kYear);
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
