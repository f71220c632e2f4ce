#include "FileLock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMustWait = -1;
constexpr int kCannotLock = -2;
// How often a waiter looks again; a holder keeps the lock for one read and
// one write of a small file.
constexpr int kPollMs = 10;

// Whether the file open at `fd` still bears the name `path`.
bool IsStillNamed(int fd, const QByteArray &path)
{
    struct stat held = {};
    struct stat named = {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 && held.st_ino == named.st_ino
           && held.st_dev == named.st_dev;
}

} // namespace

FileLock::FileLock(const QString &path) : m_lockPath(path + QStringLiteral(".lock")) {}

FileLock::~FileLock()
{
    unlock();
}

int FileLock::tryLock() const
{
    const QByteArray path = QFile::encodeName(m_lockPath);
    const int fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return kCannotLock;
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return kCannotLock;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK || error == EINTR ? kMustWait : kCannotLock;
    }
    // The holder before removed the file as it let go: this one is no
    // longer the lock.
    if (!IsStillNamed(fd, path)) {
        ::close(fd);
        return kMustWait;
    }
    return fd;
}

bool FileLock::lock(int timeoutMs)
{
    if (m_fd >= 0)
        return true;
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const int fd = tryLock();
        if (fd >= 0) {
            m_fd = fd;
            return true;
        }
        if (fd == kCannotLock || deadline.hasExpired())
            return false;
        QThread::msleep(kPollMs);
    }
}

void FileLock::unlock()
{
    if (m_fd < 0)
        return;
    const QByteArray path = QFile::encodeName(m_lockPath);
    if (IsStillNamed(m_fd, path))
        ::unlink(path.constData());
    ::close(m_fd);
    m_fd = -1;
}
