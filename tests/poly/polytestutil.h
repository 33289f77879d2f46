#pragma once

// Shared by the GF(2) tests: conversions between the packed form, the reference model's bytes and NTL,
// random polynomials from a fixed seed, and the iteration count.

#include "poly/gf2raw.h"
#include "reference_poly.h"

#include <NTL/GF2X.h>
#include <NTL/GF2XFactoring.h>

#include "seededsource.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace polytest {

using tireon::gf2::Poly;

using tireon::testing::iterations;

// Coefficients highest first (size entries) from a packed polynomial.
inline reference::Bytes toBytes(const Poly &p, unsigned size)
{
    reference::Bytes c(size);
    for (unsigned i = 0; i < size; ++i)
        c[i] = tireon::gf2::bit(p.data(), size - 1 - i) ? 1 : 0;
    return c;
}

inline Poly fromBytes(const reference::Bytes &c, int words = 0)
{
    const int w = std::max(words, tireon::gf2::wordsFor(static_cast<unsigned>(c.size())));
    Poly p(std::max(w, 1));
    for (std::size_t i = 0; i < c.size(); ++i) {
        if (c[i])
            tireon::gf2::setBit(p.data(), static_cast<unsigned>(c.size() - 1 - i));
    }
    return p;
}

inline NTL::GF2X toNtl(const Poly &p)
{
    NTL::GF2X r;
    for (int i = 0; i <= tireon::gf2::degree(p); ++i) {
        if (tireon::gf2::bit(p.data(), static_cast<unsigned>(i)))
            NTL::SetCoeff(r, i);
    }
    return r;
}

inline Poly fromNtl(const NTL::GF2X &f, int words)
{
    Poly p(words);
    for (long i = 0; i <= NTL::deg(f); ++i) {
        if (NTL::IsOne(NTL::coeff(f, i)))
            tireon::gf2::setBit(p.data(), static_cast<unsigned>(i));
    }
    return p;
}

// A random polynomial of exactly degree d (d < 0: zero) in `words` words.
inline Poly randomOfDegree(std::mt19937_64 &rng, int d, int words)
{
    Poly p(words);
    for (int i = 0; i < d; ++i) {
        if (rng() & 1u)
            tireon::gf2::setBit(p.data(), static_cast<unsigned>(i));
    }
    if (d >= 0)
        tireon::gf2::setBit(p.data(), static_cast<unsigned>(d));
    return p;
}

// Random coefficient bytes of the given size; with leading zeros when `leadingZeros` > 0.
inline reference::Bytes randomBytes(std::mt19937_64 &rng, unsigned size, unsigned leadingZeros = 0)
{
    reference::Bytes c(size);
    for (unsigned i = 0; i < size; ++i)
        c[i] = i < leadingZeros ? 0 : static_cast<std::uint8_t>(rng() & 1u);
    if (leadingZeros < size && leadingZeros == 0)
        c[0] = 1;
    return c;
}

inline QByteArray text(const reference::Bytes &c)
{
    return QByteArray::fromStdString(reference::toText(c));
}

// The search's candidate order run with NTL: the same random start, the same successors, the same
// square-free filter, each attempt decided by IterIrredTest. Returns the verdict (true = nothing found).
inline bool ntlSearch(NTL::GF2X &p, unsigned n, unsigned attempts, const std::function<std::uint64_t()> &draw)
{
    const long d = static_cast<long>(n) - 1;
    NTL::clear(p);
    for (long i = 0; i <= d; ++i) {
        if (draw() & 1u)
            NTL::SetCoeff(p, d - i);
    }
    auto advance = [&p, d] {
        for (long i = 0; i < d; ++i) {
            if (NTL::IsOne(NTL::coeff(p, i))) {
                NTL::SetCoeff(p, i, 0);
            } else {
                NTL::SetCoeff(p, i);
                return;
            }
        }
    };
    auto squareFree = [&p] {
        NTL::GF2X derivative;
        NTL::diff(derivative, p);
        return NTL::IsOne(NTL::GCD(p, derivative));
    };
    for (unsigned attempt = 0; attempt < attempts; ++attempt) {
        NTL::SetCoeff(p, d);
        NTL::SetCoeff(p, 0);
        while (!squareFree())
            advance();
        if (NTL::IterIrredTest(p))
            return false;
        advance();
    }
    return true;
}

} // namespace polytest
