#include "randomkey.h"

#include <NTL/GF2X.h>
#include <NTL/GF2XFactoring.h>
#include <NTL/ZZ.h>

#include <algorithm>

namespace cipherfixture {

namespace {

Coefficients fromNtl(const NTL::GF2X &p, int degree)
{
    Coefficients c(static_cast<std::size_t>(degree) + 1);
    for (int i = 0; i <= degree; ++i)
        c[static_cast<std::size_t>(degree - i)] = NTL::IsOne(NTL::coeff(p, i)) ? 1 : 0;
    return c;
}

} // namespace

std::vector<int> randomSegmentation(std::mt19937_64 &rng, int k)
{
    return tireon::config::randomSegmentation(k, [&rng] { return std::uint64_t(rng()); });
}

int defaultSegmentCount(std::mt19937_64 &rng)
{
    const auto b = rng() % 100 + 1;
    const auto r = rng();
    if (b <= 70)
        return 1 + static_cast<int>(r % 19);
    if (b <= 95)
        return 20 + static_cast<int>(r % 20);
    return 40 + static_cast<int>(r % 41);
}

Coefficients randomIrreducible(std::mt19937_64 &rng, int degree)
{
    NTL::SetSeed(NTL::conv<NTL::ZZ>(static_cast<long>(rng() >> 1)));
    NTL::GF2X g, p;
    NTL::BuildIrred(g, degree);
    NTL::BuildRandomIrred(p, g);
    return fromNtl(p, degree);
}

Coefficients irreducible(int degree)
{
    NTL::GF2X p;
    NTL::BuildIrred(p, degree);
    return fromNtl(p, degree);
}

bool isIrreducible(const Coefficients &p)
{
    NTL::GF2X f;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (p[i])
            NTL::SetCoeff(f, static_cast<long>(p.size() - 1 - i));
    return NTL::deg(f) > 0 && NTL::IterIrredTest(f);
}

Coefficients randomReducible(std::mt19937_64 &rng, int degree)
{
    for (;;) {
        NTL::GF2X p;
        NTL::SetCoeff(p, degree);
        for (int i = 0; i < degree; ++i)
            if (rng() & 1)
                NTL::SetCoeff(p, i);
        if (!NTL::IterIrredTest(p))
            return fromNtl(p, degree);
    }
}

tireon::KeySnapshot::Round randomRound(std::mt19937_64 &rng, const std::vector<int> &lengths, double reducibleShare)
{
    std::uniform_real_distribution<double> share(0.0, 1.0);
    tireon::KeySnapshot::Round round;
    for (int length : lengths) {
        tireon::KeySnapshot::Segment segment;
        segment.length = length;
        if (length == 1) {
            // One coefficient as generated, now and then a typed longer text: only the first one counts.
            segment.polynomial.assign(1 + (rng() % 4 == 0 ? rng() % 3 : 0), 0);
            for (auto &c : segment.polynomial)
                c = rng() & 1;
        } else if (share(rng) < reducibleShare) {
            segment.polynomial = randomReducible(rng, length);
        } else {
            segment.polynomial = randomIrreducible(rng, length);
        }
        round.segments.push_back(std::move(segment));
    }
    for (bool &bit : round.roundKey)
        bit = rng() & 1;
    return round;
}

tireon::KeySnapshot randomKey(std::mt19937_64 &rng, const KeyOptions &options)
{
    tireon::KeySnapshot key;
    for (int r = 0; r < options.rounds; ++r) {
        const int k = options.counts == KeyOptions::Counts::Default
                          ? defaultSegmentCount(rng)
                          : 1 + static_cast<int>(rng() % static_cast<std::uint64_t>(options.maxSegments));
        key.rounds.push_back(randomRound(rng, randomSegmentation(rng, k), options.reducibleShare));
    }
    return key;
}

} // namespace cipherfixture
