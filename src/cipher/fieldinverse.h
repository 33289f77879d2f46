#pragma once

// Inverses modulo one fixed irreducible polynomial m of degree n, through tables made once per m.
//
// GF(2)[x]/m is the field of 2^n elements, and for every divisor d of n it holds the subfield of 2^d
// elements, the values fixed by the Frobenius power F^d (a -> a^(2^d)). With n = d * k and
// r = 1 + 2^d + 2^2d + ... + 2^((k-1)d) = (2^n - 1) / (2^d - 1), the norm N(a) = a^r lies in that subfield
// and a^-1 = a^(r-1) * N(a)^-1. a^(r-1) = F^d(b) with b = a * F^d(a) * ... * F^((k-2)d)(a), and b comes
// from the chain b_2i = b_i * F^(i*d)(b_i), b_i+1 = a * F^d(b_i), as in Itoh and Tsujii's method. So one
// inversion in the big field costs a few Frobenius powers and multiplications plus one inversion in the
// subfield, where the same step repeats: halving while the degree is even, else down to its largest
// proper divisor (1 for a prime, where the norm of every non-zero value is 1). The last subfield, of at
// most 8 bits (kBottomOddBits when its degree is odd), ends in a table of inverses.
//
// Every Frobenius power is GF(2)-linear, so it is applied as a table of 4-bit windows (16 entries per
// window, each the image of the window's bits). Multiplications are Montgomery's (batchinverse.h) and
// each table gives F^e(v) * R instead of F^e(v), so the product of a table's output and a plain value is
// plain again: no value ever changes representation. An element of a subfield of degree d is fixed by
// its bits at d positions (its basis reduced so that each basis vector alone owns one position): on the
// levels with PEXT the tables below the whole field read only those bits, d / 4 windows instead of
// n / 4, and in the last subfield they index the table of inverses.
//
// When a subfield's values take fewer words than the field's, the descent goes on in that subfield as a
// field of its own, GF(2)[y]/m' with m' the minimal polynomial of one of its generators g: its
// multiplications are that much shorter. The norm moves there through a table from its coordinates to its
// value in the powers of g, and the subfield's inverse comes back through the table of those powers here.
//
// For an irreducible m the inverse is unique, so the result is that of extended Euclid bit for bit, and
// zero maps to zero.

#include "cipher/batchinverse.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace tireon::fieldinverse {

using Word = std::uint64_t;

// The descent stops at a subfield of at most 8 bits, or of at most kBottomOddBits when its degree is odd
// (a table of 2^15 two-byte indices beats two more steps there; only the degrees 15 * 2^k of 64 bits and
// more, 120 and 240, end in one that large).
constexpr int kBottomOddBits = 15;
constexpr int kMaxOps = 48;
constexpr int kMaxLevels = 12;

enum class OpKind : std::uint8_t
{
    Double, // d = F(d) * d
    Input,  // d = F(d) * input
    Level,  // keep F(d) for the way back; the input (and d) becomes its norm, F(d) * input
    Top,    // keep F(d) for the way back; the norm is 1
};

// A subfield as coordinates: its basis is reduced so that each basis vector alone has one bit (its
// pivot), so an element's coordinates are its bits at the pivots, lowest first; `mask` marks them.
struct Coordinates
{
    Word mask[4];
    int count[4]; // pivots in each word
    int dimension;
};

// A table entry of a value of `words` words takes a power of two of them, and a table has a multiple of
// four windows (zero entries past the value's bits), so the kernels step through it by constant offsets.
constexpr int entryWords(int words)
{
    return words == 3 ? 4 : words;
}
constexpr int paddedWindows(int bits)
{
    return (bits + 15) / 16 * 4;
}

// Table words on 64-byte boundaries, so that no entry of four words straddles two cache lines (such a
// load costs as much as two).
template <class T> struct CacheLineAllocator
{
    using value_type = T;
    static constexpr std::align_val_t kAlignment{64};
    CacheLineAllocator() = default;
    template <class U> CacheLineAllocator(const CacheLineAllocator<U> &) {}
    T *allocate(std::size_t n) { return static_cast<T *>(::operator new(n * sizeof(T), kAlignment)); }
    void deallocate(T *p, std::size_t) { ::operator delete(p, kAlignment); }
    template <class U> bool operator==(const CacheLineAllocator<U> &) const { return true; }
    template <class U> bool operator!=(const CacheLineAllocator<U> &) const { return false; }
};
using Tables = std::vector<Word, CacheLineAllocator<Word>>;

struct Op
{
    OpKind kind;
    std::uint8_t level;  // the subfield d lies in: 0 the whole field, then one per step down
    std::uint32_t table; // word offset in Field::maps of the table of F^e(v) * R over that level's windows
};

