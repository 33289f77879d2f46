// tireon-cli: key generation, the file jobs, the text workbench, both criteria
// and the polynomial calculator from the command line. Exit status 0 on
// success, 1 when a job fails, 2 on bad usage; messages go to standard error.
#include "calculator/calculatorcore.h"
#include "cipher/bitconv.h"
#include "cipher/normalization.h"
#include "cipher/randomsource.h"
#include "cli/clikey.h"
#include "criteria/streamjudge.h"
#include "files/filejob.h"
#include "workbench/workbenchtexts.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTextStream>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

enum Exit
{
    Success = 0,
    Failure = 1,
    Usage = 2,
};

// The workbench's binary source is a whole number of 32-bit characters.
constexpr int kSymbolBits = 32;
constexpr int kChainBits = 240;

void complain(const QString &message)
{
    QTextStream err(stderr);
    err << "tireon-cli: " << message << '\n';
}

void writeOut(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

bool stderrIsTerminal()
{
    return isatty(STDERR_FILENO) == 1;
}

QByteArray readStdin()
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return {};
    return in.readAll();
}

// One parser per subcommand: its own --help, its own errors.
class Command
{
public:
    Command(const QString &name, const QString &description) : name_(name)
    {
        parser_.setApplicationDescription(description);
        parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    }
    QCommandLineParser &parser() { return parser_; }

    // Usage when the arguments do not parse; -1 to go on.
    int parse(const QStringList &arguments)
    {
        const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                      QStringLiteral("Show this help."));
        parser_.addOption(help);
        if (!parser_.parse(QStringList{QStringLiteral("tireon-cli ") + name_} + arguments)) {
            complain(name_ + QStringLiteral(": ") + parser_.errorText());
            return Usage;
        }
        if (parser_.isSet(help)) {
            // The parser names the program by the path it was started from.
            QString text = parser_.helpText();
            text.replace(QCoreApplication::arguments().value(0), QStringLiteral("tireon-cli ") + name_);
            QTextStream(stdout) << text;
            return Success;
        }
        return -1;
    }

    int usageError(const QString &message)
    {
        complain(name_ + QStringLiteral(": ") + message);
        return Usage;
    }

private:
    QString name_;
    QCommandLineParser parser_;
};

const QCommandLineOption keyOption({QStringLiteral("k"), QStringLiteral("key")}, QStringLiteral("The key file."),
                                   QStringLiteral("KEYFILE"));
const QCommandLineOption chainOption(QStringLiteral("chain"), QStringLiteral("Chaining on, whatever the key file says."));
const QCommandLineOption noChainOption(QStringLiteral("no-chain"),
                                       QStringLiteral("Chaining off, whatever the key file says."));

struct LoadedKey
{
    std::shared_ptr<const tireon::CompiledKey> compiled;
    bool chaining = false;
};

// Reads and compiles the key named by -k and settles chaining; returns an
// exit status when that fails, -1 otherwise.
int loadKey(Command &command, LoadedKey &loaded)
{
    QCommandLineParser &parser = command.parser();
    if (!parser.isSet(keyOption))
        return command.usageError(QStringLiteral("a key file is needed (-k KEYFILE)"));
    if (parser.isSet(chainOption) && parser.isSet(noChainOption))
        return command.usageError(QStringLiteral("--chain and --no-chain exclude each other"));
    const QString path = parser.value(keyOption);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        complain(path + QStringLiteral(": ") + file.errorString());
        return Failure;
    }
    const tireon::keyfile::Result key = tireon::keyfile::read(file);
    if (!key.ok()) {
        complain(path + QStringLiteral(": ") + key.error);
        return Failure;
    }
    const tireon::CompileResult compiled = tireon::CompiledKey::compile(tireon::cli::snapshotOf(key.key));
    if (!compiled.key) {
        complain(path + QStringLiteral(": ") + compiled.error);
        return Failure;
    }
    loaded.compiled = compiled.key;
    loaded.chaining = parser.isSet(chainOption) ? true : parser.isSet(noChainOption) ? false : key.key.chaining;
    return -1;
}

// ---- keygen ----------------------------------------------------------------

