// trace: one block's way through the rounds of a key, and beside it the way of the block with some bits
// flipped.
#include "cipher/blocktrace.h"
#include "cli/cli.h"
#include "cli/commands.h"
#include "config/wholekey.h"
#include "poly/randomsource.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace tireon::cli {

namespace {

using blocktrace::toHex;

QJsonArray integers(const std::vector<int> &values)
{
    QJsonArray array;
    for (const int value : values)
        array.append(value);
    return array;
}

QJsonObject json(const blocktrace::Trace &trace, bool withKeys)
{
    QJsonArray rounds;
    for (std::size_t r = 0; r < trace.rounds.size(); ++r) {
        const blocktrace::RoundStep &step = trace.rounds[r];
        QJsonObject round{{QStringLiteral("round"), static_cast<int>(r) + 1},
                          {QStringLiteral("in"), toHex(step.input)},
                          {QStringLiteral("substituted"), toHex(step.substituted)},
                          {QStringLiteral("out"), toHex(step.output)}};
        if (withKeys) {
            round.insert(QStringLiteral("segment_starts"), integers(step.segmentStarts));
            round.insert(QStringLiteral("segment_lengths"), integers(step.segmentLengths));
            round.insert(QStringLiteral("key"), toHex(step.key));
        }
        rounds.append(round);
    }
    return QJsonObject{{QStringLiteral("plaintext"), toHex(trace.plaintext)},
                       {QStringLiteral("start"), toHex(trace.start)},
                       {QStringLiteral("rounds"), rounds},
                       {QStringLiteral("ciphertext"), toHex(trace.ciphertext())}};
}

// Under every hex digit: "|" when a segment begins at the digit's first bit, "+" when one begins at one
// of its other bits, a space otherwise.
QString segmentMarks(const std::vector<int> &starts)
{
    QString marks(kBlockBits / 4, QLatin1Char(' '));
    for (const int start : starts) {
        const bool free = marks.at(start / 4) == QLatin1Char(' ');
        marks[start / 4] = start % 4 == 0 && free ? QLatin1Char('|') : QLatin1Char('+');
    }
    return marks;
}

QString table(const blocktrace::Trace &trace, const blocktrace::Trace *flipped)
{
    QString text;
    QTextStream out(&text);
    const QString gap = QStringLiteral("  ");
    const auto line = [&](const QString &label, const Block &a, const Block *b) {
        out << label.leftJustified(12) << toHex(a);
        if (b)
            out << gap << toHex(*b) << gap << blocktrace::differingBits(a, *b);
        out << '\n';
    };
    out << Cli::tr("Rounds: %1").arg(trace.rounds.size()) << '\n';
    if (trace.chained)
        out << Cli::tr("Chaining vector: %1").arg(toHex(trace.chain)) << '\n';
    else
        out << Cli::tr("Chaining: off") << '\n';
    if (flipped)
        out << QString(12, QLatin1Char(' ')) << Cli::tr("block").leftJustified(60) << gap
            << Cli::tr("flipped block").leftJustified(60) << gap << Cli::tr("differing bits") << '\n';
    line(Cli::tr("plaintext"), trace.plaintext, flipped ? &flipped->plaintext : nullptr);
    if (trace.chained)
        line(Cli::tr("+ vector"), trace.start, flipped ? &flipped->start : nullptr);
    for (std::size_t r = 0; r < trace.rounds.size(); ++r) {
        const blocktrace::RoundStep &step = trace.rounds[r];
        const blocktrace::RoundStep *other = flipped ? &flipped->rounds[r] : nullptr;
        out << Cli::tr("Round %1, segments: %2").arg(r + 1).arg(step.segmentLengths.size()) << '\n';
        out << QString(12, QLatin1Char(' ')) << segmentMarks(step.segmentStarts) << '\n';
        line(Cli::tr("in"), step.input, other ? &other->input : nullptr);
        line(Cli::tr("substituted"), step.substituted, other ? &other->substituted : nullptr);
        out << Cli::tr("key").leftJustified(12) << toHex(step.key) << '\n';
        line(Cli::tr("out"), step.output, other ? &other->output : nullptr);
    }
    line(Cli::tr("ciphertext"), trace.ciphertext(), flipped ? &flipped->ciphertext() : nullptr);
    out << Cli::tr("Under the rounds' in: \"|\" a segment begins at the digit's first bit, \"+\" at one of its "
                   "other bits.")
        << '\n';
    out.flush();
    return text;
}

// "I,J,...": block bits 0 to 239.
bool flipList(const QString &text, std::vector<int> &bits)
{
    for (const QString &item : text.split(QLatin1Char(','))) {
        bool number = false;
        const int bit = item.trimmed().toInt(&number);
        if (!number || bit < 0 || bit >= kBlockBits)
            return false;
        bits.push_back(bit);
    }
    return true;
}

Block freshVector()
{
    const RandomSource &random = systemRandom();
    Block vector;
    for (std::uint64_t &word : vector.w)
        word = random();
    vector.w[3] &= kTopWordMask;
    return vector;
}

} // namespace

