#pragma once

// Inverses of many values modulo one irreducible polynomial at once (simultaneous inversion).
//
// The values are multiplied together along a few interleaved chains; the product of every chain is
// inverted, the chain totals sharing one inversion the same way, and walking each chain back turns the
// inverse of a prefix product into the inverse of its last factor and the inverse of the prefix before
// it. So n values cost one inversion and about three multiplications each.
//
// The multiplication is Montgomery's, with R = x^(64 * words): mul(a, b) = a * b / R mod m. Each chain
// then keeps P_j = mul(P_j-1, a_j) and, with I_j the exact inverse of P_j, a_j^-1 = mul(P_j-1, I_j) and
// I_j-1 = mul(I_j, a_j): the powers of R cancel, and only the inverse of the chain's total is taken by
// extended Euclid. A zero value takes part as R mod m (mul(P, R mod m) = P) and gets 0 back, the padding
// after the last value likewise, so every lane of a vector kernel runs the same steps.
//
// For an irreducible m the inverse is unique, so the results equal those of extended Euclid bit for bit;
// for any other modulus the caller must invert one value at a time.

#include "cipher/segmentinverse.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tireon::fieldinverse {
struct Field;
}

namespace tireon::batchinverse {

using Word = std::uint64_t;

// The inversion through a modulus's field tables (fieldinverse.h): a, x four words, x zero above.
using FieldInverse = void (*)(const fieldinverse::Field &field, const Word *a, Word *x);

// The constants of one modulus, made once by prepare().
struct Modulus
{
    Word m[4];    // the polynomial, degree 2..240 (bit i of word i / 64 = coefficient of x^i)
    Word inverse; // m^-1 modulo x^64 (m has constant term 1)
    Word one[4];  // R mod m, R = x^(64 * words)
    int words;    // words of a value: ceil(degree / 64)
    int degree;
    // Where the caller has field tables for m: the one inversion of the chain products goes through them
    // instead of extended Euclid (prepare() leaves both null).
    const fieldinverse::Field *field;
    FieldInverse fieldInverse;
};

// m: an irreducible polynomial of degree 2..240, packed in four words.
Modulus prepare(const Word *m);

// Largest number of chains any kernel uses; `values` must have room for n rounded up to a multiple of
// it, and `scratch` for twice that many values of four words (what a four-lane kernel keeps).
constexpr std::size_t kMaxChains = 16;
constexpr std::size_t scratchWords(std::size_t n)
{
    return 2 * 4 * ((n + kMaxChains - 1) / kMaxChains * kMaxChains);
}

// values: n values of mod.words words each, in place: each non-zero value becomes its inverse modulo m,
// zeros stay zero. single: the one-at-a-time routines, for the one inversion of a chain product where
// mod has no field tables.
// scratch must be aligned to 64 bytes.
using Routine = void (*)(const Modulus &mod, Word *values, std::size_t n, Word *scratch,
                         const segmentinverse::Routines &single);

enum class Level
{
    Portable, // plain C++
    Pclmul,   // PCLMULQDQ on one value at a time, four chains interleaved
    Avx2,     // VPCLMULQDQ on 256-bit registers: two values per instruction (and BMI2)
    Avx512,   // VPCLMULQDQ on 512-bit registers: four values per instruction (and BMI2)
};

bool available(Level level);
Routine routine(Level level);         // only for an available level
Level bestLevel();                    // the fastest available, capped by TIREON_KERNEL (kernelcap.h)
std::vector<Level> availableLevels(); // the fastest first, Portable last
const char *levelName(Level level);

namespace portable {
void invert(const Modulus &, Word *, std::size_t, Word *, const segmentinverse::Routines &);
}
namespace pclmul {
void invert(const Modulus &, Word *, std::size_t, Word *, const segmentinverse::Routines &);
}
namespace avx2 {
void invert(const Modulus &, Word *, std::size_t, Word *, const segmentinverse::Routines &);
}
namespace avx512 {
void invert(const Modulus &, Word *, std::size_t, Word *, const segmentinverse::Routines &);
}

} // namespace tireon::batchinverse