int keygen(const QStringList &arguments)
{
    Command command(QStringLiteral("keygen"),
                    QStringLiteral("Writes a whole new key (configuration key, temporary key, chaining on)."));
    QCommandLineParser &parser = command.parser();
    const QCommandLineOption rounds(QStringLiteral("rounds"), QStringLiteral("Rounds, 1 to 21 (default 1)."),
                                    QStringLiteral("R"), QStringLiteral("1"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The key file to write, - for standard output (default)."),
                                    QStringLiteral("FILE"), QStringLiteral("-"));
    parser.addOptions({rounds, output});
    if (const int status = command.parse(arguments); status >= 0)
        return status;
    if (!parser.positionalArguments().isEmpty())
        return command.usageError(QStringLiteral("unexpected argument ") + parser.positionalArguments().first());
    bool number = false;
    const int count = parser.value(rounds).toInt(&number);
    if (!number || count < 1 || count > tireon::keyfile::maxRounds)
        return command.usageError(QStringLiteral("--rounds takes 1 to 21"));

    // A segment whose search found no irreducible polynomial leaves a key
    // that cannot encrypt; a rare event, so the key is drawn again.
    tireon::keyfile::WriteResult written;
    QString refusal;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const tireon::keyfile::KeyFile key = tireon::cli::generateKey(count);
        const tireon::CompileResult compiled = tireon::CompiledKey::compile(tireon::cli::snapshotOf(key));
        if (!compiled.key) {
            refusal = compiled.error;
            continue;
        }
        written = tireon::keyfile::write(key);
        refusal = written.error;
        break;
    }
    if (!refusal.isEmpty()) {
        complain(QStringLiteral("keygen: ") + refusal);
        return Failure;
    }

    const QString path = parser.value(output);
    if (path == QLatin1String("-")) {
        writeOut(written.bytes);
        return Success;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(written.bytes) != written.bytes.size() || !file.commit()) {
        complain(path + QStringLiteral(": ") + file.errorString());
        return Failure;
    }
    return Success;
}

// ---- encrypt / decrypt -----------------------------------------------------

tireon::files::ByteBlock freshChainVector()
{
    tireon::files::ByteBlock vector{};
    tireon::RandomSource &random = tireon::systemRandom();
    for (auto &byte : vector)
        byte = static_cast<std::uint8_t>(random.draw());
    return vector;
}

// The job on one file into an explicit output (a file, or standard output
// for "-"): the output appears only when the job is done.
tireon::files::JobResult runToOutput(const QString &path, const QString &outputPath, tireon::files::Direction direction,
                                     const tireon::files::JobSettings &settings)
{
    using namespace tireon::files;
    JobResult failed;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        failed.status = JobStatus::ReadError;
        return failed;
    }
    std::unique_ptr<QFileDevice> out;
    if (outputPath == QLatin1String("-")) {
        auto standard = std::make_unique<QFile>();
        if (!standard->open(stdout, QIODevice::WriteOnly)) {
            failed.status = JobStatus::WriteError;
            return failed;
        }
        out = std::move(standard);
    } else {
        out = std::make_unique<QSaveFile>(outputPath);
    }
    auto openOut = [&out]() -> QIODevice * {
        if (!out->isOpen() && !out->open(QIODevice::WriteOnly))
            return nullptr;
        return out.get();
    };

    JobResult result;
    if (direction == Direction::Encrypt) {
        QIODevice *device = openOut();
        if (!device) {
            failed.status = JobStatus::WriteError;
            return failed;
        }
        result = encryptStream(in, in.size(), fileExtension(path), *device, settings);
    } else {
        result = decryptStream(in, in.size(), [&openOut](const QString &) { return openOut(); }, settings);
    }
    if (auto *save = dynamic_cast<QSaveFile *>(out.get()))
        result.status = settleOutput(*save, result.status);
    else if (out)
        out->flush();
    return result;
}

