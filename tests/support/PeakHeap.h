// The most heap memory in use while an object lives, above what was in use
// when it was made, for tests that keep a reader's memory under a bound.
//
// Under AddressSanitizer it counts every allocation and release of the
// process through the sanitizer's hooks (freed blocks held in its
// quarantine do not count); otherwise it takes the growth of the process's
// peak resident size (getrusage), which also counts what was freed after.
// One object at a time; the counting itself is thread-safe.
#pragma once

#include <QtGlobal>

class PeakHeap
{
public:
    PeakHeap();
    PeakHeap(const PeakHeap &) = delete;
    PeakHeap &operator=(const PeakHeap &) = delete;

    // Bytes above the start, at the highest point so far.
    qint64 bytes() const;

private:
    qint64 m_start;
};
