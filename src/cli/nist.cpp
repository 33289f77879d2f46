// nist: the statistical battery on the bits of a file or standard input, or on the data sets a key's block
// transform makes.
#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/nisttext.h"
#include "config/wholekey.h"
#include "criteria/nist/battery.h"
#include "criteria/nist/batteryoutput.h"
#include "criteria/nist/datasetrun.h"
#include "criteria/nist/datasets.h"
#include "criteria/nist/inputbits.h"
#include "files/standardinput.h"

#include <QFile>

#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace tireon::cli {

namespace {

// Used in both modes when --length is absent, so an INPUT of fewer than 1000000 bits needs an
// explicit --length.
constexpr std::size_t kDefaultLength = 1000000;
constexpr std::size_t kMaxLength = std::size_t{1} << 31; // a stream of 256 MiB
constexpr std::size_t kMaxStreams = 1000000;

// The macro marks the text for translation and leaves the pointer untranslated;
// Cli::tr(kDescription) looks it up at run time. The context "Cli" has to match the class whose tr
// is called, or the lookup finds nothing.
const char *const kDescription = QT_TRANSLATE_NOOP(
    "Cli",
    "Runs the fifteen tests of the statistical battery on streams of N bits: the bits of INPUT, or the data set\n"
    "NAME made with the key's block transform (-k KEYFILE --dataset NAME). Per test and sub-test it prints how\n"
    "the streams' P-values fall into ten bins, the uniformity P-value of those bins, the share of streams with\n"
    "P >= A against its acceptable range, and a verdict (* marks a failure). --dataset all prints one table:\n"
    "per data set and test the per cent of streams passing, averaged over the sub-tests of a test with several,\n"
    "* where more than one sub-test in twenty failed (any, for a test with fewer), and a legend of the tests'\n"
    "short names. The plain report ends with the tests passed of those that applied.\n"
    "\n"
    "Data sets:\n"
    "  key-avalanche  Plaintext zero; per random temporary key K of 240 bits a round, for each key bit i\n"
    "     the block E_K(0) xor E_K'(0), K' being K with bit i flipped.\n"
    "  plaintext-avalanche  The key file's own key; per random plaintext P, for each of its 240 bits i the\n"
    "     block E(P) xor E(P'), P' being P with bit i flipped.\n"
    "  correlation  A random temporary key per stream; per random plaintext P the block P xor E(P).\n"
    "  cbc  A random temporary key per stream; the zero plaintext with the cipher's own chaining\n"
    "     (addition modulo 2^240) from a zero register.\n"
    "  random  A random temporary key per stream; the encryptions of random plaintexts.\n"
    "  low-density-plaintext  A random temporary key per stream; the plaintexts with no, one, two, ...\n"
    "     bits set, in lexicographic order (1 + 240 + 28680 blocks up to two bits).\n"
    "  low-density-key  A random plaintext per stream; the temporary keys with no, one, two, ... bits set.\n"
    "  high-density-plaintext  As low-density-plaintext with every plaintext complemented.\n"
    "  high-density-key  As low-density-key with every temporary key complemented.\n"
    "\n"
    "The configuration key (rounds, segments, polynomials) always stays the key file's. A data set's stream\n"
    "is its 240-bit blocks, most significant bit first, cut after N bits. Draws come from the system's secure\n"
    "generator, or reproducibly from --seed S. Exit status 0 whatever the verdicts, 1 on a read error or an\n"
    "input shorter than one stream, 2 on bad usage.");

// INPUT open for reading and seeking. Standard input, a pipe or a device cannot seek: it is first copied
// into a private spool file (files/standardinput.h), so that memory stays bounded whatever its size.
std::unique_ptr<QFile> openInput(const QString &path)
{
    auto file = std::make_unique<QFile>(path);
    const bool standardInput = path == QLatin1String("-");
    // Standard input is opened through the existing stdin handle, since opening by path would look
    // for a file named "-". Either failure is reported here, so a caller that gets null has no
    // message left to print.
    if (standardInput ? !file->open(stdin, QIODevice::ReadOnly) : !file->open(QIODevice::ReadOnly)) {
        complain(path + QStringLiteral(": ") + (standardInput ? file->errorString() : openFailure(*file)));
        return nullptr;
    }
    if (!file->isSequential())
        return file;
    files::Spool spool = files::spoolInput(*file, files::spoolFolder(QStringLiteral("-")));
    // A failed read of the source and a failure to store the copy get separate messages, since the
    // first concerns INPUT and the second the temporary folder.
    if (spool.status != files::JobStatus::Done) {
        complain(spool.status == files::JobStatus::ReadError
                     ? Cli::tr("%1: read error").arg(path)
                     : Cli::tr("%1: cannot copy it into the temporary folder").arg(path));
        return nullptr;
    }
    // The move has to be written out: return moves a local variable by itself, but not a member of
    // one.
    return std::move(spool.file);
}

// A count option: a whole number from low to high.
bool sizeOption(Command &command, const QCommandLineOption &option, std::size_t low, std::size_t high,
                std::size_t &value)
{
    // An absent option counts as valid and leaves value alone, so the caller's initial value
    // serves as the default.
    if (!command.parser().isSet(option))
        return true;
    bool number = false;
    const qulonglong given = command.parser().value(option).toULongLong(&number);
    // The range is tested on the 64-bit number, before the cast to size_t could cut it. On false
    // nothing is printed and value is unchanged; the caller words the usage error with its own
    // limits.
    if (!number || given < low || given > high)
        return false;
    value = static_cast<std::size_t>(given);
    return true;
}

// Progress of the battery on standard error when it is a terminal, one label at a time (cleared when the
// next begins); the battery reports from any thread.
class Progress
{
public:
    Progress() : shown_(stderrIsTerminal()) {}
    // Wipes the last progress line, which is why callers end the object's scope before they print
    // results or errors.
    ~Progress() { clear(); }
    void show(const char *label, std::size_t done, std::size_t total)
    {
        // Held for the whole call, so that label_ and the line on the terminal change together
        // when several threads report.
        const std::lock_guard<std::mutex> lock(mutex_);
        // Pointers are compared, not texts. A new label clears the line first, because \r alone
        // would leave the tail of a longer old line behind a shorter new one.
        if (label != label_)
            clear();
        label_ = label;
        std::fprintf(stderr, "\r%s: %zu/%zu", label, done, total);
        std::fflush(stderr);
    }
    // show() prints without asking this, so callers install the progress callback only when it is
    // true.
    bool shown() const { return shown_; }

private:
    // Takes no lock itself: show() calls it with mutex_ held, and locking a std::mutex twice in
    // one thread is undefined. A null label_ means nothing has been drawn yet.
    void clear()
    {
        if (shown_ && label_)
            std::fputs("\r\x1b[K", stderr);
    }
    bool shown_;
    const char *label_ = nullptr;
    std::mutex mutex_;
};

} // namespace

