#pragma once

// The fixed key of the file fuzzers, built through the core alone: polynomials found by the core's own
// search from a fixed seed and checked by its own test, so every run and every machine fuzzes the same
// cipher. Two rounds: one whole-block segment, then segments of every kind the compiled key
// distinguishes (a flipped bit, table, word and wide segments).

#include "cipher/compiledkey.h"
#include "files/blockcodec.h"
#include "poly/polinomm2.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

namespace fuzzkey {

inline std::vector<std::uint8_t> irreducible(int length, std::mt19937_64 &engine)
{
    if (length == 1)
        return {1};
    PolinomM2 p;
    const PolinomM2::RandomSource draw = [&engine] { return quint64(engine()); };
    do
        p.generateNePrivodim(unsigned(length) + 1, 64, draw);
    while (p.getPrivodim());
    PolinomM2::testNePrivodim(p);
    if (p.getPrivodim() || p.getPolinomSize() != unsigned(length) + 1) {
        std::fprintf(stderr, "fuzz key: the search returned a polynomial its test refuses\n");
        std::abort();
    }
    std::vector<std::uint8_t> coefficients(p.getPolinomSize());
    for (unsigned i = 0; i < p.getPolinomSize(); ++i)
        coefficients[i] = std::uint8_t(p.getPolinom(i));
    return coefficients;
}

inline std::shared_ptr<const tireon::CompiledKey> compiledKey()
{
    static const std::shared_ptr<const tireon::CompiledKey> key = [] {
        std::mt19937_64 engine(20261215);
        tireon::KeySnapshot snapshot;
        for (const std::vector<int> &lengths : {std::vector<int>{240}, std::vector<int>{1, 7, 16, 64, 152}}) {
            tireon::KeySnapshot::Round round;
            for (const int length : lengths)
                round.segments.push_back({length, irreducible(length, engine)});
            for (bool &bit : round.roundKey)
                bit = engine() & 1u;
            snapshot.rounds.push_back(std::move(round));
        }
        const tireon::CompileResult compiled = tireon::CompiledKey::compile(snapshot);
        if (!compiled.key) {
            std::fprintf(stderr, "fuzz key refused: %s\n", qPrintable(compiled.error));
            std::abort();
        }
        return compiled.key;
    }();
    return key;
}

inline std::shared_ptr<const tireon::files::BlockCodec> codec()
{
    static const auto shared = tireon::files::codecFor(compiledKey());
    return shared;
}

} // namespace fuzzkey