int traceBlock(const QStringList &arguments)
{
    Command command(QStringLiteral("trace"),
                    Cli::tr("One block's way through the rounds of the key: per round the block entering it, "
                            "its segments,\nthe block after the substitution, the round key and the block "
                            "after it, as 60 hexadecimal\ndigits (240 bits, block bit 0 first). The block is "
                            "zero unless given."));
    QCommandLineParser &parser = command.parser();
    const QCommandLineOption bits(QStringLiteral("bits"), Cli::tr("The block as 240 digits 0 or 1."),
                                  Cli::tr("DIGITS"));
    const QCommandLineOption hex(QStringLiteral("hex"), Cli::tr("The block as 60 hexadecimal digits."), Cli::tr("HEX"));
    const QCommandLineOption text(QStringLiteral("text"),
                                  Cli::tr("The block from up to 7 characters, 32 bits each, the rest zero."),
                                  Cli::tr("TEXT"));
    const QCommandLineOption flip(QStringLiteral("flip"),
                                  Cli::tr("Trace beside it the block with the bits I,J,... (0 to 239) flipped and "
                                          "count the differing bits."),
                                  Cli::tr("BITS"));
    const QCommandLineOption vector(QStringLiteral("vector"),
                                    Cli::tr("The chaining vector as 60 hexadecimal digits (by default a fresh one "
                                            "when chaining is on)."),
                                    Cli::tr("HEX"));
    const QCommandLineOption jsonOption(QStringLiteral("json"), Cli::tr("Print the trace as JSON."));
    parser.addOptions({keyOption(), chainOption(), noChainOption(), bits, hex, text, flip, vector, jsonOption});
    if (const int status = command.parse(arguments); status >= 0)
        return status;
    if (!parser.positionalArguments().isEmpty())
        return command.usageError(Cli::tr("unexpected argument %1").arg(parser.positionalArguments().first()));
    if (parser.isSet(bits) + parser.isSet(hex) + parser.isSet(text) > 1)
        return command.usageError(Cli::tr("--bits, --hex and --text exclude each other"));
    Block plaintext;
    if (parser.isSet(bits) && !blocktrace::fromDigits(parser.value(bits), plaintext))
        return command.usageError(Cli::tr("--bits takes 240 digits 0 or 1"));
    if (parser.isSet(hex) && !blocktrace::fromHex(parser.value(hex), plaintext))
        return command.usageError(Cli::tr("--hex takes 60 hexadecimal digits"));
    if (parser.isSet(text) && !blocktrace::fromText(parser.value(text), plaintext))
        return command.usageError(Cli::tr("--text takes up to %1 characters").arg(blocktrace::kTextCharacters));
    std::vector<int> flipped;
    if (parser.isSet(flip) && !flipList(parser.value(flip), flipped))
        return command.usageError(Cli::tr("--flip takes bit numbers from 0 to 239, separated by commas"));
    Block chain;
    if (parser.isSet(vector) && !blocktrace::fromHex(parser.value(vector), chain))
        return command.usageError(Cli::tr("--vector takes 60 hexadecimal digits"));

    LoadedKey key;
    if (const int status = loadKey(command, key); status >= 0)
        return status;
    if (parser.isSet(vector) && !key.chaining)
        return command.usageError(Cli::tr("--vector needs chaining (the key file's switch or --chain)"));
    if (key.chaining && !parser.isSet(vector))
        chain = freshVector();
    const auto tracer = blocktrace::Tracer::over(key.compiled, config::snapshotOf(key.file));
    const Block *register_ = key.chaining ? &chain : nullptr;
    const blocktrace::Trace trace = tracer->trace(plaintext, register_);
    blocktrace::Trace other;
    if (parser.isSet(flip))
        other = tracer->trace(blocktrace::withFlippedBits(plaintext, flipped), register_);

    if (!parser.isSet(jsonOption)) {
        printOut(table(trace, parser.isSet(flip) ? &other : nullptr));
        return Success;
    }
    QJsonObject document = json(trace, true);
    document.insert(QStringLiteral("chaining"), trace.chained);
    if (trace.chained)
        document.insert(QStringLiteral("vector"), toHex(trace.chain));
    if (parser.isSet(flip)) {
        const blocktrace::Difference difference = blocktrace::compare(trace, other);
        document.insert(QStringLiteral("flip"), integers(flipped));
        document.insert(QStringLiteral("flipped"), json(other, false));
        document.insert(QStringLiteral("differing"),
                        QJsonObject{{QStringLiteral("start"), difference.start},
                                    {QStringLiteral("substituted"), integers(difference.substituted)},
                                    {QStringLiteral("out"), integers(difference.output)}});
    }
    printOut(QJsonDocument(document).toJson(QJsonDocument::Compact) + '\n');
    return Success;
}

} // namespace tireon::cli
