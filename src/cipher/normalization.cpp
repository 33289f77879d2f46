#include "cipher/normalization.h"

#include <algorithm>

namespace tireon {

unsigned char normalizationMarker(std::uint64_t v)
{
    const auto k = static_cast<unsigned>(v % 24u);
    return static_cast<unsigned char>(k == 23u ? 0u : 255u - k);
}

void SetNormirMas(bool *dest, int len, const bool *source, unsigned char d, const RandomSource &random)
{
    if (len <= 0)
        return;
    const int filler = std::min<int>(d, kMaxFillerBits);
    std::fill(dest, dest + len, false);

    const unsigned char count = filler != 0 ? static_cast<unsigned char>(filler) : normalizationMarker(random());
    for (int i = 0; i < 8 && i < len; ++i)
        dest[i] = (count >> (7 - i)) & 1u;

    const int fillerEnd = std::min(8 + filler, len);
    for (int i = 8; i < fillerEnd; ++i)
        dest[i] = random() & 1u;

    if (len > fillerEnd)
        std::copy(source, source + (len - fillerEnd), dest + fillerEnd);
}

void SetNormirMas2(bool *dest, int len, const bool *source, unsigned char d, const RandomSource &random)
{
    SetNormirMas(dest, len, source, d, random);
}

int normalizationFiller(int payloadBits)
{
    return kMaxFillerBits - payloadBits % 240;
}

int normalizedLength(int payloadBits)
{
    return payloadBits + normalizationFiller(payloadBits) + 8;
}

int fillerForCount(unsigned char count)
{
    return count > kMaxFillerBits ? 0 : count;
}

int payloadOffset(const bool *message)
{
    unsigned count = 0;
    for (int i = 0; i < 8; ++i)
        count = (count << 1) | (message[i] ? 1u : 0u);
    return 8 + fillerForCount(static_cast<unsigned char>(count));
}

} // namespace tireon
