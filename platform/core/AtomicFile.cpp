#include "AtomicFile.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kNameAttempts = 100;
// A temporary file is named ".<target's name>.~" and this many letters or
// digits.
constexpr int kRandomLength = 7;
constexpr char kTemporaryMark[] = ".~";

// The file's name with the folder it is in; the folder taken from the
// name alone when the file does not exist.
QString ResolvedTarget(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    return info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
}

// The start of the names of the temporary files beside `target`.
QByteArray TemporaryStem(const QFileInfo &target)
{
    return '.' + QFile::encodeName(target.fileName()) + kTemporaryMark;
}

bool IsTemporaryName(const char *name, const QByteArray &stem)
{
    if (std::strncmp(name, stem.constData(), size_t(stem.size())) != 0)
        return false;
    const char *random = name + stem.size();
    if (std::strlen(random) != size_t(kRandomLength))
        return false;
    return std::all_of(random, random + kRandomLength,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// Whether the file open at `fd` still bears the name `path`.
bool IsStillNamed(int fd, const char *path)
{
    struct stat held = {};
    struct stat named = {};
    return ::fstat(fd, &held) == 0 && ::lstat(path, &named) == 0 && held.st_ino == named.st_ino
           && held.st_dev == named.st_dev;
}

// A writer holds its temporary file locked from before anyone may see it
// until it has taken the target's name: a temporary file that nobody holds
// was left by a writer that was killed. Files not of this naming, and
// links, are never touched.
void RemoveLeftovers(const QFileInfo &target)
{
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    const QByteArray stem = TemporaryStem(target);
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        if (!IsTemporaryName(entry->d_name, stem))
            continue;
        const QByteArray path = folder + '/' + entry->d_name;
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st = {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && IsStillNamed(fd, path.constData()))
            ::unlink(path.constData());
        ::close(fd);
    }
    ::closedir(dir);
}

// Locks a temporary file just made. A sweep of leftovers that took it in
// the moment before has removed it: false then, and another name is to be
// tried.
bool HoldAsOurs(int fd, const QByteArray &path)
{
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    // Where files take no locks, no sweep can take one either.
    return locked != 0 || IsStillNamed(fd, path.constData());
}

// A temporary file of a name of its own beside `target`, hidden and held;
// -1 with errno when none can be made.
int CreateBeside(const QString &target, mode_t mode, QString *made)
{
    const QFileInfo info(target);
    const QByteArray stem = QFile::encodeName(info.absolutePath()) + '/' + TemporaryStem(info);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QByteArray random = QByteArray::number(QRandomGenerator::global()->generate(), 36)
                                      .rightJustified(kRandomLength, '0');
        const QByteArray name = stem + random;
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) {
            *made = QFile::decodeName(name);
            return fd;
        }
        if (fd < 0)
            continue;
        if (HoldAsOurs(fd, name)) {
            *made = QFile::decodeName(name);
            return fd;
        }
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

} // namespace

AtomicFile::AtomicFile(const QString &path) : m_path(path) {}

AtomicFile::~AtomicFile()
{
    cancel();
}

bool AtomicFile::fail(const QString &message)
{
    setErrorString(message);
    cancel();
    return false;
}

bool AtomicFile::failWithErrno(const QString &what)
{
    return fail(QStringLiteral("%1: %2").arg(what, qt_error_string(errno)));
}

bool AtomicFile::open(OpenMode mode)
{
    if (isOpen() || (mode & ~OpenMode(Text)) != WriteOnly)
        return fail(QStringLiteral("%1 can only be opened once, for writing.").arg(m_path));
    m_target = ResolvedTarget(m_path);
    m_end = 0;
    m_failed = false;
    m_ready = false;
    struct stat existing = {};
    const bool exists = ::stat(QFile::encodeName(m_target).constData(), &existing) == 0;
    if (exists && (!S_ISREG(existing.st_mode) || ::access(QFile::encodeName(m_target).constData(), W_OK) != 0))
        return fail(QStringLiteral("%1 cannot be written.").arg(m_path));
    RemoveLeftovers(QFileInfo(m_target));
    QString temporary;
    const int fd = CreateBeside(m_target, 0666, &temporary);
    if (fd < 0)
        return failWithErrno(m_path);
    m_temporaryPath = temporary;
    if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0) {
        ::close(fd);
        return failWithErrno(m_path);
    }
    if (!m_temporary.open(fd, WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(m_temporary.errorString());
    }
    return QIODevice::open(mode);
}

bool AtomicFile::setPermissions(QFileDevice::Permissions permissions)
{
    return m_temporary.isOpen() && m_temporary.setPermissions(permissions);
}

bool AtomicFile::seek(qint64 pos)
{
    if (!isOpen() || m_failed || m_ready || !m_temporary.seek(pos))
        return false;
    return QIODevice::seek(pos);
}

qint64 AtomicFile::readData(char *, qint64)
{
    return -1;
}

qint64 AtomicFile::writeData(const char *data, qint64 size)
{
    if (m_failed || m_ready)
        return -1;
    const qint64 written = m_temporary.write(data, size);
    if (written != size) {
        m_failed = true;
        setErrorString(m_temporary.errorString());
        return written < 0 ? -1 : written;
    }
    m_end = qMax(m_end, m_temporary.pos());
    return written;
}

bool AtomicFile::ready()
{
    if (!isOpen())
        return fail(QStringLiteral("%1 is not open.").arg(m_path));
    if (m_failed)
        return fail(errorString());
    if (m_ready)
        return true;
    // The last bytes leave the buffer here: on a full disk this is what fails.
    if (!m_temporary.flush() || m_temporary.error() != QFileDevice::NoError)
        return fail(m_temporary.errorString());
    const qint64 size = m_temporary.size();
    if (size != m_end)
        return fail(QStringLiteral("%1: %2 of %3 bytes were written.").arg(m_path).arg(size).arg(m_end));
    if (::fsync(m_temporary.handle()) != 0)
        return failWithErrno(m_path);
    m_ready = true;
    return true;
}

bool AtomicFile::commit()
{
    if (!ready())
        return false;
    // Renamed while still held, so that no sweep of leftovers takes it.
    if (::rename(QFile::encodeName(m_temporaryPath).constData(), QFile::encodeName(m_target).constData()) != 0)
        return failWithErrno(m_path);
    m_temporaryPath.clear();
    m_temporary.close();
    // The rename is on the disk only once the folder is: a crash after it
    // must not bring the old file back.
    syncFolder(QFileInfo(m_target).absolutePath());
    QIODevice::close();
    return true;
}

void AtomicFile::syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

void AtomicFile::cancel()
{
    if (!m_temporaryPath.isEmpty())
        ::unlink(QFile::encodeName(m_temporaryPath).constData());
    m_temporaryPath.clear();
    m_temporary.close();
    if (isOpen())
        QIODevice::close();
}

bool AtomicFile::replace(const QString &path, const QByteArray &bytes, QString *error)
{
    AtomicFile file(path);
    const bool replaced = file.open(WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!replaced && error)
        *error = file.errorString();
    return replaced;
}
