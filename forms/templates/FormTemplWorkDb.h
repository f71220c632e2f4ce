// The work database of one document-structure export or import: a database
// of the data source with the tables of a year database, under a name of
// its own for this run ("FormTemplMDB_" and a number no database has, see
// WorkDatabase), so that two workstations never share one. It is dropped
// when the object goes, and no other database ever is.
//
// Failures are told in message boxes ("建立临时数据库失败！",
// "删除临时数据库失败！"). On the stack of one command; GUI thread only.
#pragma once

#include "db/WorkDatabase.h"

class FormTemplWorkDb
{
public:
    // The name the files carry for the work database they were written
    // from.
    static inline const QString kArchiveName = QStringLiteral("FormTemplMDB");

    FormTemplWorkDb() = default;
    ~FormTemplWorkDb();
    FormTemplWorkDb(const FormTemplWorkDb &) = delete;
    FormTemplWorkDb &operator=(const FormTemplWorkDb &) = delete;

    // Makes the database with the system tables and every module's, and
    // leaves it open; false when it could not be made or opened.
    bool Create();
    // The open connection to it.
    CDatabase *Database() { return m_work.Connection(); }
    QString Name() const { return m_work.Name(); }

private:
    WorkDatabase m_work;
};
