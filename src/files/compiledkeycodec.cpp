#include "files/blockcodec.h"

#include "cipher/block.h"
#include "cipher/compiledkey.h"

namespace tireon::files {

namespace {

constexpr auto blockBytes = static_cast<std::size_t>(kBlockBytes);

class CompiledKeyCodec : public BlockCodec
{
public:
    explicit CompiledKeyCodec(std::shared_ptr<const CompiledKey> key) : key_(std::move(key)) {}

    void encrypt(std::uint8_t *blocks, std::size_t count, ByteBlock *chain) const override
    {
        if (!chain) {
            key_->encryptBytes(blocks, count * blockBytes, nullptr);
            return;
        }
        Block reg = blockFromBytes(chain->data());
        key_->encryptBytes(blocks, count * blockBytes, &reg);
        blockToBytes(reg, chain->data());
    }

    void decrypt(std::uint8_t *blocks, std::size_t count, const ByteBlock *previous) const override
    {
        if (!previous) {
            key_->decryptBytes(blocks, count * blockBytes, nullptr);
            return;
        }
        Block reg = blockFromBytes(previous->data());
        key_->decryptBytes(blocks, count * blockBytes, &reg);
    }

private:
    std::shared_ptr<const CompiledKey> key_;
};

} // namespace

std::shared_ptr<const BlockCodec> codecFor(std::shared_ptr<const CompiledKey> key)
{
    if (!key)
        return nullptr;
    return std::make_shared<CompiledKeyCodec>(std::move(key));
}

} // namespace tireon::files
