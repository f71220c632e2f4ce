/*
 * Makes writes fail as on a full disk, either by lowering the process's file-size limit or by
 * mounting a 64 KiB tmpfs over a temporary folder. Both classes undo their change when destroyed;
 * the tmpfs is detached before the folder beneath it is removed.
 */
#include "DiskFaults.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    // A write beyond the limit would otherwise end the process.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &m_old);
    struct rlimit limit = m_old;
    // Only the soft limit changes: an unprivileged process may raise it again up to the hard
    // limit, which the destructor relies on.
    limit.rlim_cur = rlim_t(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
}

namespace {

// A mount namespace of this thread's own, whose mounts propagate nowhere.
bool PrivateMounts()
{
    // unshare() acts on the calling thread, so the outcome is kept per thread and tried once in
    // each.
    static thread_local const bool made =
        ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return made;
}

} // namespace

FullFilesystem::FullFilesystem()
{
    m_mounted = m_dir.isValid() && PrivateMounts()
                && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                           "size=64k")
                       == 0;
}

FullFilesystem::~FullFilesystem()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

QString FullFilesystem::filePath(const QString &name) const
{
    return QDir(m_dir.path()).filePath(name);
}

bool FullFilesystem::put(const QString &name, const QByteArray &bytes) const
{
    QFile file(filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

bool FullFilesystem::fill() const
{
    const int fd = ::open(QFile::encodeName(filePath(QStringLiteral(".filler"))).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(4096, '\0');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    // Read before close(), which may overwrite errno. Another error, such as EIO, ends the loop
    // too but does not count as full.
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}
