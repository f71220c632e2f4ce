/*
 * Clears the upper register halves through one function compiled for AVX, entered only after a
 * cached check finds AVX.
 */
#include "VectorState.h"

#if defined(__x86_64__)
#include <immintrin.h>

namespace {

__attribute__((target("avx"))) void zeroUpperHalves()
{
    _mm256_zeroupper();
}

} // namespace

void ClearVectorState()
{
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx)
        zeroUpperHalves();
}
#else
void ClearVectorState()
{
}
#endif
