// Blocks per second of the compiled transform beside a straightforward NTL transform in the same run:
//   StartupKey: one round of one 240-bit segment with a random irreducible polynomial (the window's key
//               at start);
//   Generated21: 21 rounds with segment counts drawn like the default whole-key generation.
// Both sides encrypt the same pool of 4096 random blocks, one block per iteration, without chaining.
// The Batch benchmarks decrypt the whole pool per iteration through the batches, on every kernel level
// this processor runs (items are blocks, so items/s is blocks per second beside NTL's); BatchKinds
// splits the 21-round key's time between its short (table), middle (one word) and long segments.
// The Bytes benchmarks run the file jobs' path, 100080-byte chunks, with and without chaining.
// Inverse: one inversion modulo a fixed irreducible polynomial of each degree, each input depending on
// the inverse before (the latency a chained block waits for): method 0 the word-level extended Euclid,
// 1 the per-modulus tables of fieldinverse.h, 2 NTL's InvMod, 3 (degrees up to 63) eight values side by side
// in the lanes of laneinverse.h, as the middle segments of one round go, timed per value.

#include "cipher/bitconv.h"
#include "cipher/compiledkey.h"
#include "cipher/fieldinverse.h"
#include "cipher/laneinverse.h"
#include "cipher/normalization.h"
#include "cipher/segmentinverse.h"
#include "randomkey.h"

#include <NTL/GF2X.h>

#include "kernellevel.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace tireon;

namespace {

constexpr std::size_t kPool = 4096;

KeySnapshot startupKey()
{
    std::mt19937_64 rng(2024);
    KeySnapshot key;
    key.rounds.push_back(cipherfixture::randomRound(rng, {240}));
    return key;
}

KeySnapshot generated21()
{
    std::mt19937_64 rng(2025);
    return cipherfixture::randomKey(rng, {21});
}

const KeySnapshot &snapshotFor(int which)
{
    static const KeySnapshot keys[] = {startupKey(), generated21()};
    return keys[which];
}

std::shared_ptr<const CompiledKey> compiledFor(int which)
{
    static const std::shared_ptr<const CompiledKey> keys[] = {CompiledKey::compile(snapshotFor(0)).key,
                                                              CompiledKey::compile(snapshotFor(1)).key};
    return keys[which];
}

const std::vector<Block> &blockPool()
{
    static const std::vector<Block> pool = [] {
        std::mt19937_64 rng(7);
        std::vector<Block> blocks(kPool);
        for (Block &b : blocks) {
            for (auto &w : b.w)
                w = rng();
            b.w[3] &= kTopWordMask;
        }
        return blocks;
    }();
    return pool;
}

// The transform written plainly with NTL: one bool per bit, the carry chain for the key addition,
// each segment read into a GF2X and inverted with InvMod.
class NtlTransform
{
public:
    explicit NtlTransform(const KeySnapshot &key)
    {
        for (const auto &r : key.rounds) {
            Round round;
            round.key = r.roundKey;
            for (const auto &s : r.segments) {
                Segment segment{s.length, {}, s.polynomial.front() != 0};
                for (int i = 0; i <= s.length && s.length > 1; ++i)
                    if (s.polynomial[static_cast<std::size_t>(i)])
                        NTL::SetCoeff(segment.modulus, s.length - i);
                round.segments.push_back(segment);
            }
            rounds_.push_back(round);
        }
    }

