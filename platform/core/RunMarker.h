// A file that marks a run under way (a database file being replaced,
// report files being replaced together), held locked (flock) by the run
// that made it from before anyone can see it until it is removed. A marker
// that no live run holds was left by a killed one: takeLeftOver() locks it
// for whoever then finishes or undoes that run's work.
//
// One object per marker, in one thread; the lock ends with the object, the
// file only with remove().
#pragma once

#include <QString>

class RunMarker
{
public:
    explicit RunMarker(const QString &path);
    ~RunMarker();
    RunMarker(const RunMarker &) = delete;
    RunMarker &operator=(const RunMarker &) = delete;

    const QString &path() const { return m_path; }
    // Makes the marker, locked; false when one of that name exists or it
    // cannot be written.
    bool create();
    // Locks an existing marker when no live run holds it and it is still
    // the one under its name.
    bool takeLeftOver();
    // The marker goes, then the lock.
    void remove();

private:
    QString m_path;
    int m_fd = -1;
};
