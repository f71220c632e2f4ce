// Files that are not what a reader expects, for the tests of the readers'
// bounds: a sparse file of any size (no disk used), a link to /dev/zero and
// a FIFO without a writer. Each is made in the given folder under the name
// and its path returned; an empty path when the system refused.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace OddFiles {

inline QString sparse(const QString &folder, const QString &name, qint64 size, const QByteArray &head = {})
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size() || !file.resize(size))
        return {};
    return path;
}

inline QString zeroDevice(const QString &folder, const QString &name)
{
    const QString path = QDir(folder).filePath(name);
    return QFile::link(QStringLiteral("/dev/zero"), path) ? path : QString();
}

inline QString fifo(const QString &folder, const QString &name)
{
    const QString path = QDir(folder).filePath(name);
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
}

} // namespace OddFiles
