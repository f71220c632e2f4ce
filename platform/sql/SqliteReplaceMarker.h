// The record of a database file being replaced by two renames, on a file
// system that cannot exchange two files at once: while "<file>-replace"
// exists, the old file may lie aside as "<file>-old" and the file itself
// may be missing. The replacing connection holds the marker locked (flock)
// from before it is seen until it is gone, so that a marker found unlocked
// was left by a killed run: recoverAll() then finishes that run, or rolls it
// back when the new file had not yet taken the name, so that the database
// is never left without its file.
//
// One object per replacement, in one thread; the lock ends with the object.
#pragma once

#include "core/RunMarker.h"

#include <QString>

class SqliteReplaceMarker
{
public:
    // `file` is the path of the database file being replaced.
    explicit SqliteReplaceMarker(const QString &file);
    SqliteReplaceMarker(const SqliteReplaceMarker &) = delete;
    SqliteReplaceMarker &operator=(const SqliteReplaceMarker &) = delete;

    // Makes the marker, locked; false when another replacement of the file
    // has one, or it cannot be written.
    bool create();
    // Ends the replacement: the marker goes, then the lock.
    void remove();
    QString asidePath() const { return m_file + QStringLiteral("-old"); }

    // Recovers every marker of the folder that no live run holds.
    static void recoverAll(const QString &folder);

private:
    void recover();

    QString m_file;
    RunMarker m_marker;
};