int fileJob(const QStringList &arguments, tireon::files::Direction direction)
{
    using namespace tireon::files;
    const bool encrypt = direction == Direction::Encrypt;
    Command command(encrypt ? QStringLiteral("encrypt") : QStringLiteral("decrypt"),
                    encrypt ? QStringLiteral("Encrypts each FILE into FILE without its extension + \".kerun\".")
                            : QStringLiteral("Decrypts each \"kerun\" FILE under its stored extension."));
    QCommandLineParser &parser = command.parser();
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("Output of a single FILE, - for standard output."),
                                    QStringLiteral("OUT"));
    parser.addOptions({keyOption, chainOption, noChainOption, output});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Files to work on."),
                                 QStringLiteral("FILE..."));
    if (const int status = command.parse(arguments); status >= 0)
        return status;
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        return command.usageError(QStringLiteral("no FILE given"));
    if (parser.isSet(output) && files.size() != 1)
        return command.usageError(QStringLiteral("-o takes a single FILE"));
    LoadedKey key;
    if (const int status = loadKey(command, key); status >= 0)
        return status;

    const bool progress = stderrIsTerminal();
    int exitStatus = Success;
    for (const QString &path : files) {
        JobSettings settings;
        settings.codec = codecFor(key.compiled);
        settings.chaining = key.chaining;
        if (encrypt && key.chaining)
            settings.chainVector = freshChainVector();
        const QString stepText = progressText(direction);
        if (progress)
            settings.progress = [&path, &stepText](int percent) {
                QTextStream(stderr) << '\r' << path << ": " << stepText << ' ' << percent << '%' << Qt::flush;
            };
        const JobResult result = parser.isSet(output) ? runToOutput(path, parser.value(output), direction, settings)
                                 : encrypt            ? encryptFile(path, settings)
                                                      : decryptFile(path, settings);
        if (progress)
            QTextStream(stderr) << "\r\x1b[K";
        complain(path + QStringLiteral(": ") + jobMessage(result.status, direction));
        if (result.status != JobStatus::Done)
            exitStatus = Failure;
    }
    return exitStatus;
}

// ---- text-encrypt / text-decrypt -------------------------------------------

// The one positional argument, or standard input for "-" or none.
int textInput(Command &command, QString &text)
{
    const QStringList positional = command.parser().positionalArguments();
    if (positional.size() > 1)
        return command.usageError(QStringLiteral("one input at most"));
    if (positional.isEmpty() || positional.first() == QLatin1String("-"))
        text = QString::fromUtf8(readStdin());
    else
        text = positional.first();
    return -1;
}

// Digit text without the line breaks and spaces a shell or a file adds.
QString digitsOnly(const QString &text)
{
    QString digits;
    digits.reserve(text.size());
    for (QChar c : text)
        if (!c.isSpace())
            digits += c;
    return digits;
}

