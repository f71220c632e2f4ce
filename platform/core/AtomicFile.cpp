#include "AtomicFile.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kNameAttempts = 100;

// The file's name with the folder it is in; the folder taken from the
// name alone when the file does not exist.
QString ResolvedTarget(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    return info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
}

// A temporary file of a name of its own beside `target`, hidden; -1 with
// errno when none can be made.
int CreateBeside(const QString &target, mode_t mode, QString *made)
{
    const QFileInfo info(target);
    const QString stem = info.absolutePath() + QStringLiteral("/.") + info.fileName() + u'.';
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString name = stem + QString::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            *made = name;
            return fd;
        }
    }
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
    struct stat existing = {};
    const bool exists = ::stat(QFile::encodeName(m_target).constData(), &existing) == 0;
    if (exists && (!S_ISREG(existing.st_mode) || ::access(QFile::encodeName(m_target).constData(), W_OK) != 0))
        return fail(QStringLiteral("%1 cannot be written.").arg(m_path));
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
    if (!isOpen() || m_failed || !m_temporary.seek(pos))
        return false;
    return QIODevice::seek(pos);
}

qint64 AtomicFile::readData(char *, qint64)
{
    return -1;
}

qint64 AtomicFile::writeData(const char *data, qint64 size)
{
    if (m_failed)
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

bool AtomicFile::commit()
{
    if (!isOpen())
        return fail(QStringLiteral("%1 is not open.").arg(m_path));
    if (m_failed)
        return fail(errorString());
    // The last bytes leave the buffer here: on a full disk this is what fails.
    if (!m_temporary.flush() || m_temporary.error() != QFileDevice::NoError)
        return fail(m_temporary.errorString());
    const qint64 size = m_temporary.size();
    if (size != m_end)
        return fail(QStringLiteral("%1: %2 of %3 bytes were written.").arg(m_path).arg(size).arg(m_end));
    if (::fsync(m_temporary.handle()) != 0)
        return failWithErrno(m_path);
    m_temporary.close();
    if (m_temporary.error() != QFileDevice::NoError)
        return fail(m_temporary.errorString());
    if (::rename(QFile::encodeName(m_temporaryPath).constData(), QFile::encodeName(m_target).constData()) != 0)
        return failWithErrno(m_path);
    m_temporaryPath.clear();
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
    m_temporary.close();
    if (!m_temporaryPath.isEmpty())
        ::unlink(QFile::encodeName(m_temporaryPath).constData());
    m_temporaryPath.clear();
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
