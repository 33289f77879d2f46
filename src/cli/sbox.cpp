// sbox: how strongly the segment substitutions of a key (or of one length) resist differential and linear
// cryptanalysis.
#include "cipher/substitutionmetrics.h"
#include "cli/cli.h"
#include "cli/commands.h"
#include "config/wholekey.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace tireon::cli {

namespace {

QJsonObject json(const sbox::LengthMetrics &m)
{
    return QJsonObject{{QStringLiteral("length"), m.length},
                       {QStringLiteral("computed"), m.computed},
                       {QStringLiteral("differential_uniformity"), m.uniformity},
                       {QStringLiteral("differential_probability"), m.differentialProbability()},
                       {QStringLiteral("linearity"), m.linearity},
                       {QStringLiteral("linearity_is_bound"), m.linearityIsBound},
                       {QStringLiteral("correlation"), m.correlation()},
                       {QStringLiteral("nonlinearity"), m.nonlinearity},
                       {QStringLiteral("degree"), m.degree},
                       {QStringLiteral("affine"), m.affine}};
}

QJsonObject json(const sbox::KeyReport &report)
{
    QJsonArray lengths, rounds;
    for (const sbox::LengthMetrics &m : report.lengths)
        lengths.append(json(m));
    for (std::size_t r = 0; r < report.rounds.size(); ++r) {
        const sbox::RoundSummary &s = report.rounds[r];
        rounds.append(QJsonObject{{QStringLiteral("round"), static_cast<int>(r) + 1},
                                  {QStringLiteral("segments"), s.segments},
                                  {QStringLiteral("affine_bits"), s.affineBits},
                                  {QStringLiteral("differential_probability"), s.differentialProbability},
                                  {QStringLiteral("differential_length"), s.differentialLength},
                                  {QStringLiteral("correlation"), s.correlation},
                                  {QStringLiteral("correlation_length"), s.correlationLength},
                                  {QStringLiteral("correlation_is_bound"), s.correlationIsBound}});
    }
    return QJsonObject{{QStringLiteral("exact_up_to"), sbox::kMaxExactLength},
                       {QStringLiteral("lengths"), lengths},
                       {QStringLiteral("rounds"), rounds},
                       {QStringLiteral("weakest_round"), report.weakestRound + 1}};
}

using sbox::countText;
using sbox::shareText;

QString lengthTable(const std::vector<sbox::LengthMetrics> &lengths)
{
    QString text;
    QTextStream out(&text);
    out << Cli::tr("Computed exactly up to %1 bits; above, the values proven for field inversion (<= and >= "
                   "mark bounds).")
               .arg(sbox::kMaxExactLength)
        << '\n';
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
               .arg(Cli::tr("length"), 6)
               .arg(Cli::tr("delta"), 6)
               .arg(Cli::tr("probability"), 11)
               .arg(Cli::tr("linearity"), 13)
               .arg(Cli::tr("correlation"), 14)
               .arg(Cli::tr("nonlinearity"), 15)
               .arg(Cli::tr("degree"), 7)
               .arg(Cli::tr("affine"));
    for (const sbox::LengthMetrics &m : lengths) {
        const QString upTo = m.linearityIsBound ? QStringLiteral("<= ") : QString();
        const QString atLeast = m.linearityIsBound ? QStringLiteral(">= ") : QString();
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
                   .arg(m.length, 6)
                   .arg(m.uniformity, 6)
                   .arg(shareText(m.differentialProbability()), 11)
                   .arg(upTo + countText(m.linearity), 13)
                   .arg(upTo + shareText(m.correlation()), 14)
                   .arg(atLeast + countText(m.nonlinearity), 15)
                   .arg(m.degree, 7)
                   .arg(m.affine ? Cli::tr("yes") : Cli::tr("no"));
    }
    out.flush();
    return text;
}

QString roundTable(const sbox::KeyReport &report)
{
    QString text;
    QTextStream out(&text);
    out << Cli::tr("Per round: the bits in affine segments, the largest single-segment differential probability "
                   "and correlation (at the segment length in brackets).")
        << '\n';
    out << QStringLiteral("%1 %2 %3 %4 %5\n")
               .arg(Cli::tr("round"), 5)
               .arg(Cli::tr("segments"), 9)
               .arg(Cli::tr("affine bits"), 11)
               .arg(Cli::tr("probability"), 18)
               .arg(Cli::tr("correlation"), 21);
    for (std::size_t r = 0; r < report.rounds.size(); ++r) {
        const sbox::RoundSummary &s = report.rounds[r];
        const QString bound = s.correlationIsBound ? QStringLiteral("<= ") : QString();
        out << QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg(r + 1, 5)
                   .arg(s.segments, 9)
                   .arg(s.affineBits, 11)
                   .arg(QStringLiteral("%1 (%2)").arg(shareText(s.differentialProbability)).arg(s.differentialLength),
                        18)
                   .arg(QStringLiteral("%1%2 (%3)").arg(bound, shareText(s.correlation)).arg(s.correlationLength), 21);
    }
    out << Cli::tr("Weakest round: %1").arg(report.weakestRound + 1) << '\n';
    out.flush();
    return text;
}

} // namespace

