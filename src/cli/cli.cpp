/*
 * Supplies what the commands share: reporting, checked printing, argument parsing, key loading and
 * writing result files. Steps that can end a command return an exit status of 0 or more, or -1 to
 * go on, so callers test `status >= 0` and return it at once. A command adds its options before
 * Command::parse, and the key functions read the parser after it. Failed prints are gathered in
 * one flag that closeStandardOutput turns into the exit status, so it has to run after the last
 * print.
 */
#include "cli/cli.h"

#include "config/wholekey.h"
#include "files/joboutput.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>
#include <QTextStream>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tireon::cli {

namespace {

// Stays true once a print was cut short, since nothing here clears it; a later print that succeeds
// does not hide the loss.
bool standardOutputLost = false;

QString decodeKeepingMark(QTextCodec *codec, const QByteArray &bytes)
{
    // IgnoreHeader keeps a leading U+FEFF as a character instead of taking it for a byte-order mark.
    const std::unique_ptr<QTextDecoder> decoder(codec->makeDecoder(QTextCodec::IgnoreHeader));
    return decoder->toUnicode(bytes);
}

} // namespace

void complain(const QString &message)
{
    // The stream flushes when it goes out of scope, so the message is out before the caller goes
    // on.
    QTextStream err(stderr);
    err << "tireon-cli: " << message << '\n';
}

void printOut(const QByteArray &bytes)
{
    const auto size = static_cast<std::size_t>(bytes.size());
    if (std::fwrite(bytes.constData(), 1, size, stdout) != size)
        standardOutputLost = true;
}

void printOut(const QString &text)
{
    printOut(text.toUtf8());
}

int closeStandardOutput(int status)
{
    // Printed bytes may still sit in the C library's buffer, so a full disk can show up only here.
    // errno is copied at once because later calls may overwrite it.
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    if (flushed && !standardOutputLost && !std::ferror(stdout))
        return status;
    // A job that wrote to standard output has reported its own write error already.
    if (status == Success)
        complain(Cli::tr("standard output: %1").arg(systemError(flushed ? EIO : error)));
    // Whatever status came in, Usage included, leaves as Failure; only a command that had
    // succeeded until now gets a message.
    return Failure;
}

QString systemError(int code)
{
    // The C library's texts follow the locale, not the run's language.
    switch (code) {
    case ENOENT:
        return Cli::tr("no such file or directory");
    case EACCES:
        return Cli::tr("permission denied");
    case EISDIR:
        return Cli::tr("is a directory");
    case ENOSPC:
        return Cli::tr("no space left on device");
    case EPIPE:
        return Cli::tr("broken pipe");
    case EIO:
        return Cli::tr("input/output error");
    default:
        return QString::fromLocal8Bit(std::strerror(code));
    }
}

// Works after a failed open by looking at the path again. Existence comes first because a missing
// path is also neither a directory nor readable; Qt's own text is left for causes the three checks
// do not explain.
QString openFailure(const QFile &file)
{
    const QFileInfo info(file.fileName());
    if (!info.exists())
        return systemError(ENOENT);
    if (info.isDir())
        return systemError(EISDIR);
    if (!info.isReadable())
        return systemError(EACCES);
    return file.errorString();
}

QString unreadableFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString() : openFailure(file);
}

bool stderrIsTerminal()
{
    return isatty(STDERR_FILENO) == 1;
}

bool stdoutIsTerminal()
{
    return isatty(STDOUT_FILENO) == 1;
}

// Waits for the end of input and holds all of it in memory; a failed open gives the same empty
// array as empty input.
QByteArray readStandardInput()
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return {};
    return in.readAll();
}

QString textFromUtf8(const QByteArray &bytes)
{
    return decodeKeepingMark(QTextCodec::codecForName("UTF-8"), bytes);
}

QStringList decodeArguments(int argc, char *argv[])
{
    QTextCodec *codec = QTextCodec::codecForLocale();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << decodeKeepingMark(codec, QByteArray(argv[i]));
    return arguments;
}

Command::Command(const QString &name, const QString &description) : name_(name)
{
    parser_.setApplicationDescription(description);
    // With this mode -force means --force; the parser's default would split it into the letters f,
    // o, r, c, e.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
}

// Help is added here, after the command's own options, and is answered before a command checks its
// arguments, so --help works without the required ones. An unknown option still wins over --help,
// because it makes the parse fail first.
int Command::parse(const QStringList &arguments)
{
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, Cli::tr("Show this help."));
    parser_.addOption(help);
    // The parser skips the first entry as the program name, so one is put in front of the real
    // arguments.
    if (!parser_.parse(QStringList{QStringLiteral("tireon-cli ") + name_} + arguments)) {
        complain(name_ + QStringLiteral(": ") + parser_.errorText());
        return Usage;
    }
    if (parser_.isSet(help)) {
        // The parser names the program by the path it was started from.
        QString text = parser_.helpText();
        text.replace(QCoreApplication::arguments().value(0), QStringLiteral("tireon-cli ") + name_);
        printOut(text);
        return Success;
    }
    return -1;
}

int Command::usageError(const QString &message)
{
    complain(name_ + QStringLiteral(": ") + message);
    return Usage;
}