int textJob(const QStringList &arguments, bool encrypt)
{
    namespace texts = tireon::workbench::texts;
    Command command(encrypt ? QStringLiteral("text-encrypt") : QStringLiteral("text-decrypt"),
                    encrypt ? QStringLiteral("Prints the ciphertext digits of TEXT (chaining vector first when "
                                             "chaining is on).")
                            : QStringLiteral("Prints the text of ciphertext DIGITS."));
    QCommandLineParser &parser = command.parser();
    const QCommandLineOption binary(QStringLiteral("binary"),
                                    encrypt ? QStringLiteral("TEXT is digit text, 32 digits per character.")
                                            : QStringLiteral("Print the plaintext as digits."));
    parser.addOptions({keyOption, chainOption, noChainOption, binary});
    parser.addPositionalArgument(encrypt ? QStringLiteral("TEXT") : QStringLiteral("DIGITS"),
                                 QStringLiteral("The input, - or nothing for standard input."));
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
        if (digits)
            input = digitsOnly(input);
        if (input.isEmpty()) {
            writeOut("\n");
            return Success;
        }
        std::vector<char> payload; // bool storage without std::vector<bool>'s packing
        int n = 0;
        if (digits) {
            if (input.size() % kSymbolBits != 0) {
                complain(texts::lengthNotMultiple(kSymbolBits));
                return Failure;
            }
            n = input.size();
            payload.resize(static_cast<std::size_t>(n));
            tireon::digitsToBits(input, reinterpret_cast<bool *>(payload.data()));
        } else {
            const QVector<uint> codePoints = input.toUcs4();
            n = codePoints.size() * 32;
            payload.resize(static_cast<std::size_t>(n));
            tireon::ToBit(codePoints.constData(), codePoints.size(), reinterpret_cast<bool *>(payload.data()));
        }
        const int length = tireon::normalizedLength(n);
        std::unique_ptr<bool[]> message = std::make_unique<bool[]>(static_cast<std::size_t>(length));
        tireon::SetNormirMas(message.get(), length, reinterpret_cast<const bool *>(payload.data()),
                             static_cast<unsigned char>(tireon::normalizationFiller(n)));
        tireon::BlockBits chain{};
        QString ciphertext;
        if (key.chaining) {
            const tireon::files::ByteBlock vector = freshChainVector();
            for (int i = 0; i < kChainBits; ++i)
                chain[static_cast<std::size_t>(i)] = (vector[static_cast<std::size_t>(i / 8)] >> (7 - i % 8)) & 1u;
            ciphertext += tireon::bitsToDigits(chain.data(), kChainBits);
        }
        key.compiled->encryptBits(message.get(), length, key.chaining ? &chain : nullptr);
        ciphertext += tireon::bitsToDigits(message.get(), length);
        writeOut(ciphertext.toUtf8() + '\n');
        return Success;
    }

    QString cipher = digitsOnly(input);
    if (cipher.size() % kChainBits != 0) {
        complain(texts::ciphertextNotMultiple());
        return Failure;
    }
    tireon::BlockBits chain{};
    QStringView message(cipher);
    if (key.chaining && !message.isEmpty()) {
        tireon::digitsToBits(message.left(kChainBits), chain.data());
        message = message.mid(kChainBits);
    }
    QByteArray output;
    if (!message.isEmpty()) {
        const int m = message.size();
        std::unique_ptr<bool[]> bits = std::make_unique<bool[]>(static_cast<std::size_t>(m));
        tireon::digitsToBits(message, bits.get());
        key.compiled->decryptBits(bits.get(), m, key.chaining ? &chain : nullptr);
        const int start = tireon::payloadOffset(bits.get());
        if (digits) {
            output = tireon::bitsToDigits(bits.get() + start, m - start).toUtf8() + '\n';
        } else {
            std::vector<char32_t> codePoints(static_cast<std::size_t>((m - start) / 32));
            const int count = tireon::FromBit(bits.get() + start, m - start, codePoints.data());
            output = QString::fromUcs4(codePoints.data(), count).toUtf8();
        }
    } else if (digits) {
        output = "\n";
    }
    writeOut(output);
    return Success;
}

// ---- criteria --------------------------------------------------------------