int substitutionFigures(const QStringList &arguments)
{
    Command command(QStringLiteral("sbox"),
                    Cli::tr("How the segment substitutions resist differential and linear cryptanalysis: per "
                            "segment length\nthe differential uniformity delta and its probability delta/2^L, the "
                            "linearity and its\ncorrelation Lambda/2^L, the nonlinearity, the algebraic degree and "
                            "whether the substitution\nis affine; per round of the key the affine bits and its "
                            "weakest segment."));
    QCommandLineParser &parser = command.parser();
    const QCommandLineOption length(QStringLiteral("length"),
                                    Cli::tr("The figures of segment length L (1 to 240) instead of a key's."),
                                    QStringLiteral("L"));
    const QCommandLineOption jsonOption(QStringLiteral("json"), Cli::tr("Print the figures as JSON."));
    parser.addOptions({keyOption(), length, jsonOption});
    if (const int status = command.parse(arguments); status >= 0)
        return status;
    if (!parser.positionalArguments().isEmpty())
        return command.usageError(Cli::tr("unexpected argument %1").arg(parser.positionalArguments().first()));
    if (parser.isSet(keyOption()) == parser.isSet(length))
        return command.usageError(Cli::tr("either a key file (-k KEYFILE) or --length L is needed"));
    const bool asJson = parser.isSet(jsonOption);

    sbox::Control control;
    const bool showProgress = stderrIsTerminal();
    if (showProgress)
        control.progress = [](int percent) { QTextStream(stderr) << '\r' << "sbox: " << percent << '%' << Qt::flush; };
    const auto clearProgress = [showProgress] {
        if (showProgress)
            QTextStream(stderr) << "\r\x1b[K" << Qt::flush;
    };

    if (parser.isSet(length)) {
        bool number = false;
        const int value = parser.value(length).toInt(&number);
        if (!number || value < 1 || value > sbox::kMaxLength)
            return command.usageError(Cli::tr("--length takes 1 to %1").arg(sbox::kMaxLength));
        const sbox::LengthMetrics metrics = sbox::lengthMetrics(value, control).metrics;
        clearProgress();
        printOut(asJson ? QJsonDocument(json(metrics)).toJson(QJsonDocument::Compact) + '\n'
                        : lengthTable({metrics}).toUtf8());
        return Success;
    }

    LoadedKey key;
    if (const int status = readKey(command, key); status >= 0)
        return status;
    const sbox::KeyReport report = sbox::analyseKey(config::snapshotOf(key.file), control).report;
    clearProgress();
    if (asJson)
        printOut(QJsonDocument(json(report)).toJson(QJsonDocument::Compact) + '\n');
    else
        printOut(lengthTable(report.lengths) + QLatin1Char('\n') + roundTable(report));
    return Success;
}

} // namespace tireon::cli
