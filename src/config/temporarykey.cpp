#include "config/temporarykey.h"

#include "config/segmentation.h"

namespace tireon::config {

namespace {

bool isNonZeroDigit(QChar c)
{
    return c >= QLatin1Char('1') && c <= QLatin1Char('9');
}

} // namespace

QString randomDigits(int count, const RandomSource &random)
{
    QString digits(count, QLatin1Char('0'));
    for (QChar &c : digits) {
        if (random() & 1u)
            c = QLatin1Char('1');
    }
    return digits;
}

std::vector<bool> keyBitsFromText(QStringView text)
{
    if (text.isEmpty())
        text = u"0";
    const int n = static_cast<int>(text.size());
    const int count = n >= kBlockBits ? n : kBlockBits;
    std::vector<bool> bits(count);
    for (int i = 0; i < count; ++i)
        bits[i] = isNonZeroDigit(text[i % n]);
    return bits;
}

RoundKey deriveRoundKey(const std::vector<bool> &keyBits, int round)
{
    const std::size_t n = keyBits.size();
    RoundKey key{};
    std::size_t position = (static_cast<std::size_t>(kBlockBits) * static_cast<std::size_t>(round)) % n;
    for (bool &bit : key) {
        bit = keyBits[position];
        if (++position == n)
            position = 0;
    }
    return key;
}

} // namespace tireon::config
