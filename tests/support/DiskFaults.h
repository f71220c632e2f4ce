// Disks that fail under a writer, for the tests of what a writer leaves
// when its bytes do not all reach the disk.
//
// FileSizeLimit: until it goes, every file this process writes fails
// beyond the given size (the kernel's file-size limit), as a full disk
// would: small writes then fail only when the buffer is flushed. Needs no
// privilege.
//
// FullFilesystem: a small file system of its own (tmpfs) for this thread,
// mounted in a mount namespace that no other process sees and gone with the
// object; put() files there, then fill() it up. Where the machine allows no
// mount (no privilege, a container), available() is false and the test
// skips.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <sys/resource.h>

class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    struct rlimit m_old = {};
    void (*m_oldHandler)(int) = nullptr;
};

class FullFilesystem
{
public:
    FullFilesystem();
    ~FullFilesystem();
    FullFilesystem(const FullFilesystem &) = delete;
    FullFilesystem &operator=(const FullFilesystem &) = delete;

    bool available() const { return m_mounted; }
    QString filePath(const QString &name) const;
    bool put(const QString &name, const QByteArray &bytes) const;
    // Takes every free byte; true when the file system is full.
    bool fill() const;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};
