// nist: the statistical battery on the bits of a file or standard input, or on the data sets a key's block
// transform makes.
#include "cipher/digitinput.h"
#include "cli/cli.h"
#include "cli/commands.h"
#include "config/wholekey.h"
#include "criteria/nist/battery.h"
#include "criteria/nist/datasets.h"
#include "files/standardinput.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace tireon::cli {

namespace {

constexpr std::size_t kDefaultLength = 1000000;
constexpr std::size_t kDefaultDataSetStreams = 100;
constexpr std::size_t kMaxLength = std::size_t{1} << 31; // a stream of 256 MiB
constexpr std::size_t kMaxStreams = 1000000;
constexpr std::size_t kReadChunk = 1 << 20;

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

// Bits of the input, as many whole streams as asked for.
class InputBits
{
public:
    virtual ~InputBits() = default;
    virtual std::size_t bitCount() const = 0;
    // Bits [first, first + n) into out (packed as StreamBits).
    virtual bool read(std::size_t first, std::size_t n, nist::StreamBits &out, std::string &error) = 0;
};

// Packs n bits that start `shift` bits into `bytes` (most significant first).
void packBits(const unsigned char *bytes, int shift, std::size_t n, nist::StreamBits &out)
{
    out.assign((n + 63) / 64, 0);
    const std::size_t byteCount = (n + 7) / 8;
    for (std::size_t j = 0; j < byteCount; ++j) {
        unsigned value = static_cast<unsigned>(bytes[j]) << shift;
        if (shift > 0 && (j * 8 + 8 - static_cast<std::size_t>(shift)) < n)
            value |= static_cast<unsigned>(bytes[j + 1]) >> (8 - shift);
        out[j / 8] |= static_cast<std::uint64_t>(value & 0xffu) << (56 - 8 * (j % 8));
    }
    if (n % 64 != 0)
        out.back() &= ~std::uint64_t{0} << (64 - n % 64);
}

// A provider's message; the command names the file in front of it.
std::string readError(const QFile &file)
{
    return file.error() == QFileDevice::NoError ? std::string("the file ended early")
                                                : file.errorString().toStdString();
}

// A binary file read stream by stream, so its size does not bound memory.
class FileBits : public InputBits
{
public:
    explicit FileBits(std::unique_ptr<QFile> file) : file_(std::move(file)) {}
    std::size_t bitCount() const override { return static_cast<std::size_t>(file_->size()) * 8; }
    bool read(std::size_t first, std::size_t n, nist::StreamBits &out, std::string &error) override
    {
        const std::size_t bytes = (first % 8 + n + 7) / 8;
        buffer_.resize(static_cast<int>(bytes));
        if (!file_->seek(static_cast<qint64>(first / 8)) ||
            file_->read(buffer_.data(), static_cast<qint64>(bytes)) != static_cast<qint64>(bytes)) {
            error = readError(*file_);
            return false;
        }
        packBits(reinterpret_cast<const unsigned char *>(buffer_.constData()), static_cast<int>(first % 8), n, out);
        return true;
    }

private:
    std::unique_ptr<QFile> file_;
    QByteArray buffer_;
};

// Digit text in a file: one pass notes where every stream's first digit lies, each stream is then read
// from there.
class DigitFileBits : public InputBits
{
public:
    explicit DigitFileBits(std::unique_ptr<QFile> file) : file_(std::move(file)) {}
    bool open(std::size_t length, QString &error)
    {
        length_ = length;
        qint64 offset = 0;
        while (true) {
            const QByteArray chunk = file_->read(kReadChunk);
            if (chunk.isEmpty())
                break;
            for (int i = 0; i < chunk.size(); ++i) {
                if (!isBitDigit(chunk[i]))
                    continue;
                if (bits_ % length_ == 0)
                    starts_.push_back(offset + i);
                ++bits_;
            }
            offset += chunk.size();
        }
        if (file_->error() != QFileDevice::NoError) {
            error = file_->errorString();
            return false;
        }
        return true;
    }
    std::size_t bitCount() const override { return bits_; }
    bool read(std::size_t first, std::size_t n, nist::StreamBits &out, std::string &error) override
    {
        out.assign((n + 63) / 64, 0);
        if (!file_->seek(starts_[first / length_])) {
            error = readError(*file_);
            return false;
        }
        std::size_t done = 0;
        while (done < n) {
            const QByteArray chunk = file_->read(kReadChunk);
            if (chunk.isEmpty()) {
                error = readError(*file_);
                return false;
            }
            for (int i = 0; i < chunk.size() && done < n; ++i) {
                if (!isBitDigit(chunk[i]))
                    continue;
                if (chunk[i] == '1')
                    out[done / 64] |= std::uint64_t{1} << (63 - done % 64);
                ++done;
            }
        }
        return true;
    }

private:
    std::unique_ptr<QFile> file_;
    std::size_t length_ = 1;
    std::size_t bits_ = 0;
    std::vector<qint64> starts_;
};

// INPUT open for reading and seeking. Standard input, a pipe or a device cannot seek: it is first copied
// into a private spool file (files/standardinput.h), so that memory stays bounded whatever its size.
std::unique_ptr<QFile> openInput(const QString &path)
{
    auto file = std::make_unique<QFile>(path);
    const bool standardInput = path == QLatin1String("-");
    if (standardInput ? !file->open(stdin, QIODevice::ReadOnly) : !file->open(QIODevice::ReadOnly)) {
        complain(path + QStringLiteral(": ") + (standardInput ? file->errorString() : openFailure(*file)));
        return nullptr;
    }
    if (!file->isSequential())
        return file;
    files::Spool spool = files::spoolInput(*file, files::spoolFolder(QStringLiteral("-")));
    if (spool.status != files::JobStatus::Done) {
        complain(spool.status == files::JobStatus::ReadError
                     ? Cli::tr("%1: read error").arg(path)
                     : Cli::tr("%1: cannot copy it into the temporary folder").arg(path));
        return nullptr;
    }
    return std::move(spool.file);
}

// A count option: a whole number from low to high.
bool sizeOption(Command &command, const QCommandLineOption &option, std::size_t low, std::size_t high,
                std::size_t &value)
{
    if (!command.parser().isSet(option))
        return true;
    bool number = false;
    const qulonglong given = command.parser().value(option).toULongLong(&number);
    if (!number || given < low || given > high)
        return false;
    value = static_cast<std::size_t>(given);
    return true;
}

QString number(double value)
{
    return QString::number(value, 'g', 17);
}

QString jsonValue(const std::optional<double> &value)
{
    // JSON has no NaN or infinity; a value the battery could not compute prints as not applicable.
    return value && std::isfinite(*value) ? number(*value) : QStringLiteral("null");
}

// The battery's result as JSON, the tests in their order (so written by hand: QJsonObject sorts keys).
QString jsonTests(const nist::BatteryResult &result)
{
    QString text = QStringLiteral("{");
    for (std::size_t t = 0; t < result.tests.size(); ++t) {
        const nist::TestResult &test = result.tests[t];
        text += (t ? QStringLiteral(", \"") : QStringLiteral("\"")) + QLatin1String(nist::testName(test.test)) +
                QStringLiteral("\": {\"p_values\": [");
        for (std::size_t s = 0; s < test.pValues.size(); ++s) {
            text += s ? QStringLiteral(", [") : QStringLiteral("[");
            for (std::size_t i = 0; i < test.pValues[s].size(); ++i)
                text += (i ? QStringLiteral(", ") : QString()) + jsonValue(test.pValues[s][i]);
            text += QLatin1Char(']');
        }
        text += QStringLiteral("], \"proportions\": [");
        for (std::size_t i = 0; i < test.proportions.size(); ++i)
            text += (i ? QStringLiteral(", ") : QString()) + jsonValue(test.proportions[i]);
        text += QStringLiteral("], \"uniformity\": [");
        for (std::size_t i = 0; i < test.uniformity.size(); ++i)
            text += (i ? QStringLiteral(", ") : QString()) + jsonValue(test.uniformity[i]);
        text += QStringLiteral("]}");
    }
    return text + QLatin1Char('}');
}

QString jsonHead(const nist::BatteryResult &result, double alpha)
{
    return QStringLiteral("{\"length\": %1, \"streams\": %2, \"alpha\": %3, ")
        .arg(static_cast<qulonglong>(result.length))
        .arg(static_cast<qulonglong>(result.streams))
        .arg(number(alpha));
}

// One line per test and sub-test: the P-values in ten bins, the uniformity P-value, passing/applicable
// streams, and * where the sub-test failed.
QString report(const nist::BatteryResult &result, double alpha)
{
    QString text;
    QTextStream out(&text);
    const auto range = nist::BatteryResult::proportionRange(alpha, result.streams);
    out << Cli::tr("Streams: %1 of %2 bits, alpha %3").arg(result.streams).arg(result.length).arg(alpha) << '\n'
        << Cli::tr("Proportion passing must lie in %1 .. %2 for %3 streams (fewer when a test does not apply to all)")
               .arg(QString::number(range.first, 'f', 4), QString::number(range.second, 'f', 4))
               .arg(result.streams)
        << "\n\n";
    out << Cli::tr(" C1  C2  C3  C4  C5  C6  C7  C8  C9 C10  P-VALUE   PROPORTION  TEST") << '\n';
    for (const nist::TestResult &test : result.tests) {
        for (std::size_t i = 0; i < test.subTestNames.size(); ++i) {
            int bins[10] = {};
            std::size_t passing = 0;
            for (const auto &stream : test.pValues) {
                if (i >= stream.size() || !stream[i])
                    continue;
                bins[std::min(9, static_cast<int>(*stream[i] * 10))]++;
                passing += *stream[i] >= alpha;
            }
            for (const int count : bins)
                out << qSetFieldWidth(3) << count << qSetFieldWidth(0) << ' ';
            const std::optional<double> uniformity = i < test.uniformity.size() ? test.uniformity[i] : std::nullopt;
            out << (uniformity ? QString::number(*uniformity, 'f', 6) : QStringLiteral("    ----"));
            const std::size_t applicable = i < test.applicableStreams.size() ? test.applicableStreams[i] : 0;
            const bool passed = i < test.passed.size() && test.passed[i];
            const QString proportion =
                applicable ? QStringLiteral("%1/%2").arg(passing).arg(applicable) : QStringLiteral("----");
            out << (passed || !applicable ? QStringLiteral("  ") : QStringLiteral(" *")) << qSetFieldWidth(11)
                << Qt::left << proportion << qSetFieldWidth(0) << Qt::right << "  " << nist::testName(test.test);
            if (test.subTestNames.size() > 1 || !test.subTestNames[i].empty())
                out << ' ' << QString::fromStdString(test.subTestNames[i]);
            out << '\n';
        }
    }
    // A test passes as in the data-set table; it applies when a sub-test applies to some stream.
    int passedTests = 0, applicableTests = 0;
    std::size_t passedSubTests = 0, applicableSubTests = 0;
    for (const nist::TestResult &test : result.tests) {
        const nist::DataSetCell cell = nist::dataSetCell(test);
        applicableTests += cell.proportion.has_value();
        passedTests += cell.proportion && !cell.failed;
        for (std::size_t i = 0; i < test.proportions.size(); ++i) {
            applicableSubTests += test.proportions[i].has_value();
            passedSubTests += test.proportions[i] && i < test.passed.size() && test.passed[i];
        }
    }
    out << '\n'
        << Cli::tr("Passed: %1 of %2 applicable tests (%3 of %4 sub-tests)")
               .arg(passedTests)
               .arg(applicableTests)
               .arg(passedSubTests)
               .arg(applicableSubTests)
        << '\n';
    out.flush();
    return text;
}

// The tests' short names in the data-set table, in the battery's order, and its widths: a data set's name
// (the longest has 22 letters), then per test a space and four places, so that a row takes 97 columns.
const char *const kTestAbbreviations[nist::kTestCount] = {"Freq", "BlkF", "CuSm", "Runs", "LRun", "Rank", "FFT", "NOTm",
                                                          "OTm",  "Univ", "ApEn", "RExc", "RExV", "Ser",  "LinC"};
constexpr int kDataSetWidth = 22;
constexpr int kCellWidth = 4;
constexpr int kTableWidth = 100;

// Per data set a row, per test the per cent of streams passing (averaged over its sub-tests) and * for a
// failed test, then the legend of the short names.
QString table(const std::vector<std::pair<nist::DataSet, nist::BatteryResult>> &results, double alpha)
{
    QString text;
    QTextStream out(&text);
    const nist::BatteryResult &first = results.front().second;
    const auto range = nist::BatteryResult::proportionRange(alpha, first.streams);
    out << Cli::tr("Streams: %1 of %2 bits per data set, alpha %3").arg(first.streams).arg(first.length).arg(alpha)
        << '\n'
        << Cli::tr("Per cent of streams passing; a sub-test fails outside %1 .. %2; * marks a failed test")
               .arg(QString::number(range.first, 'f', 4), QString::number(range.second, 'f', 4))
        << "\n\n";
    out << Cli::tr("DATA SET").leftJustified(kDataSetWidth);
    for (const char *abbreviation : kTestAbbreviations)
        out << ' ' << QString::fromLatin1(abbreviation).rightJustified(kCellWidth);
    out << '\n';
    for (const auto &[set, result] : results) {
        QString row = QString::fromLatin1(nist::dataSetName(set)).leftJustified(kDataSetWidth);
        for (int t = 0; t < nist::kTestCount; ++t) {
            const nist::DataSetCell cell = nist::dataSetCell(result.tests[static_cast<std::size_t>(t)]);
            const QString value =
                cell.proportion ? QString::number(std::lround(*cell.proportion * 100)) : QStringLiteral("--");
            row += QLatin1Char(' ') + value.rightJustified(kCellWidth - 1) +
                   (cell.failed ? QLatin1Char('*') : QLatin1Char(' '));
        }
        out << row.trimmed() << '\n';
    }
    // The legend of the names shortened: "Freq = Frequency", ... in lines of at most kTableWidth columns.
    QStringList entries;
    for (int t = 0; t < nist::kTestCount; ++t)
        if (const QLatin1String name(nist::testName(static_cast<nist::Test>(t)));
            name != QLatin1String(kTestAbbreviations[t]))
            entries << QStringLiteral("%1 = %2").arg(QLatin1String(kTestAbbreviations[t]), name);
    out << '\n';
    QString line = Cli::tr("Tests:");
    for (int i = 0; i < entries.size(); ++i) {
        const QString entry = entries[i] + (i + 1 < entries.size() ? QStringLiteral(",") : QString());
        if (line.size() + 1 + entry.size() > kTableWidth) {
            out << line << '\n';
            line = QStringLiteral("  ");
        } else {
            line += QLatin1Char(' ');
        }
        line += entry;
    }
    out << line << '\n';
    out.flush();
    return text;
}

// Progress of the battery on standard error when it is a terminal; the battery reports from any thread.
class Progress
{
public:
    explicit Progress(QString label) : label_(std::move(label)), shown_(stderrIsTerminal()) {}
    ~Progress()
    {
        if (shown_)
            std::fputs("\r\x1b[K", stderr);
    }
    std::function<void(std::size_t, std::size_t)> callback()
    {
        if (!shown_)
            return {};
        return [this](std::size_t done, std::size_t total) {
            const std::lock_guard<std::mutex> lock(mutex_);
            std::fprintf(stderr, "\r%s: %zu/%zu", label_.toLocal8Bit().constData(), done, total);
            std::fflush(stderr);
        };
    }

private:
    QString label_;
    bool shown_;
    std::mutex mutex_;
};

} // namespace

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
    std::size_t streamCount = 0;
    if (!sizeOption(command, streams, 1, kMaxStreams, streamCount))
        return command.usageError(Cli::tr("--streams takes 1 to %1").arg(static_cast<qulonglong>(kMaxStreams)));
    double alphaValue = 0.01;
    if (parser.isSet(alpha)) {
        bool ok = false;
        alphaValue = parser.value(alpha).toDouble(&ok);
        if (!ok || !(alphaValue > 0.0 && alphaValue < 1.0))
            return command.usageError(Cli::tr("--alpha takes a number above 0 and below 1"));
    }
    std::optional<std::uint64_t> seedValue;
    if (parser.isSet(seed)) {
        bool ok = false;
        seedValue = parser.value(seed).toULongLong(&ok);
        if (!ok)
            return command.usageError(Cli::tr("--seed takes a number from 0 to 18446744073709551615"));
    }
    std::vector<nist::DataSet> sets;
    if (dataSetMode) {
        const QString name = parser.value(dataset);
        if (name == QLatin1String("all")) {
            for (int i = 0; i < nist::kDataSetCount; ++i)
                sets.push_back(static_cast<nist::DataSet>(i));
        } else if (const auto set = nist::dataSetFromName(name.toStdString())) {
            sets.push_back(*set);
        } else {
            return command.usageError(Cli::tr("unknown data set %1").arg(name));
        }
    }

    nist::BatteryOptions options;
    options.length = streamLength;
    options.parameters.alpha = alphaValue;

    if (dataSetMode) {
        LoadedKey key;
        if (const int status = readKey(command, key); status >= 0)
            return status;
        const KeySnapshot snapshot = config::snapshotOf(key.file);
        options.streams = streamCount ? streamCount : kDefaultDataSetStreams;
        std::vector<std::pair<nist::DataSet, nist::BatteryResult>> results;
        for (const nist::DataSet set : sets) {
            std::string error;
            const auto made = nist::DataSetStreams::create(set, snapshot, streamLength, seedValue, error);
            if (!made) {
                complain(parser.value(keyOption()) + QStringLiteral(": ") + QString::fromStdString(error));
                return Failure;
            }
            Progress progress(QLatin1String(nist::dataSetName(set)));
            options.progress = progress.callback();
            nist::BatteryResult result;
            if (!nist::runBattery(options, made->provider(options.streams), result, error)) {
                complain(QLatin1String(nist::dataSetName(set)) + QStringLiteral(": ") + QString::fromStdString(error));
                return Failure;
            }
            results.emplace_back(set, std::move(result));
        }
        if (parser.isSet(jsonOption)) {
            if (results.size() == 1) {
                printOut(jsonHead(results.front().second, alphaValue) + QStringLiteral("\"dataset\": \"") +
                         nist::dataSetName(results.front().first) + QStringLiteral("\", \"tests\": ") +
                         jsonTests(results.front().second) + QStringLiteral("}\n"));
            } else {
                QString text = jsonHead(results.front().second, alphaValue) + QStringLiteral("\"datasets\": {");
                for (std::size_t i = 0; i < results.size(); ++i)
                    text += (i ? QStringLiteral(", \"") : QStringLiteral("\"")) +
                            QLatin1String(nist::dataSetName(results[i].first)) + QStringLiteral("\": {\"tests\": ") +
                            jsonTests(results[i].second) + QLatin1Char('}');
                printOut(text + QStringLiteral("}}\n"));
            }
        } else if (results.size() == 1) {
            printOut(Cli::tr("Data set: ") + nist::dataSetName(results.front().first) + QLatin1Char('\n') +
                     report(results.front().second, alphaValue));
        } else {
            printOut(table(results, alphaValue));
        }
        return Success;
    }

    const QString path = positional.first();
    std::unique_ptr<QFile> file = openInput(path);
    if (!file)
        return Failure;
    std::unique_ptr<InputBits> input;
    if (parser.isSet(bits)) {
        auto digits = std::make_unique<DigitFileBits>(std::move(file));
        QString error;
        if (!digits->open(streamLength, error)) {
            complain(path + QStringLiteral(": ") + error);
            return Failure;
        }
        input = std::move(digits);
    } else {
        input = std::make_unique<FileBits>(std::move(file));
    }
    const std::size_t whole = input->bitCount() / streamLength;
    if (whole == 0) {
        complain(Cli::tr("%1: %2 bits, fewer than one stream of %3")
                     .arg(path)
                     .arg(static_cast<qulonglong>(input->bitCount()))
                     .arg(static_cast<qulonglong>(streamLength)));
        return Failure;
    }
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
    Progress progress(QStringLiteral("nist"));
    options.progress = progress.callback();
    nist::BatteryResult result;
    std::string error;
    InputBits &source = *input;
    const nist::StreamProvider provider = [&source, streamLength](std::size_t index, nist::StreamBits &out,
                                                                  std::string &message) {
        return source.read(index * streamLength, streamLength, out, message);
    };
    if (!nist::runBattery(options, provider, result, error)) {
        complain(path + QStringLiteral(": ") + QString::fromStdString(error));
        return Failure;
    }
    if (parser.isSet(jsonOption))
        printOut(jsonHead(result, alphaValue) + QStringLiteral("\"tests\": ") + jsonTests(result) +
                 QStringLiteral("}\n"));
    else
        printOut(report(result, alphaValue));
    return Success;
}

} // namespace tireon::cli