bool writePicture(const tireon::criteria::ScatterPicture &picture, const QString &path)
{
    if (picture.isEmpty())
        return false;
    QImage image(picture.side(), picture.side(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return false;
    picture.writeArgb32(image.bits(), image.bytesPerLine());
    return image.save(path, "PNG");
}

// The picture a PNG gets: a 2^15 square would take 4 GiB as an image.
constexpr int kMaxPngSide = 4096;

int criteria(const QStringList &arguments)
{
    using namespace tireon::criteria;
    Command command(QStringLiteral("criteria"),
                    QStringLiteral("Judges the bits of INPUT with both criteria (balance and scatter)."));
    QCommandLineParser &parser = command.parser();
    const QCommandLineOption bits(QStringLiteral("bits"), QStringLiteral("INPUT is digit text, one bit per digit."));
    const QCommandLineOption png(QStringLiteral("png"), QStringLiteral("Write the scatter picture to FILE."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print the figures as JSON."));
    parser.addOptions({bits, png, json});
    parser.addPositionalArgument(QStringLiteral("INPUT"), QStringLiteral("The file, - for standard input."));
    if (const int status = command.parse(arguments); status >= 0)
        return status;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return command.usageError(QStringLiteral("one INPUT is needed"));
    const QString path = positional.first();

    StreamVerdict verdict;
    if (parser.isSet(bits)) {
        QByteArray bytes;
        if (path == QLatin1String("-")) {
            bytes = readStdin();
        } else {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                complain(path + QStringLiteral(": ") + file.errorString());
                return Failure;
            }
            bytes = file.readAll();
        }
        const QString text = digitsOnly(QString::fromUtf8(bytes));
        verdict.balance = judgeBalance(text);
        verdict.scatter = judgeScatter(text);
        if (verdict.scatter.done)
            verdict.scatter.picture = verdict.scatter.picture.downscaled(kMaxPngSide);
    } else {
        StreamOptions options;
        options.maxPictureSide = kMaxPngSide;
        if (stderrIsTerminal())
            options.percentChanged = [](int percent) {
                QTextStream(stderr) << '\r' << QStringLiteral("Сбор данных... ") << percent << '%' << Qt::flush;
            };
        if (path == QLatin1String("-")) {
            QBuffer buffer;
            buffer.setData(readStdin());
            buffer.open(QIODevice::ReadOnly);
            verdict = judgeDevice(buffer, options);
        } else {
            verdict = judgeFile(path, options);
        }
        if (options.percentChanged)
            QTextStream(stderr) << "\r\x1b[K";
        if (verdict.status != StreamStatus::Completed) {
            complain(path + QStringLiteral(": ") + streamStatusText(verdict.status));
            return Failure;
        }
    }

    const BalanceResult &balance = verdict.balance;
    const ScatterResult &scatter = verdict.scatter;
    QTextStream out(stdout);
    if (parser.isSet(json)) {
        QJsonObject first{{QStringLiteral("n"), static_cast<double>(balance.n)},
                          {QStringLiteral("zeros"), static_cast<double>(balance.zeros)},
                          {QStringLiteral("ones"), static_cast<double>(balance.ones)},
                          {QStringLiteral("lower"), balance.lower},
                          {QStringLiteral("upper"), balance.upper},
                          {QStringLiteral("holds"), balance.holds}};
        QJsonObject second{{QStringLiteral("done"), scatter.done}};
        if (scatter.done) {
            second.insert(QStringLiteral("k"), scatter.geometry.k);
            second.insert(QStringLiteral("surplus"), static_cast<double>(scatter.geometry.surplus));
            second.insert(QStringLiteral("white"), static_cast<double>(scatter.white));
            second.insert(QStringLiteral("black"), static_cast<double>(scatter.black));
            second.insert(QStringLiteral("measure"), scatter.measure);
        }
        out << QJsonDocument(QJsonObject{{QStringLiteral("balance"), first}, {QStringLiteral("scatter"), second}})
                   .toJson(QJsonDocument::Indented);
    } else {
        out << QStringLiteral("Критерий 1: ") << (balance.holds ? '+' : '-') << '\n'
            << QStringLiteral("  n: ") << balance.n << '\n'
            << "  " << balance.zerosItem() << '\n'
            << "  " << balance.onesItem() << '\n';
        if (scatter.done)
            out << QStringLiteral("Критерий 2: ") << QString::number(scatter.measure, 'f', 2) << "%\n"
                << "  " << scatter.widthItem() << '\n'
                << "  " << scatter.surplusItem() << '\n'
                << QStringLiteral("  white: ") << scatter.white << '\n'
                << QStringLiteral("  black: ") << scatter.black << '\n';
        else
            out << QStringLiteral("Критерий 2: -\n");
    }
    out.flush();

    if (parser.isSet(png) && !writePicture(scatter.picture, parser.value(png))) {
        complain(parser.value(png) + QStringLiteral(": no picture written"));
        return Failure;
    }
    return Success;
}

// ---- poly ------------------------------------------------------------------

bool readCount(const QString &text, unsigned minimum, unsigned &value)
{
    bool number = false;
    value = text.toUInt(&number);
    return number && value >= minimum;
}

int poly(const QStringList &arguments)
{
    namespace calc = tireon::calculator;
    Command command(QStringLiteral("poly"),
                    QStringLiteral("The polynomial calculator:\n"
                                   "  inverse MODULUS SOURCE         inverse of SOURCE modulo MODULUS\n"
                                   "  test POLY                      irreducibility test with its matrix\n"
                                   "  search DEGREE [ATTEMPTS] [COUNT]  irreducible polynomials as the calculator's\n"
                                   "                                 \"Степень\" box makes them: DEGREE digits\n"
                                   "Polynomials are digit text, highest power first."));
    command.parser().addPositionalArgument(QStringLiteral("OPERATION"), QStringLiteral("inverse, test or search."));
    if (const int status = command.parse(arguments); status >= 0)
        return status;
    const QStringList args = command.parser().positionalArguments();
    const QString operation = args.value(0);
    QTextStream out(stdout);
    if (operation == QLatin1String("inverse")) {
        if (args.size() != 3)
            return command.usageError(QStringLiteral("inverse takes MODULUS SOURCE"));
        const calc::Inverse inverse = calc::inverse(args[1], args[2]);
        if (!inverse.exists) {
            complain(inverse.text);
            return Failure;
        }
        out << inverse.text << '\n';
        return Success;
    }
    if (operation == QLatin1String("test")) {
        if (args.size() != 2)
            return command.usageError(QStringLiteral("test takes POLY"));
        const calc::Verdict verdict = calc::testText(args[1]);
        out << calc::verdictText(verdict.reducible) << '\n' << verdict.matrixText;
        return Success;
    }
    if (operation == QLatin1String("search")) {
        if (args.size() < 2 || args.size() > 4)
            return command.usageError(QStringLiteral("search takes DEGREE [ATTEMPTS] [COUNT]"));
        unsigned degree = 0;
        unsigned attempts = tireon::cli::kPolynomialAttempts;
        unsigned count = 1;
        if (!readCount(args[1], 3, degree) || (args.size() > 2 && !readCount(args[2], 1, attempts)) ||
            (args.size() > 3 && !readCount(args[3], 1, count)))
            return command.usageError(QStringLiteral("DEGREE from 3, ATTEMPTS and COUNT from 1"));
        // The calculator passes its "Степень" value on as the number of
        // coefficients; the same number here gives the same polynomials.
        const calc::SearchResult result = calc::search(degree, attempts, count);
        out << result.polynomials << '\n' << calc::verdictText(result.reducible) << '\n' << result.matrixText;
        return Success;
    }
    return command.usageError(operation.isEmpty() ? QStringLiteral("no operation given")
                                                   : QStringLiteral("unknown operation ") + operation);
}

QString overview()
{
    return QStringLiteral("Usage: tireon-cli COMMAND [OPTIONS] ...\n\n"
                          "Commands:\n"
                          "  keygen [--rounds R] [-o FILE]\n"
                          "  encrypt -k KEY [--chain | --no-chain] [-o OUT] FILE...\n"
                          "  decrypt -k KEY [--chain | --no-chain] [-o OUT] FILE...\n"
                          "  text-encrypt -k KEY [--binary] [TEXT | -]\n"
                          "  text-decrypt -k KEY [--binary] [DIGITS | -]\n"
                          "  criteria [--bits] [--png FILE] [--json] INPUT\n"
                          "  poly inverse MODULUS SOURCE | test POLY | search DEGREE [ATTEMPTS] [COUNT]\n\n"
                          "tireon-cli COMMAND --help describes each command.\n");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString name = arguments.value(1);
    const QStringList rest = arguments.mid(2);
    if (name == QLatin1String("-h") || name == QLatin1String("--help") || name == QLatin1String("help")) {
        QTextStream(stdout) << overview();
        return Success;
    }
    if (name == QLatin1String("keygen"))
        return keygen(rest);
    if (name == QLatin1String("encrypt"))
        return fileJob(rest, tireon::files::Direction::Encrypt);
    if (name == QLatin1String("decrypt"))
        return fileJob(rest, tireon::files::Direction::Decrypt);
    if (name == QLatin1String("text-encrypt"))
        return textJob(rest, true);
    if (name == QLatin1String("text-decrypt"))
        return textJob(rest, false);
    if (name == QLatin1String("criteria"))
        return criteria(rest);
    if (name == QLatin1String("poly"))
        return poly(rest);
    complain(name.isEmpty() ? QStringLiteral("no command given") : QStringLiteral("unknown command ") + name);
    QTextStream(stderr) << overview();
    return Usage;
}
