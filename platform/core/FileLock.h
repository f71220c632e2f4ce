// A lock taken by every process and thread of this machine that reads,
// changes and writes back one file (a settings file, the credential store),
// so that none loses another's change: an exclusive flock on a lock file
// beside it, "<file>.lock", held on an open descriptor.
//
// The kernel lets go of such a lock when its holder ends, however it ends:
// a writer killed while it held the lock leaves at most the empty file,
// which the next writer locks at once; no lock has to grow stale first.
// The holder removes the file as it lets go; a waiter that then finds its
// file gone from the name tries again on the file now there.
//
// A link, a folder or anything but a regular file in the lock file's place
// is never taken for the lock. One object per holder, in one thread; the
// lock ends with the object at the latest.
#pragma once

#include <QString>

class FileLock
{
public:
    // The lock of the file at `path` (the lock file is `path` + ".lock").
    explicit FileLock(const QString &path);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Waits up to `timeoutMs` for the lock; false when a live holder keeps
    // it that long, or the lock file cannot be made (a folder not writable).
    bool lock(int timeoutMs);
    void unlock();

private:
    // Locked: the descriptor held; -1 when it must wait, -2 when it cannot
    // be had at all.
    int tryLock() const;

    QString m_lockPath;
    int m_fd = -1;
};
