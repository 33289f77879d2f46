#pragma once

// The matrix a PolinomM2 keeps from its last search or test (private to poly/).

#include "poly/berlekamp.h"
#include "poly/polinomm2.h"

#include <mutex>

// Built on first read: callers that only want the polynomial (the cipher's key generation runs many
// searches) never pay for the cubic reduction. Readers on several threads build it once.
struct PolinomM2::Matrix
{
    static std::unique_ptr<Matrix> pending(std::vector<std::uint64_t> f, int degree)
    {
        auto m = std::make_unique<Matrix>();
        m->source = std::move(f);
        m->degree = degree;
        return m;
    }

    static std::unique_ptr<Matrix> ready(tireon::gf2::BerlekampMatrix reduced)
    {
        auto m = std::make_unique<Matrix>();
        m->reduced = std::move(reduced);
        return m;
    }

    const tireon::gf2::BerlekampMatrix &get()
    {
        std::call_once(once, [this] {
            if (source.empty())
                return;
            reduced =
                tireon::gf2::BerlekampMatrix::forPolynomial(source.data(), static_cast<int>(source.size()), degree);
            reduced.reduce();
            source.clear();
        });
        return reduced;
    }

    std::vector<std::uint64_t> source; // the polynomial whose matrix this is, until built
    int degree = 0;
    std::once_flag once;
    tireon::gf2::BerlekampMatrix reduced;
};
