// keygen: a whole new key, as the window's generate button makes it.
#include "cli/cli.h"
#include "cli/commands.h"
#include "config/wholekey.h"
#include "files/keyfileoutput.h"

namespace tireon::cli {

// Checks the options first, then draws keys until one compiles, and writes that one to FILE or
// standard output. Every check that can refuse the call comes before the first draw.
int keygen(const QStringList &arguments)
{
    Command command(QStringLiteral("keygen"),
                    Cli::tr("Writes a whole new key (configuration key, temporary key, chaining on unless "
                            "--no-chain)."));
    QCommandLineParser &parser = command.parser();
    const QCommandLineOption rounds(QStringLiteral("rounds"), Cli::tr("Rounds, 1 to 21 (default 1)."),
                                    QStringLiteral("R"), QStringLiteral("1"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    Cli::tr("The key file to write, - for standard output (default)."), Cli::tr("FILE"),
                                    QStringLiteral("-"));
    const QCommandLineOption noChain(QStringLiteral("no-chain"), Cli::tr("Chaining off in the key written."));
    parser.addOptions({rounds, noChain, output, forceOption()});
    // A status of 0 or more means the call ends here with that exit status; a negative one lets it
    // go on.
    if (const int status = command.parse(arguments); status >= 0)
        return status;
    if (!parser.positionalArguments().isEmpty())
        return command.usageError(Cli::tr("unexpected argument %1").arg(parser.positionalArguments().first()));
    bool number = false;
    const int count = parser.value(rounds).toInt(&number);
    // The bound tested is kMaxRounds, while this message and the option's help spell out 21, so a
    // change of the constant has to reach both texts.
    if (!number || count < 1 || count > kMaxRounds)
        return command.usageError(Cli::tr("--rounds takes 1 to 21"));
    if (!outputsAllowed({parser.value(output)}, existingOutput(command), files::OutputContent::Text))
        return Failure;

    // A segment whose search found no irreducible polynomial leaves a key that cannot encrypt; a rare
    // event, so the key is drawn again.
    keyfile::WriteResult written;
    QString refusal;
    // At most 16 draws. A key that fails to compile leaves its error in refusal, so after 16
    // failures the last error is reported. A key that compiles ends the loop even if
    // keyfile::write refuses it, and refusal then holds the error of the write, empty on success.
    for (int attempt = 0; attempt < 16; ++attempt) {
        keyfile::KeyFile key = config::generateWholeKey(count, config::WholeKeyGeneration{}, systemRandom());
        // Set before the snapshot is taken, so that the key compiled and the key written agree on
        // chaining.
        key.chaining = !parser.isSet(noChain);
        const CompileResult compiled = CompiledKey::compile(config::snapshotOf(key));
        if (!compiled.key) {
            refusal = compiled.error;
            continue;
        }
        written = keyfile::write(key);
        refusal = written.error;
        break;
    }
    if (!refusal.isEmpty()) {
        complain(QStringLiteral("keygen: ") + refusal);
        return Failure;
    }
    const QString path = parser.value(output);
    const files::JobStatus status = files::writeKeyFile(path, written.bytes, existingOutput(command));
    if (status == files::JobStatus::Done)
        return Success;
    complain(outputRefusal(status, path));
    return Failure;
}

} // namespace tireon::cli
