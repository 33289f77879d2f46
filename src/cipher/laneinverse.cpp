/*
 * Chooses how a batch of one-word values is inverted: in vector lanes where the processor allows
 * it, else by one of the two loops here, which call a word routine per value.
 */
#include "cipher/laneinverse.h"

#include "cipher/segmentinverse.h"

namespace tireon::laneinverse {

namespace portable {
void invert(const Word *a, const Word *m, Word *x, int n)
{
    // The static is set on the first call, so later batches skip the lookup.
    static const segmentinverse::WordInverse word = segmentinverse::portableRoutines().word;
    for (int i = 0; i < n; ++i)
        x[i] = word(a[i], m[i]);
}
} // namespace portable

namespace fast {
void invert(const Word *a, const Word *m, Word *x, int n)
{
    static const segmentinverse::WordInverse word = segmentinverse::bestRoutines().word;
    for (int i = 0; i < n; ++i)
        x[i] = word(a[i], m[i]);
}
} // namespace fast

bool vectorAvailable(batchinverse::Level level)
{
#if defined(__x86_64__)
    __builtin_cpu_init();
    // The lanes hand lone values and gcds other than 1 to fast::invert, hence the last condition.
    return level == batchinverse::Level::Avx512 && batchinverse::available(level) &&
           __builtin_cpu_supports("avx512cd") && segmentinverse::fastRoutinesAvailable();
#else
    (void)level;
    return false;
#endif
}

Routine routine(batchinverse::Level level)
{
#if defined(__x86_64__)
    if (vectorAvailable(level))
        return &avx512::invert;
#endif
    return level == batchinverse::Level::Portable ? &portable::invert : &fast::invert;
}

} // namespace tireon::laneinverse
