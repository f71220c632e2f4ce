// A work database for one run of a job that exchanges data through a
// database of its own (the report-data files, the files other offices
// send): made on the data source under a name of its own, a prefix and a
// number that no database of the data source has, and dropped again by
// the run that made it. Nothing drops a work database of another name, so
// that workstations exchanging at the same time keep theirs.
//
// The object holds its connection to the database and drops the database
// when it goes. Failures return false with LastError() and show nothing:
// the job tells the operator. One thread.
#pragma once

#include "CDatabase.h"

class WorkDatabase
{
public:
    WorkDatabase() = default;
    ~WorkDatabase();
    WorkDatabase(const WorkDatabase &) = delete;
    WorkDatabase &operator=(const WorkDatabase &) = delete;

    // Drops the database made before, then makes "<prefix><number>" on the
    // data source of `sibling` (any open connection of it) and opens the
    // connection on it, empty.
    bool Create(const CDatabase *sibling, const QString &prefix);
    // Closes the connection and drops the database this object made; true
    // when none is left.
    bool Drop();

    bool IsOpen() const { return m_db.IsOpen(); }
    CDatabase *Connection() { return &m_db; }
    // The database's name; empty when none was made.
    QString Name() const { return m_name; }
    QString LastError() const { return m_error; }

private:
    bool Fail(const QString &message);

    SqlDataSource m_source;
    CDatabase m_db;
    QString m_name;
    QString m_error;
};
