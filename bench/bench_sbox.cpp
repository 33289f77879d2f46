// The exact figures of inversion on L bits (difference row, Walsh transform of one component, normal
// form), for the lengths where the work doubles with every bit, up to the largest computed length.
#include "cipher/substitutionmetrics.h"

#include <benchmark/benchmark.h>

using namespace tireon;

namespace {

void BM_MeasureLength(benchmark::State &state)
{
    const int length = static_cast<int>(state.range(0));
    const std::uint32_t modulus = sbox::primitiveModulus(length);
    for (auto _ : state) {
        sbox::LengthResult result = sbox::measureInversion(modulus, length);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_MeasureLength)->DenseRange(16, sbox::kMaxExactLength, 4)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
