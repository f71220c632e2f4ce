#include "SqliteFileLock.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

SqliteFileLock::SqliteFileLock(const QString &path) : m_path(path) {}

SqliteFileLock::~SqliteFileLock()
{
    if (!m_db)
        return;
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(m_db);
}

bool SqliteFileLock::IsEmptyWithoutJournal() const
{
    return QFileInfo(m_path).size() == 0 && !QFileInfo::exists(m_path + QStringLiteral("-journal"))
        && !QFileInfo::exists(m_path + QStringLiteral("-wal"));
}

bool SqliteFileLock::acquire(int timeoutMs)
{
    const QByteArray file = QFile::encodeName(m_path);
    if (sqlite3_open_v2(file.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        m_error = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return false;
    }
    sqlite3_busy_timeout(m_db, timeoutMs);
    // Taking the lock reads the file first: a hot journal is rolled back
    // then, under the lock.
    const int rc = sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        return true;
    m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    // The file was read under the shared lock, so no connection was writing
    // it; no connection can use a file that is no database.
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT)
        return true;
    // An empty file with no journal holds nothing that anyone writes; the
    // exclusive lock on it would have to write the first page's journal,
    // which a full disk refuses.
    return (rc & 0xff) == SQLITE_IOERR || rc == SQLITE_FULL ? IsEmptyWithoutJournal() : false;
}
