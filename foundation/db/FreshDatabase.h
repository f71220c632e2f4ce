// A database built beside the one a connection has open, to take its place
// only once it is complete: a restore or an import fills it and then puts
// it in place, so that one that fails at any point leaves the old database
// as it was.
//
// Create() removes what killed runs left of earlier new databases of the
// same one, makes the new database under a name of its own ("<old>_new"
// and a number) and makes it current; PutInPlace() has it replace the old
// one at once (SqlEngine::replaceDatabase); without PutInPlace(), the
// destructor returns the connection to the old database and drops the new
// one. Failures are told in message boxes. One thread; the connection must
// outlive the object.
#pragma once

#include <QString>

class CDatabase;

class FreshDatabase
{
public:
    explicit FreshDatabase(CDatabase *db);
    ~FreshDatabase();
    FreshDatabase(const FreshDatabase &) = delete;
    FreshDatabase &operator=(const FreshDatabase &) = delete;

    bool Create();
    // True once the new database holds the old name and is current. A
    // failed replacement leaves the old one in place (the destructor returns
    // the connection to it); if only opening the new one afterwards fails,
    // the connection stays on "master".
    bool PutInPlace();

    QString OldName() const { return m_old; }
    QString NewName() const { return m_new; }

private:
    // "<old>_new" and a number that names no database of the data source.
    QString FreeName() const;
    void RemoveLeftovers() const;
    bool Fail(const QString &message);
    void Discard();

    CDatabase *m_db;
    QString m_old;
    QString m_new;
    bool m_settled = false;
};
