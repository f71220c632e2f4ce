#include "BoundedFile.h"

#include "MessageBox.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kPiece = 64 * 1024;

} // namespace

BoundedFile::Status BoundedFile::open(QFile &file, const QString &path, qint64 limit)
{
    file.close();
    // Opening without waiting: a FIFO without a writer would block here.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Unreadable;
    struct stat st = {};
    Status status = Opened;
    if (::fstat(fd, &st) != 0)
        status = Unreadable;
    else if (!S_ISREG(st.st_mode))
        status = NotRegular;
    else if (limit != kAnySize && st.st_size > limit)
        status = TooLarge;
    const int flags = ::fcntl(fd, F_GETFL);
    if (status == Opened && (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0))
        status = Unreadable;
    if (status == Opened && !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        status = Unreadable;
    if (status != Opened)
        ::close(fd);
    return status;
}

BoundedFile::Status BoundedFile::readAll(const QString &path, qint64 limit, QByteArray &bytes)
{
    bytes.clear();
    QFile file;
    const Status status = open(file, path, limit);
    if (status != Opened)
        return status;
    // A file may hold more than its size says (files of /proc) or grow
    // while it is read: no more than the limit is taken, in pieces of the
    // size the file has, so that a small file of a large limit costs no
    // room of that limit.
    if (limit == kAnySize)
        bytes = file.readAll();
    while (limit != kAnySize && bytes.size() <= limit) {
        const QByteArray piece = file.read(qMin(limit + 1 - bytes.size(), qMax(file.size() - bytes.size(), kPiece)));
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (limit != kAnySize && bytes.size() > limit) {
        bytes.clear();
        return TooLarge;
    }
    return Opened;
}

bool BoundedFile::report(Status status, const QString &path, qint64 limit)
{
    switch (status) {
    case Opened:
        return true;
    case NotRegular:
        ShowMessage(QStringLiteral("“%1”不是普通文件，不能读取！").arg(path), MsgButtons::Ok, MsgIcon::Stop);
        break;
    case TooLarge:
        ShowMessage(QStringLiteral("文件“%1”超过%2兆字节，不能读取！").arg(path, QString::number(limit / (1024 * 1024))),
                    MsgButtons::Ok, MsgIcon::Stop);
        break;
    case Unreadable:
        break;
    }
    return false;
}
