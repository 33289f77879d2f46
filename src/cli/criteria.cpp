// criteria: both randomness criteria on the bits of a file, standard input or digit text.
#include "cipher/digitinput.h"
#include "cli/cli.h"
#include "cli/commands.h"
#include "criteria/streamjudge.h"
#include "workbench/textjob.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace tireon::cli {

namespace {

// The picture a PNG gets: a 2^15 square would take 4 GiB as an image.
constexpr int kMaxPngSide = 4096;

// An empty array means no picture, whether none was collected, the image got no memory or the PNG
// encoding failed, so the caller needs just one test.
QByteArray pngOf(const criteria::ScatterPicture &picture)
{
    if (picture.isEmpty())
        return {};
    // Four bytes per pixel: a side of 4096 takes 4096 x 4096 x 4 bytes = 64 MiB. QImage answers a
    // failed allocation with a null image, hence the test that follows.
    QImage image(picture.side(), picture.side(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    picture.writeArgb32(image.bits(), image.bytesPerLine());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "PNG") ? bytes : QByteArray();
}

QJsonObject json(const criteria::BalanceResult &balance, const criteria::ScatterResult &scatter)
{
    // JSON numbers are doubles here, so the counts stay exact up to 2^53.
    QJsonObject first{{QStringLiteral("n"), static_cast<double>(balance.n)},
                      {QStringLiteral("zeros"), static_cast<double>(balance.zeros)},
                      {QStringLiteral("ones"), static_cast<double>(balance.ones)},
                      {QStringLiteral("lower"), balance.lower},
                      {QStringLiteral("upper"), balance.upper},
                      {QStringLiteral("holds"), balance.holds}};
    // A scatter that was not done gives only `done`: false, so a reader of the JSON has to test it
    // before asking for `k` or `measure`.
    QJsonObject second{{QStringLiteral("done"), scatter.done}};
    if (scatter.done) {
        second.insert(QStringLiteral("k"), scatter.geometry.k);
        second.insert(QStringLiteral("surplus"), static_cast<double>(scatter.geometry.surplus));
        second.insert(QStringLiteral("white"), static_cast<double>(scatter.white));
        second.insert(QStringLiteral("black"), static_cast<double>(scatter.black));
        second.insert(QStringLiteral("measure"), scatter.measure);
    }
    return QJsonObject{{QStringLiteral("balance"), first}, {QStringLiteral("scatter"), second}};
}

QString plainText(const criteria::BalanceResult &balance, const criteria::ScatterResult &scatter)
{
    QString text;
    QTextStream out(&text);
    out << Cli::tr("Criterion 1: ") << (balance.holds ? '+' : '-') << '\n'
        << Cli::tr("  n: ") << balance.n << '\n'
        << "  " << balance.zerosItem() << '\n'
        << "  " << balance.onesItem() << '\n';
    if (scatter.done)
        out << Cli::tr("Criterion 2: ") << QString::number(scatter.measure, 'f', 2) << "%\n"
            << "  " << scatter.widthItem() << '\n'
            << "  " << scatter.surplusItem() << '\n'
            << Cli::tr("  white: ") << scatter.white << '\n'
            << Cli::tr("  black: ") << scatter.black << '\n';
    else
        out << Cli::tr("Criterion 2: -\n");
    out.flush();
    return text;
}

} // namespace

// The exit status tells whether the judging and the writing worked, not how the bits fared: a
// balance that does not hold still ends in Success.
int criteria(const QStringList &arguments)
{
    using namespace tireon::criteria;
    Command command(QStringLiteral("criteria"),
                    Cli::tr("Judges the bits of INPUT with both criteria (balance and scatter).\n"
                            "A picture written to standard output replaces the report there."));
    QCommandLineParser &parser = command.parser();
    const QCommandLineOption bits(QStringLiteral("bits"),
                                  Cli::tr("INPUT is digit text: 0 and 1 are bits, every other character "
                                          "is skipped (as for avalanche --blocks and nist --bits)."));
    const QCommandLineOption png(QStringLiteral("png"), Cli::tr("Write the scatter picture to FILE."), Cli::tr("FILE"));
    const QCommandLineOption jsonOption(QStringLiteral("json"), Cli::tr("Print the figures as JSON."));
    parser.addOptions({bits, png, jsonOption, forceOption()});
    parser.addPositionalArgument(Cli::tr("INPUT"), Cli::tr("The file, - for standard input."));
    if (const int status = command.parse(arguments); status >= 0)
        return status;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return command.usageError(Cli::tr("one INPUT is needed"));
    const QString path = positional.first();
    // Asked before any input is read, so that a long judging is not wasted on a picture that may
    // not be written.
    if (parser.isSet(png) && !outputsAllowed({parser.value(png)}, existingOutput(command)))
        return Failure;

    StreamVerdict verdict;
    if (parser.isSet(bits)) {
        QByteArray bytes;
        if (path == QLatin1String("-")) {
            bytes = readStandardInput();
        } else {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                complain(path + QStringLiteral(": ") + openFailure(file));
                return Failure;
            }
            bytes = file.readAll();
        }
        // The lines are joined into one sequence, so both criteria see a single run of bits and a
        // line break does not split it.
        const QString text = readDigitLines(bytes).join(QString());
        if (text.isEmpty()) {
            complain(Cli::tr("%1: no digit 0 or 1").arg(path));
            return Failure;
        }
        verdict.balance = judgeBalance(text);
        verdict.scatter = judgeScatter(text);
        // The stream judge is given the largest side in its options; here the full picture exists
        // first and is reduced afterwards.
        if (verdict.scatter.done)
            verdict.scatter.picture = verdict.scatter.picture.downscaled(kMaxPngSide);
    } else {
        StreamOptions options;
        options.maxPictureSide = kMaxPngSide;
        // Progress goes only to a terminal; in a log file the carriage returns would pile up as
        // text.
        if (stderrIsTerminal())
            options.percentChanged = [](int percent) {
                QTextStream(stderr) << '\r' << Cli::tr("Collecting data... ") << percent << '%' << Qt::flush;
            };
        if (path == QLatin1String("-")) {
            // QBuffer takes new data only while it is closed, so setData comes before open.
            // Standard input is read to its end first, which gives the judge a device of known
            // size instead of a pipe.
            QBuffer buffer;
            buffer.setData(readStandardInput());
            buffer.open(QIODevice::ReadOnly);
            verdict = judgeDevice(buffer, options);
        } else {
            verdict = judgeFile(path, options);
        }
        // Returns to the start of the line and erases to its end, so that the report or an error
        // does not follow a leftover percentage.
        if (options.percentChanged)
            QTextStream(stderr) << "\r\x1b[K";
        if (verdict.status != StreamStatus::Completed) {
            // Only a read error on a named file is looked into again, by trying to open it. If it
            // opens now, the reason is empty and the judge's status text is used.
            const QString reason = path == QLatin1String("-") || verdict.status != StreamStatus::ReadError
                                       ? QString()
                                       : unreadableFile(path);
            complain(path + QStringLiteral(": ") + (reason.isEmpty() ? streamStatusText(verdict.status) : reason));
            return Failure;
        }
    }

    // A picture written to standard output replaces the report there, so that it stays a picture.
    if (parser.value(png) != QLatin1String("-")) {
        // Without --png its value is empty, which is not "-", so the report is printed. It goes
        // out before the picture is made and is kept even when that fails.
        if (parser.isSet(jsonOption))
            printOut(QJsonDocument(json(verdict.balance, verdict.scatter)).toJson(QJsonDocument::Indented));
        else
            printOut(plainText(verdict.balance, verdict.scatter));
    }

    if (parser.isSet(png)) {
        const QByteArray picture = pngOf(verdict.scatter.picture);
        // A picture that was asked for and cannot be made is a failure, even after the report was
        // printed.
        if (picture.isEmpty()) {
            complain(Cli::tr("%1: no picture written").arg(parser.value(png)));
            return Failure;
        }
        if (!writeOutputFile(parser.value(png), picture, existingOutput(command)))
            return Failure;
    }
    return Success;
}

} // namespace tireon::cli
