#pragma once

// Text encryption and decryption as the workbench and tireon-cli do them: text (or digit text) in, the
// normalized message through the block transform, digit text (or text) out.

#include "cipher/block.h"
#include "poly/randomsource.h"

#include <QString>
#include <QStringView>

namespace tireon {
class CompiledKey;
}

namespace tireon::workbench {

// Bits per character of a text source: each code point is held in 32 bits.
constexpr int kSymbolBits = 32;

enum class TextStatus
{
    Done,
    LengthNotMultiple, // digit text whose length is not a whole number of characters or blocks
};

struct EncryptedText
{
    TextStatus status = TextStatus::Done;
    QString message;           // the refusal's text, empty when Done
    QString normalizedDigits;  // the normalized message before encryption
    QString ciphertext;        // the chaining vector's 240 digits first when chaining
    BlockBits chainRegister{}; // the register after the last block (chaining only)
};

struct DecryptedText
{
    TextStatus status = TextStatus::Done;
    QString message;
    QString text; // the plaintext, or its digits for a binary result
    BlockBits chainRegister{};
    // A text result that no text encrypts to (a wrong key or chaining setting, most likely): values that are
    // no Unicode scalar value, shown as U+FFFD, or payload bits left over after the last whole character.
    // `text` holds the result all the same; `notice` says so, and is empty for a valid text or digits.
    QString notice;
};

// Encrypts `source`: its code points, or with `binary` its digits (a multiple of 32 of them). With a
// `chainVector` the blocks are chained, starting from that vector. An empty source gives an empty
// ciphertext.
EncryptedText encryptText(const CompiledKey &key, QStringView source, bool binary, const BlockBits *chainVector,
                          const RandomSource &random = systemRandom());

// Decrypts ciphertext digits (a multiple of 240 of them; with `chaining` the first 240 are the vector).
// The result is the text of the payload's whole 32-bit values, each decoded on its own, or with `binary`
// the payload's digits; a text that cannot be what was encrypted comes with a notice.
DecryptedText decryptText(const CompiledKey &key, QStringView ciphertext, bool binary, bool chaining);

// The text with every white-space character removed (what a shell or a file adds to digit text).
QString withoutSpaces(QStringView text);

// The text's characters, 32 digits each.
QString characterDigits(const QString &text);
// The characters of the first size / 32 groups of 32 digits.
QString textOfDigits(QStringView digits);

} // namespace tireon::workbench
