/*
 * Marks a run by a file kept locked through an open descriptor, so that a marker whose lock is
 * free was left behind. create() makes a marker and takeLeftOver() claims an old one; both hold
 * the lock in m_fd until remove() or the destructor closes it. The destructor leaves the file in
 * place.
 */
#include "RunMarker.h"

#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

RunMarker::RunMarker(const QString &path) : m_path(path) {}

RunMarker::~RunMarker()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RunMarker::create()
{
    // Made and locked under a name of this process, then linked to its own
    // name: whoever sees the marker finds it locked.
    const QByteArray marker = QFile::encodeName(m_path);
    const QByteArray made = marker + '.' + QByteArray::number(QCoreApplication::applicationPid());
    m_fd = ::open(made.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return false;
    // link() fails if the marker name exists, so no marker is replaced. The lock belongs to the
    // open file, not to its name, and outlasts the unlink below.
    const bool linked = ::flock(m_fd, LOCK_EX) == 0 && ::link(made.constData(), marker.constData()) == 0;
    ::unlink(made.constData());
    if (!linked) {
        ::close(m_fd);
        m_fd = -1;
    }
    return linked;
}

bool RunMarker::takeLeftOver()
{
    const QByteArray marker = QFile::encodeName(m_path);
    m_fd = ::open(marker.constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        return false;
    struct stat held = {};
    struct stat named = {};
    // The name may have gone or changed files between open() and flock(); equal inode and device
    // show that the locked file is still the one at the path.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(m_fd, &held) == 0 && ::stat(marker.constData(), &named) == 0
        && held.st_ino == named.st_ino && held.st_dev == named.st_dev)
        return true;
    ::close(m_fd);
    m_fd = -1;
    return false;
}

void RunMarker::remove()
{
    // The name goes before the close frees the lock, so no other process can claim this marker in
    // between.
    QFile::remove(m_path);
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
