/*
 * Builds the plain C++ instance of the batch inversion and field kernels, derives a modulus's
 * Montgomery constants and chooses between instruction-set levels. The .inc bodies are compiled
 * inside an unnamed namespace on top of the helpers defined just before each of them, and thin
 * functions with external linkage forward to them. prepare() must run first, as its result is what
 * an inversion routine works from. routine() does not test the processor, so a level has to pass
 * available() before its pointer is called.
 */
#include "cipher/batchinverse.h"
#include "cipher/fieldinverse.h"
#include "cipher/kernelcap.h"

#include "poly/gf2kernels.h"

namespace tireon::batchinverse {

namespace portable {
namespace {

// The carry-less product of the polynomial kernels' portable table.
inline void clmulScalar(Word a, Word b, Word &lo, Word &hi)
{
    static const auto product = gf2::portable::kernels().clmul;
    product(a, b, lo, hi);
}

constexpr bool kScalarKaratsuba = true;

#include "cipher/batchinverse.inc"

using FieldLanes = ScalarLanes;
inline Word extractBits(Word v, Word mask)
{
    // Packs the bits of v chosen by mask at the low end, lowest first: v = 0b1000 with mask =
    // 0b1010 reads bit 1 (0), then bit 3 (1), and gives 0b10. An empty mask returns 0 without
    // reaching __builtin_ctzll, which is undefined for 0.
    Word out = 0;
    for (int at = 0; mask; mask &= mask - 1, ++at)
        out |= ((v >> __builtin_ctzll(mask)) & 1) << at;
    return out;
}
#include "cipher/fieldinverse.inc"

} // namespace

void invert(const Modulus &mod, Word *values, std::size_t n, Word *scratch, const segmentinverse::Routines &single)
{
    invertWith<ScalarLanes, 1>(mod, values, n, scratch, single);
}

} // namespace portable

} // namespace tireon::batchinverse

namespace tireon::fieldinverse::portable {

void invert(const Field &field, const Word *a, Word *x)
{
    batchinverse::portable::fieldInvert(field, a, x);
}

void multiply(const batchinverse::Modulus &mod, const Word *a, const Word *b, Word *r)
{
    batchinverse::portable::fieldMultiply(mod, a, b, r);
}

void encryptChain(const WholeRound *rounds, int roundCount, unsigned char *data, bool bytes, std::size_t count,
                  Word *chain)
{
    if (bytes)
        batchinverse::portable::encryptWholeChain<true>(rounds, roundCount, data, count, chain);
    else
        batchinverse::portable::encryptWholeChain<false>(rounds, roundCount, data, count, chain);
}

} // namespace tireon::fieldinverse::portable

namespace tireon::batchinverse {

namespace {

// The low 64 coefficients of a * b.
Word multiplyLow(Word a, Word b)
{
    Word r = 0;
    for (int i = 0; i < 64; ++i)
        if ((b >> i) & 1)
            r ^= a << i;
    return r;
}

} // namespace

Modulus prepare(const Word *m)
{
    Modulus mod{};
    for (int w = 0; w < 4; ++w)
        mod.m[w] = m[w];
    mod.degree = -1;
    for (int i = 255; i >= 0; --i)
        if ((m[i >> 6] >> (i & 63)) & 1) {
            mod.degree = i;
            break;
        }
    // Values have degree below that of m, so degree 64 still fits one word (127 / 64 = 1) while 65
    // needs two.
    mod.words = (mod.degree + 63) / 64;

    // Newton's step y <- m*y^2 doubles the number of correct low coefficients of m^-1 (over GF(2)
    // y(2 - m*y) = m*y^2); m has constant term 1, so y = 1 is right in one coefficient.
    Word y = 1;
    // Six steps take the correct coefficients from 1 through 2, 4, 8, 16 and 32 to 64; the higher
    // words of m cannot affect them.
    for (int i = 0; i < 6; ++i)
        y = multiplyLow(m[0], multiplyLow(y, y));
    mod.inverse = y;

    // R mod m: 1 doubled 64 * words times, reduced whenever the degree reaches that of m.
    Word r[4] = {1, 0, 0, 0};
    // For m = x^3 + x + 1 the doublings return to 1 after 7 steps, so 64 steps end at x and one[0]
    // is 2.
    for (int step = 0; step < 64 * mod.words; ++step) {
        // Goes from the top word down, because each word needs the old top bit of the one below.
        for (int w = 3; w > 0; --w)
            r[w] = (r[w] << 1) | (r[w - 1] >> 63);
        r[0] <<= 1;
        if ((r[mod.degree >> 6] >> (mod.degree & 63)) & 1)
            for (int w = 0; w < 4; ++w)
                r[w] ^= m[w];
    }
    for (int w = 0; w < 4; ++w)
        mod.one[w] = r[w];
    return mod;
}

bool available(Level level)
{
#if defined(__x86_64__)
    __builtin_cpu_init();
    const bool pclmul = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    switch (level) {
    case Level::Portable:
        return true;
    case Level::Pclmul:
        return pclmul;
    case Level::Avx2:
        // BMI2 is required because extractBits in both vector builds is the pext instruction.
        return pclmul && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2") &&
               __builtin_cpu_supports("vpclmulqdq");
    case Level::Avx512:
        return pclmul && __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("avx512f") &&
               __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("vpclmulqdq");
    }
    return false;
#else
    return level == Level::Portable;
#endif
}

Routine routine(Level level)
{
    switch (level) {
#if defined(__x86_64__)
    case Level::Pclmul:
        return &pclmul::invert;
    case Level::Avx2:
        return &avx2::invert;
    case Level::Avx512:
        return &avx512::invert;
#endif
    // Also takes every level on other processors, where the vector namespaces are not referenced
    // at all.
    default:
        return &portable::invert;
    }
}

std::vector<Level> availableLevels()
{
    std::vector<Level> levels;
    for (Level level : {Level::Avx512, Level::Avx2, Level::Pclmul, Level::Portable})
        if (available(level))
            levels.push_back(level);
    return levels;
}

Level bestLevel()
{
    // Evaluated on the first call and kept, so a later change to the environment has no effect on
    // a running process.
    static const Level best = kernelcap::fromEnvironment();
    return best;
}

const char *levelName(Level level)
{
    switch (level) {
    case Level::Portable:
        return "portable";
    case Level::Pclmul:
        return "pclmul";
    case Level::Avx2:
        return "avx2";
    case Level::Avx512:
        return "avx512";
    }
    return "";
}

} // namespace tireon::batchinverse
