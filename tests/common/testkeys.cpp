#include "testkeys.h"

#include "cipher/compiledkey.h"

#include "randomkey.h"

#include <algorithm>

namespace testkeys {

namespace {

std::shared_ptr<const tireon::CompiledKey> compile(const tireon::KeySnapshot &snapshot)
{
    const tireon::CompileResult result = tireon::CompiledKey::compile(snapshot);
    if (!result.key)
        qFatal("test key refused: %s", qPrintable(result.error));
    return result.key;
}

tireon::KeySnapshot keyOf(unsigned seed, const cipherfixture::KeyOptions &options)
{
    std::mt19937_64 engine(seed);
    return cipherfixture::randomKey(engine, options);
}

} // namespace

std::shared_ptr<const tireon::CompiledKey> startupKey(unsigned seed)
{
    std::mt19937_64 engine(seed);
    tireon::KeySnapshot snapshot;
    snapshot.rounds.push_back(cipherfixture::randomRound(engine, {240}));
    return compile(snapshot);
}

std::shared_ptr<const tireon::CompiledKey> generatedKey(int rounds, unsigned seed, int maxSegments)
{
    cipherfixture::KeyOptions options;
    options.rounds = rounds;
    options.counts = cipherfixture::KeyOptions::Counts::Uniform;
    options.maxSegments = maxSegments;
    return compile(keyOf(seed, options));
}

std::shared_ptr<const tireon::CompiledKey> defaultGenerationKey(int rounds, unsigned seed)
{
    cipherfixture::KeyOptions options;
    options.rounds = rounds;
    return compile(keyOf(seed, options));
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