// Validates all options before a key or an input is opened, so bad usage is reported ahead of file
// errors. After that the two modes part: with --dataset the key is read and runDataSets makes the
// streams, otherwise INPUT is opened, wrapped as InputBits and handed to runBattery. Both share
// the length and alpha in options, and each settles the number of streams for itself.
int nistBattery(const QStringList &arguments)
{
    Command command(QStringLiteral("nist"), Cli::tr(kDescription));
    QCommandLineParser &parser = command.parser();
    const QCommandLineOption bits(QStringLiteral("bits"),
                                  Cli::tr("INPUT is digit text: \"0\" and \"1\" are bits, every other character "
                                          "is skipped (as for criteria --bits)."));
    const QCommandLineOption length(QStringLiteral("length"), Cli::tr("Bits per stream (default 1000000)."),
                                    QStringLiteral("N"));
    const QCommandLineOption streams(
        QStringLiteral("streams"),
        Cli::tr("Streams to test (default: as many whole streams as INPUT holds; 100 for a data set)."),
        QStringLiteral("K"));
    const QCommandLineOption jsonOption(QStringLiteral("json"), Cli::tr("Print every P-value as JSON."));
    const QCommandLineOption alpha(QStringLiteral("alpha"),
                                   Cli::tr("Significance level, above 0 and below 1 (default 0.01)."),
                                   QStringLiteral("A"));
    const QCommandLineOption dataset(
        QStringLiteral("dataset"), Cli::tr("Test the data set NAME made with the key, or all nine."), Cli::tr("NAME"));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  Cli::tr("Draw the data set reproducibly from seed S instead of the "
                                          "system's secure generator."),
                                  QStringLiteral("S"));
    parser.addOptions({bits, length, streams, jsonOption, alpha, keyOption(), dataset, seed});
    parser.addPositionalArgument(Cli::tr("INPUT"), Cli::tr("The file, - for standard input."));
    if (const int status = command.parse(arguments); status >= 0)
        return status;

    const QStringList positional = parser.positionalArguments();
    const bool dataSetMode = parser.isSet(dataset);
    // Options that belong to the other mode are refused rather than ignored, so a mixed command
    // line cannot quietly test something else than was asked.
    if (dataSetMode) {
        if (!positional.isEmpty())
            return command.usageError(
                Cli::tr("--dataset makes its own input; unexpected argument %1").arg(positional.first()));
        if (parser.isSet(bits))
            return command.usageError(Cli::tr("--bits reads INPUT; it does not go with --dataset"));
    } else {
        if (parser.isSet(keyOption()) || parser.isSet(seed))
            return command.usageError(Cli::tr("-k and --seed go with --dataset"));
        if (positional.size() != 1)
            return command.usageError(Cli::tr("one INPUT is needed"));
    }

    std::size_t streamLength = kDefaultLength;
    if (!sizeOption(command, length, 1, kMaxLength, streamLength))
        return command.usageError(Cli::tr("--length takes 1 to %1").arg(static_cast<qulonglong>(kMaxLength)));
    // 0 stands for "not given", which is unambiguous because sizeOption accepts nothing below 1.
    // Each mode replaces it later with its own default.
    std::size_t streamCount = 0;
    if (!sizeOption(command, streams, 1, kMaxStreams, streamCount))
        return command.usageError(Cli::tr("--streams takes 1 to %1").arg(static_cast<qulonglong>(kMaxStreams)));
    double alphaValue = 0.01;
    if (parser.isSet(alpha)) {
        bool ok = false;
        alphaValue = parser.value(alpha).toDouble(&ok);
        // Written as a negated range so that NaN is refused too: every comparison with NaN is
        // false, while a test for <= 0 or >= 1 would let it through.
        if (!ok || !(alphaValue > 0.0 && alphaValue < 1.0))
            return command.usageError(Cli::tr("--alpha takes a number above 0 and below 1"));
    }
    // Optional, so that --seed 0 stays distinct from no seed at all.
    std::optional<std::uint64_t> seedValue;
    if (parser.isSet(seed)) {
        bool ok = false;
        seedValue = parser.value(seed).toULongLong(&ok);
        if (!ok)
            return command.usageError(Cli::tr("--seed takes a number from 0 to 18446744073709551615"));
    }
    // The name is resolved before the key is read, so an unknown data set is a usage error
    // whatever the state of the key file.
    std::vector<nist::DataSet> sets;
    if (dataSetMode) {
        const QString name = parser.value(dataset);
        if (name == QLatin1String("all"))
            sets = nist::allDataSets();
        else if (const auto set = nist::dataSetFromName(name.toStdString()))
            sets.push_back(*set);
        else
            return command.usageError(Cli::tr("unknown data set %1").arg(name));
    }

    // Holds what both modes share; streams and progress are filled in further down, once the
    // mode's own facts are known.
    nist::BatteryOptions options;
    options.length = streamLength;
    options.parameters.alpha = alphaValue;

    if (dataSetMode) {
        LoadedKey key;
        if (const int status = readKey(command, key); status >= 0)
            return status;
        nist::DataSetRunOptions run;
        run.battery = options;
        run.battery.streams = streamCount ? streamCount : nist::kDefaultDataSetStreams;
        run.seed = seedValue;
        nist::DataSetRun done;
        {
            // The inner block destroys progress, and so clears its line, before anything else is
            // printed. The callback refers to progress and must not be called after the block.
            Progress progress;
            if (progress.shown())
                run.progress = [&progress, &sets](std::size_t set, std::size_t finished, std::size_t total) {
                    // The set's name is the label, so moving on to the next data set starts a
                    // fresh line.
                    progress.show(nist::dataSetName(sets[set]), finished, total);
                };
            done = nist::runDataSets(sets, config::snapshotOf(key.file), run);
        }
        if (!done.ok()) {
            // The message is prefixed with what was at fault: the key file as given to -k when the
            // key was refused, otherwise the name of the data set that failed.
            complain((done.keyRefused ? parser.value(keyOption()) : QLatin1String(nist::dataSetName(done.failedSet))) +
                     QStringLiteral(": ") + QString::fromStdString(done.error));
            return Failure;
        }
        // JSON has one form for any number of sets. In plain text a single result gets the full
        // report per sub-test, and several share the summary table.
        if (parser.isSet(jsonOption))
            printOut(nist::dataSetsJson(done.results));
        else if (done.results.size() == 1)
            printOut(Cli::tr("Data set: ") + nist::dataSetName(done.results.front().first) + QLatin1Char('\n') +
                     nistReport(done.results.front().second, alphaValue));
        else
            printOut(nistTable(done.results, alphaValue));
        return Success;
    }

    const QString path = positional.first();
    std::unique_ptr<QFile> file = openInput(path);
    if (!file)
        return Failure;
    std::unique_ptr<nist::InputBits> input;
    if (parser.isSet(bits)) {
        QString error;
        // Both kinds of input take over the file, so file is null from here on and everything
        // further goes through input.
        input = nist::digitInput(std::move(file), streamLength, error);
        if (!input) {
            complain(path + QStringLiteral(": ") + error);
            return Failure;
        }
    } else {
        input = nist::binaryInput(std::move(file));
    }
    // Bits beyond the last whole stream are left out: 2500000 bits at the default length give 2
    // streams. With none, there is nothing to test and the run fails.
    const std::size_t whole = input->wholeStreams(streamLength);
    if (whole == 0) {
        complain(Cli::tr("%1: %2 bits, fewer than one stream of %3")
                     .arg(path)
                     .arg(static_cast<qulonglong>(input->bitCount()))
                     .arg(static_cast<qulonglong>(streamLength)));
        return Failure;
    }
    // Asking for more streams than INPUT holds is refused rather than cut down: --streams 3 on
    // those 2500000 bits fails. It returns Failure, not a usage error, since it depends on the
    // input's size. An absent --streams is 0 here and passes.
    if (streamCount > whole) {
        complain(Cli::tr("%1: %2 bits hold %3 streams of %4, not %5")
                     .arg(path)
                     .arg(static_cast<qulonglong>(input->bitCount()))
                     .arg(static_cast<qulonglong>(whole))
                     .arg(static_cast<qulonglong>(streamLength))
                     .arg(static_cast<qulonglong>(streamCount)));
        return Failure;
    }
    options.streams = streamCount ? streamCount : whole;
    nist::BatteryResult result;
    std::string error;
    bool ran = false;
    {
        // Scoped like the data-set run, so the progress line is gone before the error or the
        // report appears.
        Progress progress;
        if (progress.shown())
            options.progress = [&progress](std::size_t done, std::size_t total) { progress.show("nist", done, total); };
        ran = nist::runBattery(options, input->provider(streamLength), result, error);
    }
    if (!ran) {
        complain(path + QStringLiteral(": ") + QString::fromStdString(error));
        return Failure;
    }
    // Both branches of the conditional need a common type, hence toUtf8 on the report. Failed
    // tests show in the output alone; the exit status stays Success.
    printOut(parser.isSet(jsonOption) ? nist::batteryJson(result) : nistReport(result, alphaValue).toUtf8());
    return Success;
}

} // namespace tireon::cli
