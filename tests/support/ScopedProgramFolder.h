// A temporary program folder for one test: while the object lives, the
// program's per-user files (local parameter file, settings tree, credential
// store, data-source list) go into a fresh folder that is removed after.
#pragma once

#include <QTemporaryDir>

class ScopedProgramFolder
{
public:
    ScopedProgramFolder() { qputenv("TQ_PROGRAM_FOLDER", m_dir.path().toUtf8()); }
    ~ScopedProgramFolder() { qunsetenv("TQ_PROGRAM_FOLDER"); }
    ScopedProgramFolder(const ScopedProgramFolder &) = delete;
    ScopedProgramFolder &operator=(const ScopedProgramFolder &) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};
