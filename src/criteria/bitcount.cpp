#include "criteria/bitcount.h"

#include <QtAlgorithms>

#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#define TIREON_POPCNT_DISPATCH 1
#endif

namespace tireon::criteria::detail {

namespace {

template <class CountWord> qint64 countWith(const uchar *bytes, qint64 count, CountWord countWord)
{
    qint64 ones = 0;
    qint64 i = 0;
    for (; i + 8 <= count; i += 8) {
        quint64 word;
        std::memcpy(&word, bytes + i, sizeof word);
        ones += countWord(word);
    }
    for (; i < count; ++i)
        ones += qPopulationCount(bytes[i]);
    return ones;
}

qint64 countPortable(const uchar *bytes, qint64 count)
{
    return countWith(bytes, count, [](quint64 word) { return qPopulationCount(word); });
}

#ifdef TIREON_POPCNT_DISPATCH
__attribute__((target("popcnt"))) qint64 countWithInstruction(const uchar *bytes, qint64 count)
{
    return countWith(bytes, count, [](quint64 word) { return __builtin_popcountll(word); });
}
#endif

} // namespace

qint64 countSetBits(const void *bytes, qint64 count)
{
    const auto *data = static_cast<const uchar *>(bytes);
#ifdef TIREON_POPCNT_DISPATCH
    static const bool hasInstruction = __builtin_cpu_supports("popcnt");
    if (hasInstruction)
        return countWithInstruction(data, count);
#endif
    return countPortable(data, count);
}

} // namespace tireon::criteria::detail
