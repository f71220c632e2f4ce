#include "ProgramMemory.h"

#include <malloc.h>

namespace {

// Blocks below this come from the heap and go back to it, not to the
// system (the largest the C library takes; a fixed value also stops it
// from moving the threshold itself).
constexpr int kMapThreshold = 32 * 1024 * 1024;
// Free memory at the top of the heap up to this is kept: a report's load
// and the next one's reuse it without faulting its pages in again.
constexpr int kTrimThreshold = 128 * 1024 * 1024;

} // namespace

void ProgramMemory::install()
{
    mallopt(M_MMAP_THRESHOLD, kMapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
}
