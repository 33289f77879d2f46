#include "testkeys.h"

#include "cipher/compiledkey.h"

#include <NTL/GF2X.h>
#include <NTL/GF2XFactoring.h>
#include <NTL/ZZ.h>

#include <algorithm>

namespace testkeys {

namespace {

// An irreducible polynomial of degree `length`, highest coefficient first, as the key holds it.
std::vector<std::uint8_t> irreducible(int length)
{
    NTL::GF2X f;
    do {
        NTL::random(f, length);
        NTL::SetCoeff(f, length);
    } while (!NTL::IterIrredTest(f));
    std::vector<std::uint8_t> coefficients(static_cast<std::size_t>(length) + 1);
    for (int i = 0; i <= length; ++i)
        coefficients[static_cast<std::size_t>(length - i)] = static_cast<std::uint8_t>(NTL::IsOne(NTL::coeff(f, i)));
    return coefficients;
}

std::shared_ptr<const tireon::CompiledKey> compile(const std::vector<std::vector<int>> &segmentations,
                                                   std::mt19937_64 &engine)
{
    tireon::KeySnapshot snapshot;
    for (const auto &lengths : segmentations) {
        tireon::KeySnapshot::Round round;
        for (const int length : lengths)
            round.segments.push_back({length, length == 1 ? std::vector<std::uint8_t>{1} : irreducible(length)});
        for (bool &bit : round.roundKey)
            bit = engine() & 1u;
        snapshot.rounds.push_back(std::move(round));
    }
    const tireon::CompileResult result = tireon::CompiledKey::compile(snapshot);
    if (!result.key)
        qFatal("test key refused: %s", qPrintable(result.error));
    return result.key;
}

// The random segmentation of the key generation: first draw, shrink, fill up, then move bits into the
// 1-bit segments while there are more than k segments of total 240 need.
std::vector<int> segmentation(int k, std::mt19937_64 &engine)
{
    if (k == 1)
        return {240};
    const int maxLength = 241 - k;
    std::vector<int> len(static_cast<std::size_t>(k));
    int sum = 0;
    for (int &l : len) {
        l = std::clamp(static_cast<int>(engine() % 240), 1, maxLength);
        sum += l;
    }
    const auto pick = [&] { return static_cast<std::size_t>(engine() % static_cast<std::uint64_t>(k)); };
    while (sum > 240) {
        const std::size_t i = pick();
        if (len[i] > 1) {
            const int d = static_cast<int>(engine() % static_cast<std::uint64_t>(len[i]));
            len[i] -= d;
            sum -= d;
        }
    }
    while (sum != 240) {
        const std::size_t i = pick();
        if (len[i] > 1 && len[i] < maxLength) {
            ++len[i];
            ++sum;
        }
    }
    const auto ones = [&] { return std::count(len.begin(), len.end(), 1); };
    while (ones() > 0 && (k <= 120 || ones() > 2 * k - 240)) {
        const std::size_t one = static_cast<std::size_t>(std::find(len.begin(), len.end(), 1) - len.begin());
        std::size_t from = pick();
        while (len[from] < 3)
            from = pick();
        const int d = static_cast<int>(engine() % static_cast<std::uint64_t>(len[from]));
        len[from] -= d;
        len[one] += d;
    }
    return len;
}

} // namespace

std::shared_ptr<const tireon::CompiledKey> startupKey(unsigned seed)
{
    NTL::SetSeed(NTL::conv<NTL::ZZ>(static_cast<long>(seed)));
    std::mt19937_64 engine(seed);
    return compile({{240}}, engine);
}

std::shared_ptr<const tireon::CompiledKey> generatedKey(int rounds, unsigned seed, int maxSegments)
{
    NTL::SetSeed(NTL::conv<NTL::ZZ>(static_cast<long>(seed)));
    std::mt19937_64 engine(seed);
    std::vector<std::vector<int>> segmentations;
    for (int r = 0; r < rounds; ++r)
        segmentations.push_back(
            segmentation(1 + static_cast<int>(engine() % static_cast<std::uint64_t>(maxSegments)), engine));
    return compile(segmentations, engine);
}

std::shared_ptr<const tireon::CompiledKey> defaultGenerationKey(int rounds, unsigned seed)
{
    NTL::SetSeed(NTL::conv<NTL::ZZ>(static_cast<long>(seed)));
    std::mt19937_64 engine(seed);
    std::vector<std::vector<int>> segmentations;
    for (int r = 0; r < rounds; ++r) {
        const std::uint64_t b = engine() % 100 + 1;
        const std::uint64_t draw = engine();
        const int k = b <= 70   ? 1 + static_cast<int>(draw % 19)
                      : b <= 95 ? 20 + static_cast<int>(draw % 20)
                                : 40 + static_cast<int>(draw % 41);
        segmentations.push_back(segmentation(k, engine));
    }
    return compile(segmentations, engine);
}

std::shared_ptr<const tireon::files::BlockCodec> startupCodec()
{
    static const auto codec = tireon::files::codecFor(startupKey());
    return codec;
}

void IdentityCodec::encrypt(std::uint8_t *blocks, std::size_t count, tireon::files::ByteBlock *chain) const
{
    if (chain && count > 0)
        std::copy_n(blocks + 30 * (count - 1), 30, chain->begin());
}

void OneAtATimeCodec::encrypt(std::uint8_t *blocks, std::size_t count, tireon::files::ByteBlock *chain) const
{
    tireon::Block reg = chain ? tireon::blockFromBytes(chain->data()) : tireon::Block{};
    for (std::size_t i = 0; i < count; ++i) {
        tireon::Block block = tireon::blockFromBytes(blocks + 30 * i);
        key_->encryptBlock(block, chain ? &reg : nullptr);
        tireon::blockToBytes(block, blocks + 30 * i);
    }
    if (chain)
        tireon::blockToBytes(reg, chain->data());
}

void OneAtATimeCodec::decrypt(std::uint8_t *blocks, std::size_t count, const tireon::files::ByteBlock *previous) const
{
    tireon::Block reg = previous ? tireon::blockFromBytes(previous->data()) : tireon::Block{};
    for (std::size_t i = 0; i < count; ++i) {
        tireon::Block block = tireon::blockFromBytes(blocks + 30 * i);
        key_->decryptBlock(block, previous ? &reg : nullptr);
        tireon::blockToBytes(block, blocks + 30 * i);
    }
}

QByteArray randomBytes(qint64 size, std::uint64_t seed)
{
    std::mt19937_64 engine(seed);
    QByteArray bytes(static_cast<int>(size), Qt::Uninitialized);
    for (char &byte : bytes)
        byte = static_cast<char>(engine() & 0xff);
    return bytes;
}

} // namespace testkeys
