// text-encrypt and text-decrypt: the text workbench on one text.
#include "cipher/bitconv.h"
#include "cli/cli.h"
#include "cli/commands.h"
#include "poly/randomsource.h"
#include "workbench/textjob.h"

#include <cstdio>

namespace tireon::cli {

namespace {

// The one positional argument, or standard input for "-" or none.
int textInput(Command &command, QString &text)
{
    const QStringList positional = command.parser().positionalArguments();
    if (positional.size() > 1)
        return command.usageError(Cli::tr("one input at most"));
    if (positional.isEmpty() || positional.first() == QLatin1String("-"))
        text = textFromUtf8(readStandardInput());
    else
        text = positional.first();
    return -1;
}

BlockBits freshChainBits()
{
    BlockBits vector{};
    const RandomSource &random = systemRandom();
    for (int i = 0; i < kBlockBits; i += 8) {
        const std::uint64_t byte = random();
        for (int k = 0; k < 8; ++k)
            vector[static_cast<std::size_t>(i + k)] = (byte >> (7 - k)) & 1u;
    }
    return vector;
}

int textJob(const QStringList &arguments, bool encrypt)
{
    Command command(encrypt ? QStringLiteral("text-encrypt") : QStringLiteral("text-decrypt"),
                    encrypt ? Cli::tr("Prints the ciphertext digits of TEXT (chaining vector first when "
                                      "chaining is on).")
                            : Cli::tr("Prints the text of ciphertext DIGITS."));
    QCommandLineParser &parser = command.parser();
    const QCommandLineOption binary(QStringLiteral("binary"),
                                    encrypt ? Cli::tr("TEXT is digit text, 32 digits per character.")
                                            : Cli::tr("Print the plaintext as digits."));
    parser.addOptions({keyOption(), chainOption(), noChainOption(), binary});
    parser.addPositionalArgument(encrypt ? Cli::tr("TEXT") : Cli::tr("DIGITS"),
                                 Cli::tr("The input, - or nothing for standard input."));
    if (const int status = command.parse(arguments); status >= 0)
        return status;
    QString input;
    if (const int status = textInput(command, input); status >= 0)
        return status;
    LoadedKey key;
    if (const int status = loadKey(command, key); status >= 0)
        return status;
    const bool digits = parser.isSet(binary);

    if (encrypt) {
        const BlockBits vector = key.chaining ? freshChainBits() : BlockBits{};
        const workbench::EncryptedText encrypted = workbench::encryptText(
            *key.compiled, digits ? workbench::withoutSpaces(input) : input, digits, key.chaining ? &vector : nullptr);
        if (encrypted.status != workbench::TextStatus::Done) {
            complain(encrypted.message);
            return Failure;
        }
        printOut(encrypted.ciphertext + QLatin1Char('\n'));
        return Success;
    }

    const workbench::DecryptedText decrypted =
        workbench::decryptText(*key.compiled, workbench::withoutSpaces(input), digits, key.chaining);
    if (decrypted.status != workbench::TextStatus::Done) {
        complain(decrypted.message);
        return Failure;
    }
    // Digits end with a line break; a text is printed exactly as it was encrypted, with a line break added
    // only before a terminal, so that the shell's prompt starts on a line of its own.
    printOut(digits || stdoutIsTerminal() ? decrypted.text + QLatin1Char('\n') : decrypted.text);
    // The bytes are printed all the same: the notice says what they most likely are.
    if (!decrypted.notice.isEmpty()) {
        std::fflush(stdout); // the text first, then what it most likely is
        complain(command.name() + QStringLiteral(": ") + decrypted.notice);
    }
    return Success;
}

} // namespace

int textEncrypt(const QStringList &arguments)
{
    return textJob(arguments, true);
}

int textDecrypt(const QStringList &arguments)
{
    return textJob(arguments, false);
}

} // namespace tireon::cli
