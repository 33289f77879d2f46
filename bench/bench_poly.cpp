// GF(2) arithmetic beside NTL in the same run. Inputs come from pools of 65536 random elements over many
// moduli, so the branch predictor cannot learn them. Compare the pairs *_Tireon / *_Ntl.

#include "calculator/calculatorcore.h"
#include "poly/gf2raw.h"
#include "poly/polinomm2.h"
#include "poly/polytestutil.h"

#include <NTL/GF2XFactoring.h>

#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <vector>

namespace gf2 = tireon::gf2;
using gf2::Poly;

namespace {

constexpr std::size_t poolSize = 65536;
constexpr std::size_t moduliCount = 256;

struct InversePool
{
    int words = 0;
    std::vector<Poly> moduli, elements;
    std::vector<NTL::GF2X> ntlModuli, ntlElements;
};

// Irreducible moduli of degree d, found by the search itself (checked by NTL), and non-zero elements
// of lower degree.
const InversePool &inversePool(int d)
{
    static std::map<int, InversePool> pools;
    InversePool &pool = pools[d];
    if (!pool.moduli.empty())
        return pool;
    std::mt19937_64 rng(static_cast<std::uint64_t>(d));
    pool.words = d / 64 + 1;
    const std::size_t moduli = d <= 240 ? moduliCount : 4; // long searches: a few moduli suffice there
    for (std::size_t i = 0; i < moduli; ++i) {
        PolinomM2 p;
        p.generateNePrivodim(static_cast<unsigned>(d + 1), 100000, [&rng] { return rng(); });
        Poly m = p.packed();
        m.resize(pool.words);
        pool.moduli.push_back(m);
        pool.ntlModuli.push_back(polytest::toNtl(m));
        if (!NTL::IterIrredTest(pool.ntlModuli.back()))
            std::abort();
    }
    for (std::size_t i = 0; i < poolSize; ++i) {
        Poly a = polytest::randomOfDegree(rng, static_cast<int>(rng() % static_cast<unsigned>(d)), pool.words);
        pool.elements.push_back(a);
        pool.ntlElements.push_back(polytest::toNtl(a));
    }
    return pool;
}

void BM_Inverse_Tireon(benchmark::State &state)
{
    const int d = static_cast<int>(state.range(0));
    const InversePool &pool = inversePool(d);
    Poly x(pool.words), g(pool.words);
    std::size_t i = 0;
    for (auto _ : state) {
        const Poly &a = pool.elements[i % poolSize];
        const Poly &m = pool.moduli[(i * 7) % pool.moduli.size()];
        if (pool.words <= 4)
            gf2::invModSmall(a.data(), m.data(), x.data(), pool.words);
        else
            gf2::extendedEuclid(a.data(), m.data(), pool.words, g.data(), x.data(), nullptr);
        benchmark::DoNotOptimize(x.data());
        ++i;
    }
}

void BM_Inverse_Ntl(benchmark::State &state)
{
    const int d = static_cast<int>(state.range(0));
    const InversePool &pool = inversePool(d);
    NTL::GF2X x;
    std::size_t i = 0;
    for (auto _ : state) {
        NTL::InvMod(x, pool.ntlElements[i % poolSize], pool.ntlModuli[(i * 7) % pool.ntlModuli.size()]);
        benchmark::DoNotOptimize(x);
        ++i;
    }
}

BENCHMARK(BM_Inverse_Tireon)->Arg(16)->Arg(64)->Arg(128)->Arg(240)->Arg(1024);
BENCHMARK(BM_Inverse_Ntl)->Arg(16)->Arg(64)->Arg(128)->Arg(240)->Arg(1024);

// Degree-240 polynomials with constant term 1 (as every search candidate), a few percent irreducible.
struct TestPool
{
    std::vector<Poly> polys;
    std::vector<NTL::GF2X> ntl;
};

const TestPool &testPool()
{
    static TestPool pool;
    if (!pool.polys.empty())
        return pool;
    std::mt19937_64 rng(240);
    for (std::size_t i = 0; i < poolSize; ++i) {
        Poly f = polytest::randomOfDegree(rng, 240, 4);
        f[0] |= 1;
        pool.polys.push_back(f);
        pool.ntl.push_back(polytest::toNtl(f));
    }
    return pool;
}

void BM_Test240_Tireon(benchmark::State &state)
{
    const TestPool &pool = testPool();
    std::size_t i = 0, irreducible = 0;
    for (auto _ : state)
        irreducible += gf2::isIrreducible(pool.polys[i++ % poolSize].data(), 4);
    benchmark::DoNotOptimize(irreducible);
}

void BM_Test240_Ntl(benchmark::State &state)
{
    const TestPool &pool = testPool();
    std::size_t i = 0, irreducible = 0;
    for (auto _ : state)
        irreducible += NTL::IterIrredTest(pool.ntl[i++ % poolSize]);
    benchmark::DoNotOptimize(irreducible);
}

// The whole test as the calculator runs it: verdict and reduced matrix.
void BM_Test240WithMatrix_Tireon(benchmark::State &state)
{
    const TestPool &pool = testPool();
    std::size_t i = 0;
    for (auto _ : state) {
        PolinomM2 f;
        f.setPacked(pool.polys[i++ % poolSize], 241);
        PolinomM2::testNePrivodim(f);
        benchmark::DoNotOptimize(f.getMatricaBerlekempa(0, 0));
    }
}

BENCHMARK(BM_Test240_Tireon);
BENCHMARK(BM_Test240_Ntl);
BENCHMARK(BM_Test240WithMatrix_Tireon);

// The search of degree 240 from random starts: ours with the winner's matrix built, NTL over the same
// candidates (same start, successors and square-free filter) with IterIrredTest.
void BM_Search240_Tireon(benchmark::State &state)
{
    std::uint64_t seed = 1;
    for (auto _ : state) {
        std::mt19937_64 rng(seed++);
        PolinomM2 p;
        p.generateNePrivodim(241, 1000, [&rng] { return rng(); });
        benchmark::DoNotOptimize(p.getMatricaBerlekempa(0, 0));
    }
}

void BM_Search240_Ntl(benchmark::State &state)
{
    std::uint64_t seed = 1;
    NTL::GF2X p;
    for (auto _ : state) {
        std::mt19937_64 rng(seed++);
        benchmark::DoNotOptimize(polytest::ntlSearch(p, 241, 1000, [&rng] { return rng(); }));
    }
}

BENCHMARK(BM_Search240_Tireon)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Search240_Ntl)->Unit(benchmark::kMicrosecond);

// The calculator's search of 1000 coefficients, ten polynomials, with the texts of the list and matrix.
void BM_CalculatorSearch1000x10(benchmark::State &state)
{
    for (auto _ : state) {
        const auto result = tireon::calculator::search(1000, 1000, 10);
        benchmark::DoNotOptimize(result.matrixText.size());
    }
}

BENCHMARK(BM_CalculatorSearch1000x10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