bool countOption(Command &command, const QCommandLineOption &option, int low, int high, int &value)
{
    if (!command.parser().isSet(option))
        return true;
    bool number = false;
    // Text that is no int stores 0, and a number out of range is stored too, so a caller has to
    // stop on false before using `value`: with low 1 and high 20, "25" stores 25 and returns
    // false.
    value = command.parser().value(option).toInt(&number);
    return number && value >= low && value <= high;
}

// Built anew on each call; the parser finds options by name, so isSet(keyOption()) matches the one
// added earlier.
QCommandLineOption keyOption()
{
    return QCommandLineOption({QStringLiteral("k"), QStringLiteral("key")}, Cli::tr("The key file."),
                              Cli::tr("KEYFILE"));
}
QCommandLineOption chainOption()
{
    return QCommandLineOption(QStringLiteral("chain"), Cli::tr("Chaining on, whatever the key file says."));
}
QCommandLineOption noChainOption()
{
    return QCommandLineOption(QStringLiteral("no-chain"), Cli::tr("Chaining off, whatever the key file says."));
}
QCommandLineOption forceOption()
{
    return QCommandLineOption({QStringLiteral("f"), QStringLiteral("force")},
                              Cli::tr("Replace existing output files; write binary output to a "
                                      "terminal."));
}
QCommandLineOption quietOption()
{
    return QCommandLineOption({QStringLiteral("q"), QStringLiteral("quiet")},
                              Cli::tr("No line for a file done; errors are still reported."));
}

// Opens, parses and compiles in that order, each failure ending with a message that starts with
// the path. `loaded` is filled only after all three worked, so a failure leaves it as it was.
int readKey(Command &command, LoadedKey &loaded)
{
    QCommandLineParser &parser = command.parser();
    if (!parser.isSet(keyOption()))
        return command.usageError(Cli::tr("a key file is needed (-k KEYFILE)"));
    const QString path = parser.value(keyOption());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        complain(path + QStringLiteral(": ") + openFailure(file));
        return Failure;
    }
    const keyfile::Result key = keyfile::read(file);
    if (!key.ok()) {
        complain(path + QStringLiteral(": ") + key.error);
        return Failure;
    }
    const CompileResult compiled = CompiledKey::compile(config::snapshotOf(key.key));
    if (!compiled.key) {
        complain(path + QStringLiteral(": ") + compiled.error);
        return Failure;
    }
    loaded.file = key.key;
    loaded.compiled = compiled.key;
    loaded.chaining = key.key.chaining;
    return -1;
}

int loadKey(Command &command, LoadedKey &loaded)
{
    QCommandLineParser &parser = command.parser();
    // readKey tests this too; asked here first, a missing key is reported before a clash of the
    // chaining options, and both before the file is opened.
    if (!parser.isSet(keyOption()))
        return command.usageError(Cli::tr("a key file is needed (-k KEYFILE)"));
    if (parser.isSet(chainOption()) && parser.isSet(noChainOption()))
        return command.usageError(Cli::tr("--chain and --no-chain exclude each other"));
    if (const int status = readKey(command, loaded); status >= 0)
        return status;
    // Comes after readKey, which sets `chaining` from the file and would otherwise overwrite the
    // option.
    if (parser.isSet(chainOption()))
        loaded.chaining = true;
    else if (parser.isSet(noChainOption()))
        loaded.chaining = false;
    return -1;
}

files::ExistingOutput existingOutput(Command &command)
{
    return command.parser().isSet(forceOption()) ? files::ExistingOutput::Replace : files::ExistingOutput::Refuse;
}

QString outputRefusal(files::JobStatus status, const QString &path)
{
    switch (status) {
    case files::JobStatus::OutputExists:
        return Cli::tr("%1 exists already (-f replaces it)").arg(path);
    case files::JobStatus::OutputIsDirectory:
        return Cli::tr("%1 is a directory").arg(path);
    case files::JobStatus::OutputIsTerminal:
        return Cli::tr("%1 is a terminal: binary output is not written there (-f writes it)")
            .arg(path == QLatin1String("-") ? Cli::tr("standard output") : path);
    default:
        return path + QStringLiteral(": ") + files::jobMessage(status, files::Direction::Encrypt, path);
    }
}

bool outputsAllowed(const QStringList &paths, files::ExistingOutput existing, files::OutputContent content)
{
    for (const QString &path : paths) {
        if (const files::JobStatus refusal = files::checkOutput(path, existing, content);
            refusal != files::JobStatus::Done) {
            complain(outputRefusal(refusal, path));
            return false;
        }
    }
    return true;
}

bool writeOutputFile(const QString &path, const QByteArray &bytes, files::ExistingOutput existing,
                     files::OutputContent content)
{
    files::JobOutput output(path, existing, content);
    files::JobStatus status = output.open();
    if (status == files::JobStatus::Done && output.device()->write(bytes) != bytes.size())
        status = files::JobStatus::WriteError;
    // settle is told the outcome so far, failed or not, and its answer is the one that counts: a
    // Done going in may come out as a failure.
    status = output.settle(status);
    if (status == files::JobStatus::Done)
        return true;
    complain(outputRefusal(status, path));
    return false;
}

} // namespace tireon::cli
