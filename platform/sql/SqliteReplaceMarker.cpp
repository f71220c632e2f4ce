#include "SqliteReplaceMarker.h"

#include "store/FolderEntries.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kMarkerSuffix = QStringLiteral("-replace");

} // namespace

SqliteReplaceMarker::SqliteReplaceMarker(const QString &file) : m_file(file) {}

SqliteReplaceMarker::~SqliteReplaceMarker()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SqliteReplaceMarker::create()
{
    // Made and locked under a name of this process, then linked to its own
    // name: whoever sees the marker finds it locked.
    const QByteArray marker = QFile::encodeName(markerPath());
    const QByteArray made = marker + '.' + QByteArray::number(QCoreApplication::applicationPid());
    m_fd = ::open(made.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return false;
    const bool linked = ::flock(m_fd, LOCK_EX) == 0 && ::link(made.constData(), marker.constData()) == 0;
    ::unlink(made.constData());
    if (!linked) {
        ::close(m_fd);
        m_fd = -1;
    }
    return linked;
}

void SqliteReplaceMarker::remove()
{
    QFile::remove(markerPath());
    ::close(m_fd);
    m_fd = -1;
}

bool SqliteReplaceMarker::lockLeftOver()
{
    const QByteArray marker = QFile::encodeName(markerPath());
    m_fd = ::open(marker.constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        return false;
    struct stat held = {};
    struct stat named = {};
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(m_fd, &held) == 0 && ::stat(marker.constData(), &named) == 0
        && held.st_ino == named.st_ino && held.st_dev == named.st_dev)
        return true;
    ::close(m_fd);
    m_fd = -1;
    return false;
}

void SqliteReplaceMarker::recover()
{
    if (QFileInfo::exists(m_file))
        QFile::remove(asidePath());
    else if (QFileInfo::exists(asidePath()) && !QFile::rename(asidePath(), m_file))
        return;
    remove();
}

void SqliteReplaceMarker::recoverAll(const QString &folder)
{
    const QDir dir(folder);
    for (const QString &name : FolderEntries::endingWith(folder, kMarkerSuffix, QDir::Files | QDir::Hidden)) {
        SqliteReplaceMarker marker(dir.filePath(name.chopped(kMarkerSuffix.size())));
        if (marker.lockLeftOver())
            marker.recover();
    }
}
