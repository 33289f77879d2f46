#pragma once

// Real keys for the file tests and the bench, and helpers around them.

#include "files/blockcodec.h"
#include "poly/randomsource.h"
#include "seededsource.h"

#include <QByteArray>

#include <memory>
#include <random>

namespace tireon {
class CompiledKey;
}

namespace testkeys {

// One round, one 240-bit segment with a random irreducible polynomial: the key the window starts with.
std::shared_ptr<const tireon::CompiledKey> startupKey(unsigned seed = 1);
// `rounds` rounds, each cut into random segments (at most `maxSegments`, all of length >= 2) with
// irreducible polynomials.
std::shared_ptr<const tireon::CompiledKey> generatedKey(int rounds, unsigned seed, int maxSegments = 40);
// `rounds` rounds with segment counts drawn as the window's key generation draws them by default: 70 % of
// the rounds 1 to 19 segments, 25 % 20 to 39, 5 % 40 to 80.
std::shared_ptr<const tireon::CompiledKey> defaultGenerationKey(int rounds, unsigned seed);

std::shared_ptr<const tireon::files::BlockCodec> startupCodec();

// A codec that leaves every block as it is: the file then shows its layout in the clear.
class IdentityCodec : public tireon::files::BlockCodec
{
public:
    void encrypt(std::uint8_t *blocks, std::size_t count, tireon::files::ByteBlock *chain) const override;
    void decrypt(std::uint8_t *, std::size_t, const tireon::files::ByteBlock *) const override {}
};

// The key's single-block calls, one block after another: the path every block took before blocks were
// batched, to compare the batched codec with.
class OneAtATimeCodec : public tireon::files::BlockCodec
{
public:
    explicit OneAtATimeCodec(std::shared_ptr<const tireon::CompiledKey> key) : key_(std::move(key)) {}
    void encrypt(std::uint8_t *blocks, std::size_t count, tireon::files::ByteBlock *chain) const override;
    void decrypt(std::uint8_t *blocks, std::size_t count, const tireon::files::ByteBlock *previous) const override;

private:
    std::shared_ptr<const tireon::CompiledKey> key_;
};

QByteArray randomBytes(qint64 size, std::uint64_t seed);

} // namespace testkeys
