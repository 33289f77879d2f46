// avalanche: how a key's block transform spreads a change, from the input bits and from the key's bits.
#include "cipher/avalanche.h"
#include "cli/avalanchepictures.h"
#include "cli/cli.h"
#include "cli/commands.h"
#include "config/temporarykey.h"
#include "config/wholekey.h"
#include "files/joboutput.h"

#include <QFile>
#include <QJsonDocument>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace tireon::cli {

namespace {

// The defaults stand when the option is not given. The key default is lowered further down when
// there are fewer than 100 samples.
constexpr int kDefaultSamples = 1000;
constexpr int kDefaultKeySamples = 100;
// Caps --samples, --key-samples and the number of blocks read through --blocks alike.
constexpr int kMaxSamples = 100000;

// Builds the translated text report from the finished figures. It indexes perInputBit with
// weakestInputBit(), so the report must come from an analysis that succeeded. The key figures are
// the one part that may be absent.
QString plainText(const avalanche::Report &report)
{
    QString text;
    QTextStream out(&text);
    const int weakest = report.weakestInputBit();
    // QString::number formats in the C locale, so the figures keep a decimal point whatever the
    // user's language.
    const auto fixed = [](double value, int decimals) { return QString::number(value, 'f', decimals); };
    out << Cli::tr("Rounds: %1").arg(report.rounds) << '\n'
        << Cli::tr("Samples: %1").arg(report.samples) << '\n'
        << Cli::tr("Output bits flipped per input bit: %1 (ideal 120)").arg(fixed(report.meanFlipped, 2)) << '\n'
        << Cli::tr("Weakest input bit: %1 (%2)")
               .arg(weakest)
               .arg(fixed(report.perInputBit[static_cast<std::size_t>(weakest)], 2))
        << '\n'
        << Cli::tr("Largest deviation from 0.5: %1 (input bit %2, output bit %3)")
               .arg(fixed(report.sacMaxDeviation, 4))
               .arg(report.sacWorstInput)
               .arg(report.sacWorstOutput)
        << '\n'
        << Cli::tr("After the first r rounds:") << '\n'
        << Cli::tr("    r  flipped") << '\n';
    // Right-aligned columns: up to 21 rounds and up to 240.00 bits keep their places.
    for (std::size_t r = 0; r < report.perRound.size(); ++r)
        out << QStringLiteral("%1  %2\n").arg(r + 1, 5).arg(report.perRound[r], 7, 'f', 2);
    out << Cli::tr("Key samples: %1").arg(report.keySamples) << '\n';
    // With --key-samples 0 there is nothing to rank, so weakestKeyBit() and the mean are asked for
    // only when keyFlips has entries.
    if (report.keyFlips.empty()) {
        out << Cli::tr("Key sensitivity: not measured") << '\n';
    } else {
        const int bit = report.weakestKeyBit();
        out << Cli::tr("Key sensitivity: smallest %1 (key bit %2 of %3), mean %4")
                   .arg(fixed(report.keyFlips[static_cast<std::size_t>(bit)], 2))
                   .arg(bit)
                   .arg(report.keyFlips.size())
                   .arg(fixed(report.meanKeyFlips(), 2))
            << '\n';
    }
    out.flush();
    return text;
}

} // namespace

