/*
 * Measures memory as a difference: the constructor keeps what start() returns, and bytes()
 * subtracts it from peak(). The sanitizer build feeds the pair from allocation hooks, the other
 * from the process's resource usage.
 */
#include "PeakHeap.h"

#include <atomic>
#include <cstddef>

#include <sys/resource.h>

#ifdef __SANITIZE_ADDRESS__

extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void *, size_t),
                                              void (*free_hook)(const volatile void *));
size_t __sanitizer_get_allocated_size(const volatile void *p);
}

namespace {

std::atomic<qint64> inUse{0};
std::atomic<qint64> highest{0};

void onMalloc(const volatile void *, size_t size)
{
    const qint64 now = inUse += qint64(size);
    qint64 seen = highest.load();
    // A failed exchange reloads `seen`, so the loop ends when this total is stored or another
    // thread has stored one at least as high.
    while (now > seen && !highest.compare_exchange_weak(seen, now)) {
    }
}

void onFree(const volatile void *block)
{
    inUse -= qint64(__sanitizer_get_allocated_size(block));
}

qint64 start()
{
    // The static installs the hooks once; later calls only reset the peak to the present use.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
    Q_UNUSED(installed);
    highest = inUse.load();
    return highest;
}

qint64 peak()
{
    return highest;
}

} // namespace

#else

namespace {

qint64 peak()
{
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB: 2048 becomes 2097152 bytes.
    return qint64(usage.ru_maxrss) * 1024;
}

qint64 start()
{
    return peak();
}

} // namespace

#endif

PeakHeap::PeakHeap() : m_start(start()) {}

qint64 PeakHeap::bytes() const
{
    return peak() - m_start;
}
