/*
 * Carries text through the cipher as arrays of one bool per bit: the source becomes bits, is
 * brought to its normalized length, is encrypted in place and comes out as binary digits, and
 * decryption walks the same path backwards. Both directions share the small helpers that convert
 * between text, digits and bits, so they agree on 32 bits per code point. A bad length is returned
 * as a status with a message before the key is used, a doubtful decryption as a notice beside its
 * text.
 */
#include "workbench/textjob.h"

#include "cipher/bitconv.h"
#include "cipher/compiledkey.h"
#include "cipher/normalization.h"
#include "workbench/workbenchtexts.h"

#include <QVector>

#include <memory>
#include <vector>

namespace tireon::workbench {

namespace {

// A bit string of one bool per bit, zeroed.
struct Bits
{
    explicit Bits(int count) : size(count), data(std::make_unique<bool[]>(static_cast<std::size_t>(count))) {}
    int size;
    std::unique_ptr<bool[]> data;
};

Bits unicodeBits(const QString &text)
{
    // The size is taken after the conversion, since a surrogate pair is two QChars but one code
    // point: a letter and an emoji are 3 QChars, 2 code points, 64 bits.
    const QVector<uint> codePoints = text.toUcs4();
    Bits bits(codePoints.size() * kSymbolBits);
    ToBit(codePoints.constData(), codePoints.size(), bits.data.get());
    return bits;
}

QString textFromBits(const bool *bits, int count, bool *valid = nullptr)
{
    // A negative count would turn into a huge size_t, so it gives an empty buffer. A count of 70
    // makes room for 2 values, and its odd 6 bits fail the whole-character test below.
    std::vector<char32_t> codePoints(static_cast<std::size_t>(count > 0 ? count / kSymbolBits : 0));
    const int n = FromBit(bits, count, codePoints.data());
    if (valid) {
        // Encrypted text is whole characters, each a Unicode scalar value.
        *valid = count == n * kSymbolBits;
        for (int i = 0; i < n && *valid; ++i) {
            const char32_t value = codePoints[static_cast<std::size_t>(i)];
            *valid = value <= 0x10FFFFu && (value < 0xD800u || value > 0xDFFFu);
        }
    }
    return textFromCodePoints(codePoints.data(), n);
}

Bits digitBits(QStringView digits)
{
    Bits bits(static_cast<int>(digits.size()));
    digitsToBits(digits, bits.data.get());
    return bits;
}

} // namespace

EncryptedText encryptText(const CompiledKey &key, QStringView source, bool binary, const BlockBits *chainVector,
                          const RandomSource &random)
{
    EncryptedText result;
    if (source.isEmpty())
        return result;
    if (binary && source.size() % kSymbolBits != 0) {
        result.status = TextStatus::LengthNotMultiple;
        result.message = texts::lengthNotMultiple(kSymbolBits);
        return result;
    }
    const Bits payload = binary ? digitBits(source) : unicodeBits(source.toString());

    const int n = payload.size;
    const int length = normalizedLength(n);
    Bits message(length);
    bool *bits = message.data.get();
    SetNormirMas(bits, length, payload.data.get(), static_cast<unsigned char>(normalizationFiller(n)), random);
    // Taken here because encryptBits() below overwrites the same buffer.
    result.normalizedDigits = bitsToDigits(bits, length);

    // The key advances a copy of the vector, so the caller's stays as it was; the copy's final
    // state is returned as chainRegister, all zeros without chaining.
    BlockBits chain{};
    if (chainVector) {
        chain = *chainVector;
        result.ciphertext.reserve(kBlockBits + length);
        result.ciphertext += bitsToDigits(chainVector->data(), kBlockBits);
    }
    key.encryptBits(bits, length, chainVector ? &chain : nullptr);
    result.ciphertext += bitsToDigits(bits, length);
    result.chainRegister = chain;
    return result;
}

DecryptedText decryptText(const CompiledKey &key, QStringView ciphertext, bool binary, bool chaining)
{
    DecryptedText result;
    if (ciphertext.size() % kBlockBits != 0) {
        result.status = TextStatus::LengthNotMultiple;
        result.message = texts::ciphertextNotMultiple();
        return result;
    }
    QStringView message = ciphertext;
    // The vector is itself one block long, so the length test above also holds for the rest: 720
    // digits are 240 of vector and 480 of message.
    if (chaining && !message.isEmpty()) {
        digitsToBits(message.left(kBlockBits), result.chainRegister.data());
        message = message.mid(kBlockBits);
    }
    // With chaining on, a ciphertext of only the vector holds no block and so no text.
    if (message.isEmpty())
        return result;

    const Bits bits = digitBits(message);
    const int m = bits.size;
    key.decryptBits(bits.data.get(), m, chaining ? &result.chainRegister : nullptr);
    // The offset is read from the decrypted bits, so this cannot move before decryptBits().
    const int start = payloadOffset(bits.data.get());
    if (binary) {
        result.text = bitsToDigits(bits.data.get() + start, m - start);
        return result;
    }
    bool valid = true;
    result.text = textFromBits(bits.data.get() + start, m - start, &valid);
    if (!valid)
        result.notice = texts::notValidText();
    return result;
}

QString withoutSpaces(QStringView text)
{
    QString kept;
    kept.reserve(static_cast<int>(text.size()));
    for (QChar c : text)
        if (!c.isSpace())
            kept += c;
    return kept;
}

QString characterDigits(const QString &text)
{
    const Bits bits = unicodeBits(text);
    return bitsToDigits(bits.data.get(), bits.size);
}

QString textOfDigits(QStringView digits)
{
    const Bits bits = digitBits(digits);
    // Rounds down to whole groups: 70 digits give 70 / 32 * 32 = 64, and the last 6 are dropped.
    return textFromBits(bits.data.get(), bits.size / kSymbolBits * kSymbolBits);
}

} // namespace tireon::workbench
