#pragma once

// How much a round's substitution resists differential and linear attacks, per segment length.
//
// A segment of length L >= 2 is replaced by its inverse modulo an irreducible polynomial of degree L (0
// stays 0), a 1-bit segment is flipped or left alone. For that map S on L bits:
//   differential uniformity  delta = max over a != 0 and b of #{x : S(x ^ a) ^ S(x) = b},
//   linearity                Lambda = max over a and b != 0 of |sum over x of (-1)^(b.S(x) ^ a.x)|,
//   nonlinearity             2^(L-1) - Lambda / 2,
//   algebraic degree         the largest degree in the algebraic normal forms of S's coordinate bits,
// and S is affine when that degree is at most 1 (lengths 1 and 2: in GF(4) the inverse is the square,
// a linear map), so it adds no nonlinearity at all.
//
// None of these depends on the polynomial: two fields of 2^L elements are isomorphic through a linear
// bijection phi, and phi(x^-1) = phi(x)^-1, so the inversions modulo any two irreducible polynomials of
// degree L are linearly equivalent, which keeps delta, Lambda and the degree. So every length is measured
// once, on a field where multiplying by x walks through all its non-zero elements.
//
// Up to kMaxExactLength the figures are computed exactly; above it they are the values proven for field
// inversion: delta = 2 for odd L and 4 for even L, the degree L - 1, and for Lambda only a bound from
// the Weil bound on Kloosterman sums (see linearityBound).

#include "cipher/keysnapshot.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace tireon::sbox {

constexpr int kMaxExactLength = 24;
constexpr int kMaxLength = 240;

struct LengthMetrics
{
    int length = 0;
    bool computed = false; // measured on the field itself; otherwise the proven values
    int uniformity = 0;    // delta, exact at every length
    double linearity = 0;  // Lambda; an upper bound when linearityIsBound
    bool linearityIsBound = false;
    double nonlinearity = 0; // 2^(L-1) - Lambda / 2; a lower bound when linearityIsBound
    int degree = 0;          // exact at every length
    bool affine = false;
    double differentialProbability() const; // delta / 2^L
    double correlation() const;             // Lambda / 2^L (a bound with the linearity)
};

// Long work reports and may stop: `progress` hears the share done in percent, rising; `cancel`, when set
// and true, ends the work early with `cancelled`.
struct Control
{
    std::function<void(int)> progress;
    const std::atomic<bool> *cancel = nullptr;
    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
};

struct LengthResult
{
    LengthMetrics metrics;
    bool cancelled = false;
};

// The figures of one length, 1 to kMaxLength. Computed lengths are remembered for the whole process
// (they never change), so asking again is immediate; any thread may ask.
LengthResult lengthMetrics(int length, const Control &control = {});

// The proven figures of inversion in GF(2^L), L >= 3: delta, degree, and the bound on Lambda:
// |W| <= 2^(L/2+1) + 1 (Weil, W being 1 + a Kloosterman sum), and every W is a multiple of 4 (Kloosterman
// sums over GF(2^L) are -1 modulo 4; the tests check every Walsh value up to 10 bits), so
// Lambda <= the largest multiple of 4 not above 2^(L/2+1) + 1. Every computed length (3 to 24) reaches this
// bound exactly, but above them only the bound is claimed. Lengths 1 and 2 are affine and exact.
LengthMetrics provenMetrics(int length);
double linearityBound(int length);

// The inversion modulo `modulus` (bit i the coefficient of x^i, bit `length` set, irreducible; for length 1
// x + 1), measured exactly. 1 <= length <= kMaxExactLength. The tests hold it against the full tables.
LengthResult measureInversion(std::uint32_t modulus, int length, const Control &control = {});

// The smallest primitive polynomial of degree `length` (1..31): x generates the field's non-zero elements.
std::uint32_t primitiveModulus(int length);

struct RoundSummary
{
    int segments = 0;
    int affineBits = 0; // bits of the round in segments whose substitution is affine
    // The largest single-segment delta / 2^L and Lambda / 2^L, and the shortest length that has them.
    double differentialProbability = 0;
    int differentialLength = 0;
    double correlation = 0;
    int correlationLength = 0;
    bool correlationIsBound = false;
};

struct KeyReport
{
    std::vector<LengthMetrics> lengths; // every length the key has, ascending
    std::vector<RoundSummary> rounds;
    // The round whose worst segment is weakest: the largest differential probability, then the largest
    // correlation, then the most affine bits; the first of equals (0-based).
    int weakestRound = 0;
};

struct KeyResult
{
    KeyReport report;
    bool cancelled = false;
};

// Precondition: a key the block transform accepts (every polynomial irreducible of its segment's degree).
KeyResult analyseKey(const KeySnapshot &key, const Control &control = {});

// The figures as the command line's tables and the window print them: a whole number (delta, Lambda, the
// nonlinearity) in full while a double holds it exactly, a larger one in four digits; a probability or a
// correlation in four digits.
QString countText(double value);
QString shareText(double value);

} // namespace tireon::sbox
