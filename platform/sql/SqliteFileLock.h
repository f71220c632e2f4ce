// SQLite's exclusive lock on a database file, taken the way SQLite takes
// it, so that every connection in any process sees it: held, no other
// connection has a transaction on the file, and a journal that a killed
// writer left behind has been rolled back on the way, so that no
// connection needs the file's journal any more. For dropping or swapping a
// database file; rollback-journal mode, as the engine keeps its files.
//
// The lock is held from acquire() until the object goes; the file may be
// renamed or removed meanwhile. One thread.
#pragma once

#include <QString>

struct sqlite3;

class SqliteFileLock
{
public:
    explicit SqliteFileLock(const QString &path);
    ~SqliteFileLock();
    SqliteFileLock(const SqliteFileLock &) = delete;
    SqliteFileLock &operator=(const SqliteFileLock &) = delete;

    // Waits up to `timeoutMs` for other connections' transactions to end;
    // false with error() when they do not, or the file cannot be opened.
    // A damaged file, which no connection can use, counts as free: true
    // with the lock not held, so that it can still be dropped or replaced;
    // so does an empty file with no journal that the disk cannot lock.
    bool acquire(int timeoutMs);
    QString error() const { return m_error; }

private:
    bool IsEmptyWithoutJournal() const;

    QString m_path;
    sqlite3 *m_db = nullptr;
    QString m_error;
};
