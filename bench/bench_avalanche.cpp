// The avalanche analysis of a generated 21-round key beside the plain way of computing the same figures:
// one block at a time through the whole compiled key, a key compiled for every prefix of the rounds and a
// key compiled again for every flipped key bit, on one thread.
#include "cipher/avalanche.h"
#include "cipher/compiledkey.h"
#include "config/temporarykey.h"
#include "config/wholekey.h"

#include "kernellevel.h"

#include <benchmark/benchmark.h>

#include <bitset>
#include <random>

using namespace tireon;

namespace {

// One shared fixture holds a key that has passed compilation, its temporary key bits and a pool of
// 1000 random blocks, and each benchmark copies the part it varies before timing starts. The
// library's analysis gets them as an Input, while plainAnalysis walks the same key and the front
// of the same pool with nested loops. Both sides hand a result to DoNotOptimize, so the work can't
// be dropped. The sample count must not exceed the pool, and in plainAnalysis the key samples
// index the chosen samples, so they must not outnumber them.
struct Fixture
{
    Fixture()
    {
        std::mt19937_64 rng(2024);
        for (;;) {
            // The generator keeps its state between attempts, so a key that fails to compile is
            // followed by a different one; seeding inside the loop would repeat the same failure
            // forever.
            const keyfile::KeyFile key =
                config::generateWholeKey(21, config::WholeKeyGeneration{}, [&rng] { return rng(); });
            if (!CompiledKey::compile(config::snapshotOf(key)).key)
                continue;
            input.key = config::snapshotOf(key);
            input.keyBits = config::keyBitsFromText(key.temporaryKey);
            break;
        }
        samples = avalanche::randomBlocks(1000, seededRandom(1));
    }

    avalanche::Input input;
    std::vector<Block> samples;
};

const Fixture &fixture()
{
    // Built on the first call, which each benchmark makes ahead of its timed loop, so key
    // generation isn't measured.
    static const Fixture f;
    return f;
}

// Popcount of the XOR over four words: XORs of 5, 0, 0 and 1 give 2 + 0 + 0 + 1 = 3. Bits above
// the 240 would count too, so both blocks must agree there.
int differing(const Block &a, const Block &b)
{
    int n = 0;
    for (std::size_t k = 0; k < 4; ++k)
        n += static_cast<int>(std::bitset<64>(a.w[k] ^ b.w[k]).count());
    return n;
}

// Cuts a copy, so the caller's key stays whole. rounds must not exceed the key's count, as resize
// would then append default rounds.
std::shared_ptr<const CompiledKey> compiledPrefix(const KeySnapshot &key, int rounds)
{
    KeySnapshot prefix = key;
    prefix.rounds.resize(static_cast<std::size_t>(rounds));
    return CompiledKey::compile(prefix).key;
}

// The same figures, computed the plain way.
double plainAnalysis(const KeySnapshot &key, const std::vector<bool> &keyBits, const std::vector<Block> &samples,
                     int keySamples)
{
    const int rounds = static_cast<int>(key.rounds.size());
    std::vector<std::uint32_t> flips(240 * 240, 0);
    double checksum = 0;
    // With 100 samples and 21 rounds this part makes 100 * 241 * 21 = 506100 block encryptions:
    // one unflipped and 240 flipped per sample and prefix.
    for (int r = 1; r <= rounds; ++r) {
        const auto prefix = compiledPrefix(key, r);
        long long total = 0;
        for (const Block &sample : samples) {
            Block y = sample;
            prefix->encryptBlock(y, nullptr);
            for (int i = 0; i < 240; ++i) {
                Block z = sample;
                avalanche::flipBlockBit(z, i);
                prefix->encryptBlock(z, nullptr);
                total += differing(y, z);
                // Only the full-length pass fills the matrix. Row i is the flipped input bit and
                // column j the output bit, so i = 2, j = 5 lands at 485.
                if (r == rounds)
                    for (int j = 0; j < 240; ++j)
                        flips[static_cast<std::size_t>(240 * i + j)] +=
                            avalanche::blockBit(y, j) != avalanche::blockBit(z, j);
            }
        }
        checksum += static_cast<double>(total);
    }
    const auto whole = compiledPrefix(key, rounds);
    for (std::size_t t = 0; t < keyBits.size(); ++t) {
        std::vector<bool> changed = keyBits;
        changed[t] = !changed[t];
        KeySnapshot other = key;
        // Just the round keys follow from the changed bits; the segments stay those of the copied
        // key.
        for (int r = 0; r < rounds; ++r)
            other.rounds[static_cast<std::size_t>(r)].roundKey = config::deriveRoundKey(changed, r);
        const auto otherKey = CompiledKey::compile(other).key;
        for (int m = 0; m < keySamples; ++m) {
            Block a = samples[static_cast<std::size_t>(m)], b = a;
            whole->encryptBlock(a, nullptr);
            otherKey->encryptBlock(b, nullptr);
            checksum += differing(a, b);
        }
    }
    return checksum + flips[0];
}

// Arguments: samples, key samples.
void BM_Analysis(benchmark::State &state)
{
    avalanche::Input input = fixture().input;
    input.samples.assign(fixture().samples.begin(), fixture().samples.begin() + state.range(0));
    input.keySamples = static_cast<int>(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(avalanche::analyse(input).report.meanFlipped);
}

void BM_AnalysisOneThread(benchmark::State &state)
{
    avalanche::Input input = fixture().input;
    input.samples.assign(fixture().samples.begin(), fixture().samples.begin() + state.range(0));
    input.keySamples = static_cast<int>(state.range(1));
    input.threads = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(avalanche::analyse(input).report.meanFlipped);
}

void BM_PlainLoop(benchmark::State &state)
{
    KeySnapshot key = fixture().input.key;
    // plainAnalysis compares this key with ones whose round keys are derived from changed bits, so
    // the unchanged ones must be derived the same way, or the counts would mix in an unrelated
    // difference.
    for (std::size_t r = 0; r < key.rounds.size(); ++r)
        key.rounds[r].roundKey = config::deriveRoundKey(fixture().input.keyBits, static_cast<int>(r));
    const std::vector<Block> samples(fixture().samples.begin(), fixture().samples.begin() + state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            plainAnalysis(key, fixture().input.keyBits, samples, static_cast<int>(state.range(1))));
}

} // namespace

// Wall time, because the processor time of the calling thread would leave out work done on other
// threads.
BENCHMARK(BM_Analysis)->Args({100, 10})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Analysis)->Args({1000, 100})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_AnalysisOneThread)->Args({100, 10})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainLoop)->Args({100, 10})->Unit(benchmark::kMillisecond)->Iterations(1);

TIREON_BENCHMARK_MAIN()
