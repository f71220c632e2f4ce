/*
 * Opens and reads files under a size limit and tells the user in a message box why one was
 * refused. open() does the checks on the descriptor and then hands it to a QFile; readAll() builds
 * on it and watches the limit again while reading. openOrTell() sends Unreadable to
 * reportUnreadable() and everything else to report(). As a Status carries no error code,
 * whyUnreadable() opens the path once more to learn the cause.
 */
#include "BoundedFile.h"


#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The least that is asked for in one read while the limit leaves room, so a file whose size reads
// 0 is still read.
constexpr qint64 kPiece = 64 * 1024;

// The name this machine knows the program's user by.
QString UserName()
{
    passwd entry = {};
    passwd *user = nullptr;
    char buffer[4096];
    ::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &user);
    // The entry's strings lie in the local buffer, so the name is copied out here. A user without
    // an entry is shown by number.
    return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(::geteuid());
}

// The nearest folder above the path that is there, and the first part of
// the path below it, which is missing or no folder.
void FirstMissingPart(const QString &path, QString &existing, QString &missing)
{
    QString part = QFileInfo(path).absoluteFilePath();
    missing = part;
    // For /a/b/c.txt where only /a is there, the loop ends with existing = /a and missing = /a/b.
    // The root stops the climb.
    while (!QFileInfo::exists(part) && part != QDir::rootPath()) {
        missing = part;
        part = QFileInfo(part).absolutePath();
    }
    existing = part;
}

} // namespace

BoundedFile::Status BoundedFile::open(QFile &file, const QString &path, qint64 limit)
{
    // Whatever the caller's file had open is closed, even when the new file is then refused.
    file.close();
    // Opening without waiting: a FIFO without a writer would block here.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Unreadable;
    struct stat st = {};
    Status status = Opened;
    // Type and size are asked of the descriptor, not the path, so they belong to the file really
    // opened even if the name changes hands meanwhile.
    if (::fstat(fd, &st) != 0)
        status = Unreadable;
    else if (!S_ISREG(st.st_mode))
        status = NotRegular;
    else if (limit != kAnySize && st.st_size > limit)
        status = TooLarge;
    // Not waiting was needed for the opening alone; the flag is taken off so that the caller gets
    // a descriptor with ordinary blocking reads.
    const int flags = ::fcntl(fd, F_GETFL);
    if (status == Opened && (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0))
        status = Unreadable;
    if (status == Opened && !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        status = Unreadable;
    // QFile owns the descriptor only once its open() has succeeded; on every other way out it must
    // be closed here.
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
        // One byte beyond the limit is asked for, to tell a full file from one too large. With a
        // limit of 10, a 12-byte file yields 11 bytes and is refused, while a 10-byte file yields
        // 10 and then an empty piece.
        const QByteArray piece = file.read(qMin(limit + 1 - bytes.size(), qMax(file.size() - bytes.size(), kPiece)));
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (limit != kAnySize && bytes.size() > limit) {
        // The caller gets no part of a file that is too large.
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
    // Shows nothing: the cause needs whyUnreadable(), so a caller that wants it told uses
    // reportUnreadable().
    case Unreadable:
        break;
    }
    return false;
}

BoundedFile::Reason BoundedFile::whyUnreadable(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // Saved at once, since later calls may overwrite errno.
    const int error = fd < 0 ? errno : 0;
    if (fd >= 0)
        ::close(fd);
    QString existing;
    QString missing;
    switch (error) {
    // This attempt succeeded, so the earlier obstacle has gone or lay in a step after the opening.
    case 0:
        return {QStringLiteral("读取时出错。"), QStringLiteral("请再试一次。")};
    case ENOENT:
        FirstMissingPart(path, existing, missing);
        // When the missing part is the whole path, its folder is there and only the file is
        // missing; otherwise the topmost missing folder is named.
        if (missing != QFileInfo(path).absoluteFilePath())
            return {QStringLiteral("文件夹“%1”不存在。").arg(missing),
                    QStringLiteral("请检查路径是否正确，可移动盘或共享文件夹是否已接上。")};
        return {QStringLiteral("文件不存在。"), QStringLiteral("请检查文件夹和文件名是否正确。")};
    case ENOTDIR:
        // For /a/f.txt/x, where f.txt is a file, the climb stops at /a/f.txt, which is the part to
        // name.
        FirstMissingPart(path, existing, missing);
        return {QStringLiteral("路径中的“%1”是文件，不是文件夹。").arg(existing),
                QStringLiteral("请检查路径是否正确。")};
    case EACCES:
    case EPERM:
        return {QStringLiteral("本机用户“%1”没有读取这个文件（或它所在文件夹）的权限。").arg(UserName()),
                QStringLiteral("请让本机的管理员给这个用户读取它的权限。")};
    case ENAMETOOLONG:
        return {QStringLiteral("文件名太长。"), QStringLiteral("请检查路径是否正确。")};
    case ELOOP:
        return {QStringLiteral("路径中的符号链接太多（可能指向了自己）。"), QStringLiteral("请检查路径是否正确。")};
    case EMFILE:
    case ENFILE:
        return {QStringLiteral("同时打开的文件太多。"), QStringLiteral("请关闭一些窗口后再试。")};
    case ENXIO:
    case ENODEV:
    case EIO:
        return {QStringLiteral("读取它所在的盘时出错。"), QStringLiteral("请检查可移动盘或共享文件夹是否已接好，然后再试。")};
    default:
        return {QStringLiteral("系统的回答：%1。").arg(qt_error_string(error)),
                QStringLiteral("请检查路径是否正确。")};
    }
}

void BoundedFile::reportUnreadable(const QString &path, MsgIcon icon)
{
    const Reason reason = whyUnreadable(path);
    // One arg() call fills all the places together, so a "%2" within the file's name is not taken
    // for a place.
    ShowMessage(QStringLiteral("打开文档失败。\n文件：%1\n%2%3").arg(QFileInfo(path).absoluteFilePath(), reason.why, reason.remedy),
                MsgButtons::Ok, icon);
}

bool BoundedFile::openOrTell(QFile &file, const QString &path, qint64 limit, MsgIcon icon)
{
    const Status status = open(file, path, limit);
    if (status == Unreadable) {
        reportUnreadable(path, icon);
        return false;
    }
    return report(status, path, limit);
}
