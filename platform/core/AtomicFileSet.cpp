/*
 * Owns the writers of one job and commits them in two passes, readying first and renaming second;
 * after a failed commit they stay listed.
 */
#include "AtomicFileSet.h"

AtomicFile *AtomicFileSet::add(const QString &path, QIODevice::OpenMode mode)
{
    auto file = std::make_unique<AtomicFile>(path);
    if (!file->open(mode)) {
        fail(*file);
        return nullptr;
    }
    m_files.push_back(std::move(file));
    // The set keeps ownership: the pointer ends with the next successful commit().
    return m_files.back().get();
}

bool AtomicFileSet::commit()
{
    for (const auto &file : m_files) {
        if (!file->ready())
            return fail(*file);
    }
    for (const auto &file : m_files) {
        if (!file->commit())
            return fail(*file);
    }
    m_files.clear();
    return true;
}

QStringList AtomicFileSet::paths() const
{
    QStringList targets;
    for (const auto &file : m_files)
        targets.append(file->fileName());
    return targets;
}

bool AtomicFileSet::fail(const AtomicFile &file)
{
    // Copied, because in add() the failed file is destroyed on return.
    m_error = file.errorString();
    m_failedPath = file.fileName();
    return false;
}
