// The files of one job that writes several (the standard-interface
// export), replaced together: each is written through an AtomicFile of its
// own, and commit() puts them in place only once every one of them is
// ready (flushed, its bytes counted, on the disk), so that a failure
// anywhere before leaves every target as it was. Only a rename refused
// between two others (the folder made read-only at that moment) would
// leave those before it replaced. A set destroyed without a commit leaves
// every target as it was. One thread.
#pragma once

#include "AtomicFile.h"

#include <QStringList>

#include <memory>
#include <vector>

class AtomicFileSet
{
public:
    // A new file of the set replacing `path`, open for writing with `mode`;
    // null, with errorString(), when it cannot be made.
    AtomicFile *add(const QString &path, QIODevice::OpenMode mode = QIODevice::WriteOnly);
    // Readies every file, then puts them in place; false, with
    // errorString() and failedPath(), at the first that fails.
    bool commit();
    // The targets of the files added since the last commit, in the order
    // they were added.
    QStringList paths() const;

    QString errorString() const { return m_error; }
    // The target whose file failed.
    QString failedPath() const { return m_failedPath; }

private:
    bool fail(const AtomicFile &file);

    std::vector<std::unique_ptr<AtomicFile>> m_files;
    QString m_error;
    QString m_failedPath;
};