struct Field
{
    batchinverse::Modulus mod;
    Word inverse[4] = {0, 0, 0, 0}; // m^-1 modulo x^(64 * mod.words)
    int opCount = 0;
    int levels = 0;      // subfields below the whole field that ops read through coordinates
    bool gather = false; // ops below the whole field read coordinates (else every table spans all bits)
    int bottomBits = 0;  // degree of the last subfield, 0 when that is GF(2) (or when the child goes on)
    Op ops[kMaxOps];
    Coordinates level[kMaxLevels + 1];   // [0] unused (the whole field); [levels] is the last subfield
    int windows[kMaxLevels + 1];         // 4-bit windows of a level's tables
    Tables maps;                         // the window tables: [window][16][entryWords] each
    std::vector<std::uint16_t> inverses; // [2^bottomBits]: the coordinates of each coordinate vector's inverse
    std::uint32_t expand = 0;            // offset in maps of the table from bottom coordinates back to a value

    // The last subfield as a field of fewer words, where the descent goes on (else bottomBits tells).
    std::shared_ptr<const Field> child;
    std::uint32_t toChild = 0;   // offset in maps: the last subfield's coordinates -> the child's value
    std::uint32_t fromChild = 0; // offset in maps: a value of the child -> the same value here
    // Offset in maps, where the child has ops: those coordinates -> the image of the child's value under
    // the table of its first op.
    std::uint32_t toChildFirst = 0;

    std::size_t bytes() const
    {
        return maps.size() * sizeof(Word) + inverses.size() * sizeof(std::uint16_t) + (child ? child->bytes() : 0);
    }
};

// The steps the descent takes for degree n (every Frobenius table applied once per inversion).
int plannedOps(int degree);

using Routine = void (*)(const Field &field, const Word *a, Word *x); // a, x: four words, x zero above
using Multiply = void (*)(const batchinverse::Modulus &mod, const Word *a, const Word *b, Word *r); // a*b/R

// m: an irreducible polynomial of degree 2..240, packed in four words; the tables are built with the
// kernels of `level`. Null only if m is not irreducible after all.
std::shared_ptr<const Field> prepare(const Word *m, batchinverse::Level level);

// Whether the tables beat one-at-a-time extended Euclid for this degree: by measurement they do from 64 up,
// for prime degrees too (their chain is long, but every step is one table and one multiplication).
bool preferred(int degree);

// The coordinates of v (four words) in c, packed from bit 0: the plain loop every level can run.
void gatherPortable(const Coordinates &c, const Word *v, Word *out);

Routine routine(batchinverse::Level level); // only for an available level
Multiply multiply(batchinverse::Level level);

// Chained encryption under a key whose every round is one segment spanning the whole block, as the key
// the window starts with: each block plus the ciphertext before it (modulo 2^240), then in every round
// its inverse in the round's field plus the round key. One loop keeps the block and the chain in
// registers from round to round and block to block, where the general path stores and reloads them at
// every step.
struct WholeRound
{
    const Field *field; // of degree 240
    Word key[4];
};
// data: count blocks, each 30 bytes in block.h's byte order (bytes) or four words as block.h packs them;
// chain: the register, four words.
using ChainRoutine = void (*)(const WholeRound *rounds, int roundCount, unsigned char *data, bool bytes,
                              std::size_t count, Word *chain);
ChainRoutine chainRoutine(batchinverse::Level level); // only for an available level

namespace portable {
void invert(const Field &, const Word *, Word *);
void multiply(const batchinverse::Modulus &, const Word *, const Word *, Word *);
void encryptChain(const WholeRound *, int, unsigned char *, bool, std::size_t, Word *);
} // namespace portable
namespace pclmul {
void invert(const Field &, const Word *, Word *);
void multiply(const batchinverse::Modulus &, const Word *, const Word *, Word *);
void encryptChain(const WholeRound *, int, unsigned char *, bool, std::size_t, Word *);
} // namespace pclmul
namespace avx2 {
void invert(const Field &, const Word *, Word *);
void multiply(const batchinverse::Modulus &, const Word *, const Word *, Word *);
void encryptChain(const WholeRound *, int, unsigned char *, bool, std::size_t, Word *);
} // namespace avx2
namespace avx512 {
void invert(const Field &, const Word *, Word *);
void multiply(const batchinverse::Modulus &, const Word *, const Word *, Word *);
void encryptChain(const WholeRound *, int, unsigned char *, bool, std::size_t, Word *);
} // namespace avx512

} // namespace tireon::fieldinverse