// Runs the command from arguments to output and returns its exit status. The order matters: option
// checks that need no file come first, then the key, then the permission to write the pictures,
// and only then the samples and the analysis. A wrong option or a refused output file thus ends
// the run before the long work starts.
int avalancheAnalysis(const QStringList &arguments)
{
    Command command(QStringLiteral("avalanche"),
                    Cli::tr("How the key's block transform (one block, no chaining) spreads a flipped bit.\n"
                            "A picture written to standard output replaces the report there."));
    QCommandLineParser &parser = command.parser();
    const QCommandLineOption samples(QStringLiteral("samples"),
                                     Cli::tr("Random sample blocks, 1 to 100000 (default 1000)."), QStringLiteral("N"));
    const QCommandLineOption keySamples(QStringLiteral("key-samples"),
                                        Cli::tr("Samples for the key sensitivity, 0 to N (default 100, at most N)."),
                                        QStringLiteral("M"));
    const QCommandLineOption blocks(QStringLiteral("blocks"),
                                    Cli::tr("The samples from FILE, one line of 240 digits 0 or 1 each (- "
                                            "for standard input); every other character is skipped."),
                                    Cli::tr("FILE"));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  Cli::tr("Draw the samples reproducibly from seed S instead of the "
                                          "system's secure generator."),
                                  QStringLiteral("S"));
    const QCommandLineOption jsonOption(QStringLiteral("json"), Cli::tr("Print the figures as JSON."));
    const QCommandLineOption png(QStringLiteral("png"), Cli::tr("Draw the avalanche matrix into FILE."),
                                 Cli::tr("FILE"));
    const QCommandLineOption roundsPng(QStringLiteral("rounds-png"), Cli::tr("Draw the rounds curve into FILE."),
                                       Cli::tr("FILE"));
    parser.addOptions({keyOption(), samples, keySamples, blocks, seed, jsonOption, png, roundsPng, forceOption()});
    // A status of 0 or more is a final exit code; a negative one means the options were parsed and
    // the command goes on. readKey below follows the same convention.
    if (const int status = command.parse(arguments); status >= 0)
        return status;
    if (!parser.positionalArguments().isEmpty())
        return command.usageError(Cli::tr("unexpected argument %1").arg(parser.positionalArguments().first()));
    // A block file fixes both the samples and their number, so a count or a seed beside it would
    // have no effect; the combination is refused rather than ignored.
    if (parser.isSet(blocks) && (parser.isSet(samples) || parser.isSet(seed)))
        return command.usageError(Cli::tr("--blocks gives the samples; --samples and --seed do not go with it"));
    int sampleCount = kDefaultSamples;
    if (!countOption(command, samples, 1, kMaxSamples, sampleCount))
        return command.usageError(Cli::tr("--samples takes 1 to %1").arg(kMaxSamples));
    int keySampleCount = kDefaultKeySamples;
    // Only the overall cap is tested here. The real limit is the number of samples, which with
    // --blocks is not known until the file has been read.
    if (!countOption(command, keySamples, 0, kMaxSamples, keySampleCount))
        return command.usageError(Cli::tr("--key-samples takes 0 to the number of samples"));
    // The number of drawn samples is already settled, so the limit can be applied now. An explicit
    // --key-samples above it is an error, while the default is lowered quietly: --samples 50 alone
    // gives 50 key samples, not 100.
    if (!parser.isSet(blocks)) {
        if (parser.isSet(keySamples) && keySampleCount > sampleCount)
            return command.usageError(Cli::tr("--key-samples takes 0 to the number of samples (%1)").arg(sampleCount));
        keySampleCount = std::min(keySampleCount, sampleCount);
    }
    quint64 seedValue = 0;
    // Whether a seed was given is decided by isSet, not by the value, so seed 0 is as valid as the
    // others. The conversion fails on text that is not a number and on values beyond 64 bits.
    if (parser.isSet(seed)) {
        bool number = false;
        seedValue = parser.value(seed).toULongLong(&number);
        if (!number)
            return command.usageError(Cli::tr("--seed takes a number from 0 to 18446744073709551615"));
    }
    const QString pngPath = parser.value(png), roundsPngPath = parser.value(roundsPng);
    // This also keeps both pictures from being sent to standard output, since two paths of - are
    // equal.
    if (parser.isSet(png) && parser.isSet(roundsPng) && pngPath == roundsPngPath)
        return command.usageError(Cli::tr("--png and --rounds-png name the same file"));

    LoadedKey key;
    if (const int status = readKey(command, key); status >= 0)
        return status;
    // The same answer about existing files goes to the check here and to writeOutputFile at the
    // end, so both follow one policy.
    const files::ExistingOutput existing = existingOutput(command);
    QStringList pictures;
    if (parser.isSet(png))
        pictures << pngPath;
    if (parser.isSet(roundsPng))
        pictures << roundsPngPath;
    // Asked before the samples are read or drawn, so that a refusal does not cost a whole
    // analysis.
    if (!outputsAllowed(pictures, existing))
        return Failure;

    avalanche::Input input;
    if (parser.isSet(blocks)) {
        const QString path = parser.value(blocks);
        QByteArray text;
        if (path == QLatin1String("-")) {
            text = readStandardInput();
        } else {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                complain(path + QStringLiteral(": ") + openFailure(file));
                return Failure;
            }
            text = file.readAll();
        }
        avalanche::BlocksResult read = avalanche::blocksFromText(text);
        if (!read.ok()) {
            complain(path + QStringLiteral(": ") + read.error);
            return Failure;
        }
        // Compared as size_t, before the count is narrowed to int below, so the cast keeps the
        // value.
        if (read.blocks.size() > static_cast<std::size_t>(kMaxSamples)) {
            complain(Cli::tr("%1: more than %2 blocks").arg(path).arg(kMaxSamples));
            return Failure;
        }
        // The blocks are moved, so from here on the count has to come from input.samples and not
        // from read.
        input.samples = std::move(read.blocks);
        const int count = static_cast<int>(input.samples.size());
        // The rule for drawn samples, applied once the count is known. With 30 blocks in the file,
        // --key-samples 50 is a usage error, and without the option 30 are used.
        if (parser.isSet(keySamples) && keySampleCount > count)
            return command.usageError(
                Cli::tr("--key-samples takes 0 to the number of samples (%1 in %2)").arg(count).arg(path));
        keySampleCount = std::min(keySampleCount, count);
    } else if (parser.isSet(seed)) {
        // The same seed and count are meant to give the same blocks, so a run can be repeated;
        // without a seed the system's generator is used.
        input.samples = avalanche::randomBlocks(sampleCount, seededRandom(seedValue));
    } else {
        input.samples = avalanche::randomBlocks(sampleCount, systemRandom());
    }

    // The snapshot and the key bits are both taken from the one loaded key file, so the block
    // figures and the key sensitivity describe the same key.
    input.key = config::snapshotOf(key.file);
    input.keyBits = config::keyBitsFromText(key.file.temporaryKey);
    input.keySamples = keySampleCount;
    // Progress is shown only on a terminal; a redirected standard error gets no carriage returns
    // or escape codes.
    const bool showProgress = stderrIsTerminal();
    if (showProgress)
        input.progress = [](int percent) {
            // The carriage return makes each percentage overwrite the last one. As no newline
            // follows, the text needs the explicit flush to appear at once.
            QTextStream(stderr) << '\r' << "avalanche: " << percent << '%' << Qt::flush;
        };
    const avalanche::Result result = avalanche::analyse(input);
    // Returns to the first column and erases the line. It comes before the error check, so an
    // error message as well as the report starts on an empty line.
    if (showProgress)
        QTextStream(stderr) << "\r\x1b[K" << Qt::flush;
    if (!result.ok()) {
        complain(parser.value(keyOption()) + QStringLiteral(": ") + result.error);
        return Failure;
    }
    const avalanche::Report &report = result.report;

    // Both pictures are drawn before either is written, so a failure leaves no file behind.
    QByteArray matrixBytes, curveBytes;
    // The picture is drawn only when its option is set. Empty bytes stand for a failure at either
    // stage, because pngBytes turns a null image into an empty array too.
    if (parser.isSet(png) && (matrixBytes = pngBytes(avalancheMatrixImage(report))).isEmpty()) {
        complain(Cli::tr("%1: no picture written").arg(pngPath));
        return Failure;
    }
    if (parser.isSet(roundsPng) && (curveBytes = pngBytes(roundsCurveImage(report))).isEmpty()) {
        complain(Cli::tr("%1: no picture written").arg(roundsPngPath));
        return Failure;
    }
    if (parser.isSet(png) && !writeOutputFile(pngPath, matrixBytes, existing))
        return Failure;
    if (parser.isSet(roundsPng) && !writeOutputFile(roundsPngPath, curveBytes, existing))
        return Failure;
    // The picture's bytes already fill standard output, and a report after them would end up
    // inside the PNG stream. This holds for --json as well.
    if (pngPath == QLatin1String("-") || roundsPngPath == QLatin1String("-"))
        return Success;

    // Compact JSON has no line end of its own, so one is added to make the output a complete line.
    if (parser.isSet(jsonOption))
        printOut(QJsonDocument(avalanche::toJson(report)).toJson(QJsonDocument::Compact) + '\n');
    else
        printOut(plainText(report));
    return Success;
}

} // namespace tireon::cli