    void encrypt(bool *w) const
    {
        NTL::GF2X a, x;
        for (const Round &round : rounds_) {
            int pos = 0;
            for (const Segment &s : round.segments) {
                if (s.length == 1) {
                    if (s.flip)
                        w[pos] = !w[pos];
                } else {
                    NTL::clear(a);
                    for (int i = 0; i < s.length; ++i)
                        if (w[pos + i])
                            NTL::SetCoeff(a, s.length - 1 - i);
                    if (NTL::IsZero(a))
                        NTL::clear(x);
                    else
                        NTL::InvMod(x, a, s.modulus);
                    for (int i = 0; i < s.length; ++i)
                        w[pos + i] = NTL::IsOne(NTL::coeff(x, s.length - 1 - i));
                }
                pos += s.length;
            }
            int carry = 0;
            for (int i = 239; i >= 0; --i) {
                const int t = w[i] + round.key[static_cast<std::size_t>(i)] + carry;
                w[i] = t & 1;
                carry = t >> 1;
            }
        }
    }

private:
    struct Segment
    {
        int length;
        NTL::GF2X modulus;
        bool flip;
    };
    struct Round
    {
        std::vector<Segment> segments;
        BlockBits key;
    };
    std::vector<Round> rounds_;
};

void BM_Ntl(benchmark::State &state)
{
    const NtlTransform transform(snapshotFor(static_cast<int>(state.range(0))));
    std::vector<BlockBits> pool(kPool);
    for (std::size_t i = 0; i < kPool; ++i)
        blockToBits(blockPool()[i], pool[i]);
    std::size_t i = 0;
    for (auto _ : state) {
        BlockBits &block = pool[i++ % kPool];
        transform.encrypt(block.data());
        benchmark::DoNotOptimize(block);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Tireon(benchmark::State &state)
{
    const auto key = compiledFor(static_cast<int>(state.range(0)));
    std::vector<Block> pool = blockPool();
    std::size_t i = 0;
    for (auto _ : state) {
        Block &block = pool[i++ % kPool];
        key->encryptBlock(block, nullptr);
        benchmark::DoNotOptimize(block);
    }
    state.SetItemsProcessed(state.iterations());
}

// range(0): key, range(1): index into CompiledKey::availableKernels().
void BM_Batch(benchmark::State &state)
{
    const auto levels = CompiledKey::availableKernels();
    const auto index = static_cast<std::size_t>(state.range(1));
    if (index >= levels.size()) {
        state.SkipWithError("level not available");
        return;
    }
    const auto key = CompiledKey::compile(snapshotFor(static_cast<int>(state.range(0))), levels[index]).key;
    state.SetLabel(batchinverse::levelName(key->batchLevel()));
    std::vector<Block> pool = blockPool();
    for (auto _ : state) {
        key->decryptBlocks(pool.data(), pool.size(), nullptr);
        benchmark::DoNotOptimize(pool.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kPool));
}

// The 21-round key with only the segments of one kind kept (range(0): 1 short, up to 12 bits; 2 middle,
// 13 to 63; 3 long, 64 and more; 0 all; 4 none, which leaves the round keys and the batch handling), the
// others turned into 1-bit segments that leave their bits alone. range(1): 0 one block at a time,
// 1 batched.
void BM_BatchKinds(benchmark::State &state)
{
    KeySnapshot snapshot = snapshotFor(1);
    const int kind = static_cast<int>(state.range(0));
    if (kind != 0) {
        for (auto &round : snapshot.rounds) {
            std::vector<KeySnapshot::Segment> kept;
            for (const auto &s : round.segments) {
                const int k = s.length <= 12 ? 1 : s.length <= 63 ? 2 : 3;
                if (k == kind || s.length == 1)
                    kept.push_back(s);
                else
                    kept.insert(kept.end(), static_cast<std::size_t>(s.length), {1, {0}});
            }
            round.segments = kept;
        }
    }
    const auto key = CompiledKey::compile(snapshot).key;
    std::vector<Block> pool = blockPool();
    const bool batched = state.range(1) != 0;
    for (auto _ : state) {
        if (batched)
            key->decryptBlocks(pool.data(), pool.size(), nullptr);
        else
            for (Block &b : pool)
                key->decryptBlock(b, nullptr);
        benchmark::DoNotOptimize(pool.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kPool));
}

// The bool form that the window's shivrovanie hands over.
void BM_TireonBits(benchmark::State &state)
{
    const auto key = compiledFor(static_cast<int>(state.range(0)));
    std::vector<BlockBits> pool(kPool);
    for (std::size_t i = 0; i < kPool; ++i)
        blockToBits(blockPool()[i], pool[i]);
    std::size_t i = 0;
    for (auto _ : state) {
        BlockBits &block = pool[i++ % kPool];
        key->encryptBits(block.data(), kBlockBits, nullptr);
        benchmark::DoNotOptimize(block);
    }
    state.SetItemsProcessed(state.iterations());
}

// range(0): key, range(1): 0 encrypt without chaining, 1 encrypt with chaining, 2 decrypt with chaining.
void BM_Bytes(benchmark::State &state)
{
    const auto key = compiledFor(static_cast<int>(state.range(0)));
    const int mode = static_cast<int>(state.range(1));
    std::vector<std::uint8_t> chunk(100080);
    for (std::size_t b = 0; b < chunk.size() / kBlockBytes; ++b)
        blockToBytes(blockPool()[b % kPool], chunk.data() + kBlockBytes * b);
    Block chain = blockPool()[1];
    for (auto _ : state) {
        if (mode == 2)
            key->decryptBytes(chunk.data(), chunk.size(), &chain);
        else
            key->encryptBytes(chunk.data(), chunk.size(), mode == 1 ? &chain : nullptr);
        benchmark::DoNotOptimize(chunk.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(chunk.size()));
}

// Building the compiled key, which the window does after every change of the key.
void BM_Compile(benchmark::State &state)
{
    const KeySnapshot &snapshot = snapshotFor(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(CompiledKey::compile(snapshot));
    state.counters["table_bytes"] = static_cast<double>(CompiledKey::compile(snapshot).key->tableBytes());
}

// The cipher's share of one keystroke in the text workbench with the longest source text (1529
// characters): code points to bits, normalization, chained encryption, and the digit text of the result.
void BM_TextMessage(benchmark::State &state)
{
    const auto key = compiledFor(static_cast<int>(state.range(0)));
    std::mt19937_64 rng(11);
    std::u32string text(1529, U' ');
    for (char32_t &c : text)
        c = static_cast<char32_t>(0x20 + rng() % 0x450);
    BlockBits chain{};
    for (auto _ : state) {
        const int n = 32 * static_cast<int>(text.size());
        auto payload = std::make_unique<bool[]>(static_cast<std::size_t>(n));
        ToBit(text.data(), static_cast<int>(text.size()), payload.get());
        const int len = normalizedLength(n);
        auto message = std::make_unique<bool[]>(static_cast<std::size_t>(len));
        SetNormirMas(message.get(), len, payload.get(), static_cast<unsigned char>(normalizationFiller(n)));
        key->encryptBits(message.get(), len, &chain);
        benchmark::DoNotOptimize(bitsToDigits(message.get(), len));
    }
}

void BM_Inverse(benchmark::State &state)
{
    const int degree = static_cast<int>(state.range(0));
    const int method = static_cast<int>(state.range(1));
    const cipherfixture::Coefficients p = cipherfixture::irreducible(degree);
    std::uint64_t m[4] = {0, 0, 0, 0};
    for (int i = 0; i <= degree; ++i)
        if (p[static_cast<std::size_t>(degree - i)])
            m[i >> 6] |= std::uint64_t{1} << (i & 63);
    std::mt19937_64 rng(5);
    std::uint64_t a[4] = {rng(), rng(), rng(), rng()}, x[4] = {0, 0, 0, 0}, salt[4] = {rng(), rng(), rng(), rng()};
    const auto trim = [degree](std::uint64_t *v) {
        for (int w = 0; w < 4; ++w) {
            const int below = degree - 64 * w;
            v[w] = below >= 64 ? v[w] : below > 0 ? v[w] & ((std::uint64_t{1} << below) - 1) : 0;
        }
    };
    trim(a);
    trim(salt);
    if (method == 0) {
        const segmentinverse::Routines routines = segmentinverse::bestRoutines();
        for (auto _ : state) {
            if (degree <= 63)
                x[0] = routines.word(a[0], m[0]);
            else
                routines.wide(a, m, x);
            for (int w = 0; w < 4; ++w)
                a[w] = x[w] ^ salt[w];
        }
    } else if (method == 3) {
        if (degree > 63) {
            state.SkipWithError("lanes take one word");
            return;
        }
        const laneinverse::Routine invert = laneinverse::routine(batchinverse::bestLevel());
        constexpr int kLanes = 8;
        std::uint64_t as[kLanes], ms[kLanes];
        for (int i = 0; i < kLanes; ++i) {
            ms[i] = m[0];
            as[i] = (a[0] + static_cast<std::uint64_t>(i)) & ((std::uint64_t{1} << degree) - 1);
        }
        for (auto _ : state) {
            invert(as, ms, as, kLanes);
            for (std::uint64_t &v : as)
                v ^= salt[0];
        }
        x[0] = as[0];
        // Seconds per value, times 1e9.
        state.counters["ns_per_value"] = benchmark::Counter(static_cast<double>(state.iterations() * kLanes) / 1e9,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    } else if (method == 1) {
        const auto level = batchinverse::bestLevel();
        const auto field = fieldinverse::prepare(m, level);
        const auto invert = fieldinverse::routine(level);
        state.counters["table_bytes"] = static_cast<double>(field->bytes());
        for (auto _ : state) {
            invert(*field, a, x);
            for (int w = 0; w < 4; ++w)
                a[w] = x[w] ^ salt[w];
        }
    } else {
        NTL::GF2X modulus, value, inverse, s;
        for (int i = 0; i <= degree; ++i)
            if ((m[i >> 6] >> (i & 63)) & 1)
                NTL::SetCoeff(modulus, i);
        for (int i = 0; i < degree; ++i) {
            if ((a[i >> 6] >> (i & 63)) & 1)
                NTL::SetCoeff(value, i);
            if ((salt[i >> 6] >> (i & 63)) & 1)
                NTL::SetCoeff(s, i);
        }
        for (auto _ : state) {
            NTL::InvMod(inverse, value, modulus);
            NTL::add(value, inverse, s);
            if (NTL::IsZero(value))
                NTL::set(value);
        }
    }
    benchmark::DoNotOptimize(x);
}

void keys(benchmark::internal::Benchmark *b)
{
    b->ArgName("key")->Arg(0)->Arg(1);
}

} // namespace

BENCHMARK(BM_Ntl)->Apply(keys);
BENCHMARK(BM_Tireon)->Apply(keys);
BENCHMARK(BM_TireonBits)->Apply(keys);
BENCHMARK(BM_Batch)->ArgNames({"key", "level"})->ArgsProduct({{0, 1}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchKinds)
    ->ArgNames({"kind", "batched"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextMessage)->Apply(keys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compile)->Apply(keys)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Inverse)
    ->ArgNames({"degree", "method"})
    ->ArgsProduct({{13, 17, 24, 31, 32, 47, 61, 63, 64, 127, 128, 239, 240}, {0, 1, 2, 3}});
BENCHMARK(BM_Bytes)->ArgNames({"key", "mode"})->ArgsProduct({{0, 1}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

TIREON_BENCHMARK_MAIN()
