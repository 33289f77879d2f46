// The trace of one block through a generated 21-round key (every round's states kept), beside the
// encryption of the same block by the same compiled key, and the tracer's preparation (the key compiled).
#include "cipher/blocktrace.h"
#include "config/wholekey.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace tireon;

namespace {

struct Fixture
{
    Fixture()
    {
        std::mt19937_64 rng(2024);
        for (;;) {
            const keyfile::KeyFile key =
                config::generateWholeKey(21, config::WholeKeyGeneration{}, [&rng] { return rng(); });
            snapshot = config::snapshotOf(key);
            if (blocktrace::TracerResult made = blocktrace::Tracer::create(snapshot); made.tracer) {
                tracer = std::move(made.tracer);
                break;
            }
        }
        for (std::uint64_t &word : block.w)
            word = rng();
        block.w[3] &= kTopWordMask;
        chain = block;
        chain.w[0] ^= 1;
    }

    KeySnapshot snapshot;
    std::shared_ptr<const blocktrace::Tracer> tracer;
    Block block, chain;
};

const Fixture &fixture()
{
    static const Fixture f;
    return f;
}

void BM_Trace21Rounds(benchmark::State &state)
{
    const Fixture &f = fixture();
    for (auto _ : state) {
        blocktrace::Trace trace = f.tracer->trace(f.block, &f.chain);
        benchmark::DoNotOptimize(trace);
    }
}
BENCHMARK(BM_Trace21Rounds)->Unit(benchmark::kMicrosecond);

void BM_Encrypt21Rounds(benchmark::State &state)
{
    const Fixture &f = fixture();
    for (auto _ : state) {
        Block block = f.block, chain = f.chain;
        f.tracer->compiled().encryptBlock(block, &chain);
        benchmark::DoNotOptimize(block);
    }
}
BENCHMARK(BM_Encrypt21Rounds)->Unit(benchmark::kMicrosecond);

// The window's way: a tracer over the key it has compiled already, then one trace.
void BM_TraceOverCompiledKey21Rounds(benchmark::State &state)
{
    const Fixture &f = fixture();
    const std::shared_ptr<const CompiledKey> compiled(f.tracer, &f.tracer->compiled());
    for (auto _ : state) {
        blocktrace::Trace trace = blocktrace::Tracer::over(compiled, f.snapshot)->trace(f.block, &f.chain);
        benchmark::DoNotOptimize(trace);
    }
}
BENCHMARK(BM_TraceOverCompiledKey21Rounds)->Unit(benchmark::kMicrosecond);

// What a new key costs before its first trace.
void BM_PrepareTracer21Rounds(benchmark::State &state)
{
    const Fixture &f = fixture();
    for (auto _ : state) {
        blocktrace::TracerResult made = blocktrace::Tracer::create(f.snapshot);
        benchmark::DoNotOptimize(made);
    }
}
BENCHMARK(BM_PrepareTracer21Rounds)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
