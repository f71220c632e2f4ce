// The permission bits of a file (07777 of its mode, the link followed), for
// the tests of files only their owner may read; -1 when it is not there.
#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>

inline int FileMode(const QString &path)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}
