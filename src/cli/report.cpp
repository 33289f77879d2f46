// report: one HTML page about a key, its substitutions, its avalanche figures, a block's trace and, when
// asked for, the data sets' battery table, written to one file.
#include "cli/cli.h"
#include "cli/commands.h"
#include "criteria/keyreport.h"
#include "poly/randomsource.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace tireon::cli {

namespace {

// An argument as a shell reads it back: plain when it holds only safe characters, else in single quotes.
QString quoted(const QString &argument)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./=:,+-]+$"));
    if (plain.match(argument).hasMatch())
        return argument;
    QString text = argument;
    text.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

} // namespace

int keyReport(const QStringList &arguments)
{
    Command command(QStringLiteral("report"),
                    Cli::tr("Writes one HTML page about the key: its rounds, segments and polynomials with a picture, "
                            "the substitution figures (as sbox), the avalanche figures and pictures (as avalanche "
                            "with the same seed), the trace of one block beside a twin with bit 0 flipped and, with "
                            "--streams K, the nine data sets' table (as nist --dataset all with the same seed). The "
                            "page needs nothing else to be read or printed. Without --seed a seed is drawn and "
                            "written into the page, so that the report can be made again."));
    QCommandLineParser &parser = command.parser();
    const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                    Cli::tr("The report's file (- for standard output)."), Cli::tr("FILE"));
    const QCommandLineOption samples(QStringLiteral("samples"),
                                     Cli::tr("Random sample blocks for the avalanche figures, 1 to 100000 "
                                             "(default 1000)."),
                                     QStringLiteral("N"));
    const QCommandLineOption streams(QStringLiteral("streams"),
                                     Cli::tr("Streams of 1000000 bits per data set for the battery table, 0 to "
                                             "1000 (default 0: no table)."),
                                     QStringLiteral("K"));
    const QCommandLineOption seed(QStringLiteral("seed"), Cli::tr("Draw every sample and stream from seed S."),
                                  QStringLiteral("S"));
    parser.addOptions({keyOption(), output, samples, streams, seed, forceOption()});
    if (const int status = command.parse(arguments); status >= 0)
        return status;
    if (!parser.positionalArguments().isEmpty())
        return command.usageError(Cli::tr("unexpected argument %1").arg(parser.positionalArguments().first()));
    if (!parser.isSet(output))
        return command.usageError(Cli::tr("the report needs a file (-o FILE)"));
    keyreport::Options options;
    if (!countOption(command, samples, 1, keyreport::kMaxSamples, options.samples))
        return command.usageError(Cli::tr("--samples takes 1 to %1").arg(keyreport::kMaxSamples));
    if (!countOption(command, streams, 0, keyreport::kMaxStreams, options.streams))
        return command.usageError(Cli::tr("--streams takes 0 to %1").arg(keyreport::kMaxStreams));
    if (parser.isSet(seed)) {
        bool number = false;
        options.seed = parser.value(seed).toULongLong(&number);
        if (!number)
            return command.usageError(Cli::tr("--seed takes a number from 0 to 18446744073709551615"));
    } else {
        options.seed = systemRandom()();
    }

    LoadedKey key;
    if (const int status = readKey(command, key); status >= 0)
        return status;
    const QString path = parser.value(output);
    const files::ExistingOutput existing = existingOutput(command);
    if (!outputsAllowed({path}, existing, files::OutputContent::Text))
        return Failure;

    // The whole command line, with a --lang choice before the command.
    QStringList line{QStringLiteral("tireon-cli")};
    for (const QString &argument : QCoreApplication::arguments().mid(1))
        line << quoted(argument);
    if (!parser.isSet(seed))
        line << QStringLiteral("--seed") << QString::number(options.seed);
    options.madeBy = line.join(QLatin1Char(' '));
    options.key = key.file;
    options.keyName = QFileInfo(parser.value(keyOption())).fileName();
    options.version = QStringLiteral(TIREON_VERSION);
    const bool showProgress = stderrIsTerminal();
    if (showProgress)
        options.progress = [](int percent) {
            QTextStream(stderr) << '\r' << "report: " << percent << '%' << Qt::flush;
        };
    const keyreport::Result result = keyreport::build(options);
    if (showProgress)
        QTextStream(stderr) << "\r\x1b[K" << Qt::flush;
    if (!result.ok()) {
        complain(parser.value(keyOption()) + QStringLiteral(": ") + result.error);
        return Failure;
    }
    const files::JobStatus written = keyreport::write(path, result.html, existing);
    if (written != files::JobStatus::Done) {
        complain(outputRefusal(written, path));
        return Failure;
    }
    return Success;
}

} // namespace tireon::cli
