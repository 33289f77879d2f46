// encrypt and decrypt: the file jobs of the file page, on several inputs side by side where they cannot
// meet; "-" is standard input.
#include "cli/cli.h"
#include "cli/commands.h"
#include "files/fileformat.h"
#include "files/orderedjobs.h"
#include "files/standardinput.h"
#include "files/workerlanes.h"
#include "poly/randomsource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <vector>

#include <unistd.h>

namespace tireon::cli {

namespace {

using namespace files;

// The cast keeps the low 8 bits of each random number. settingsFor asks for a new vector for each
// input, so the files of one run do not share theirs.
ByteBlock freshChainVector()
{
    ByteBlock vector{};
    const RandomSource &random = systemRandom();
    for (auto &byte : vector)
        byte = static_cast<std::uint8_t>(random());
    return vector;
}

// What every input of one encrypt or decrypt call shares.
struct FileRun
{
    Direction direction = Direction::Encrypt;
    LoadedKey key;
    QString output; // -o, empty for the derived names
    ExistingOutput existing = ExistingOutput::Refuse;
    bool quiet = false;
    // Set when standard error is a terminal. Only inputs handled one after another show it, since
    // jobs side by side would write over each other's line.
    bool progress = false;
    // Filled by reportResult after a job is Done, and asked by processInput before the next one
    // starts.
    RunOutputs written; // what earlier inputs of the call wrote
};

bool isStandardInput(const QString &path)
{
    return path == QLatin1String("-");
}

QString displayName(const QString &path)
{
    return isStandardInput(path) ? Cli::tr("standard input") : path;
}

JobSettings settingsFor(const FileRun &run)
{
    JobSettings settings;
    settings.codec = codecFor(run.key.compiled);
    settings.chaining = run.key.chaining;
    // Only chained encryption draws a vector; for decryption the field keeps its default.
    if (run.direction == Direction::Encrypt && run.key.chaining)
        settings.chainVector = freshChainVector();
    settings.outputPath = run.output;
    settings.existing = run.existing;
    return settings;
}

// The output the job on `path` is going to write; empty when its input will fail it first.
QString plannedOutput(const FileRun &run, const QString &path, const JobSettings &settings)
{
    if (!run.output.isEmpty())
        return run.output;
    // The encrypted name follows from the path alone. The decrypted one also needs the settings,
    // because the extension is stored in the file's encrypted first blocks.
    return run.direction == Direction::Encrypt ? encryptedPath(path) : decryptedOutputPath(path, settings);
}

JobResult runJob(const QString &path, JobSettings &settings, Direction direction)
{
    const bool encrypt = direction == Direction::Encrypt;
    if (!isStandardInput(path))
        return encrypt ? encryptFile(path, settings) : decryptFile(path, settings);
    // Opened by descriptor and without a buffer of Qt's in between, so bytes are handed on as they
    // arrive; the descriptor stays open when `in` goes away.
    QFile in;
    if (!in.open(STDIN_FILENO, QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {JobStatus::ReadError, {}, settings.outputPath};
    return encrypt ? encryptInput(in, settings) : decryptInput(in, settings);
}

bool reportResult(FileRun &run, const QString &path, const JobResult &result);

// One input, reported on standard error; false when it failed.
bool processInput(FileRun &run, const QString &path)
{
    JobSettings settings = settingsFor(run);
    const QString name = displayName(path);
    if (!isStandardInput(path)) {
        // Files that differ only in their extension meet here: encrypting a.txt and then a.doc
        // plans a.kerun twice, and the second is refused even with -f, so the first result is not
        // lost. Had the first job failed, nothing would be recorded and the second would go ahead.
        const QString planned = plannedOutput(run, path, settings);
        if (const QString earlier = run.written.writtenFor(planned); !earlier.isEmpty()) {
            complain(Cli::tr("%1: %2 was written for %3 in this run and is not replaced")
                         .arg(name, planned, displayName(earlier)));
            return false;
        }
    }
    const QString stepText = progressText(run.direction);
    // The callback holds references to `name` and `stepText`, which live until this function
    // returns, so it must not be kept beyond the job.
    if (run.progress && !isStandardInput(path))
        settings.progress = [&name, &stepText](int percent) {
            QTextStream(stderr) << '\r' << name << ": " << stepText << ' ' << percent << '%' << Qt::flush;
        };
    const JobResult result = runJob(path, settings, run.direction);
    if (settings.progress)
        QTextStream(stderr) << "\r\x1b[K";
    return reportResult(run, path, result);
}

// Whether the inputs may run side by side: more than one, none of them standard input, and no planned
// output that is another input or another input's planned output (by name or through links). Only then
// can no job see what another writes, and no output be refused as written earlier in the run.
bool sideBySide(const FileRun &run, const QStringList &paths)
{
    if (paths.size() < 2)
        return false;
    // One file can be reached under several names, so a path is given in its absolute form, with
    // its links resolved, and as its name in the resolved folder. The resolved form is empty for a
    // file that does not exist yet, as is common for an output; then the folder form helps: with
    // /tmp/l linked to /data, /tmp/l/a.kerun also gives /data/a.kerun.
    const auto names = [](const QString &path) {
        const QFileInfo info(path);
        QStringList keys{info.absoluteFilePath()};
        if (const QString canonical = info.canonicalFilePath(); !canonical.isEmpty())
            keys << canonical;
        if (const QString folder = info.absoluteDir().canonicalPath(); !folder.isEmpty())
            keys << folder + QLatin1Char('/') + info.fileName();
        return keys;
    };
    QSet<QString> taken;
    // All inputs are collected before an output is looked at, so an output that matches a later
    // input is found as well.
    for (const QString &path : paths) {
        if (isStandardInput(path))
            return false;
        for (const QString &key : names(path))
            taken.insert(key);
    }
    for (const QString &path : paths) {
        // These settings serve only to work out the name, and a chain vector drawn for them is
        // dropped; the jobs get their own later.
        const QString planned = plannedOutput(run, path, settingsFor(run));
        if (planned.isEmpty())
            continue;
        for (const QString &key : names(planned)) {
            if (taken.contains(key))
                return false;
            taken.insert(key);
        }
    }
    return true;
}

// The message of a job that ran, on standard error; false when it failed.
bool reportResult(FileRun &run, const QString &path, const JobResult &result)
{
    const QString name = displayName(path);
    switch (result.status) {
    case JobStatus::Done:
        if (!run.quiet)
            complain(name + QStringLiteral(": ") + jobMessage(result.status, run.direction, result.outputPath));
        // Recorded only for finished jobs, and also when quiet: a failed job must not block a
        // later input with the same output name.
        run.written.add(result.outputPath, path);
        return true;
    case JobStatus::OutputExists:
    case JobStatus::OutputIsDirectory:
    case JobStatus::OutputIsTerminal:
        complain(name + QStringLiteral(": ") + outputRefusal(result.status, result.outputPath));
        return false;
    default:
        // A read error on a named file is looked into by opening it again, which tells a missing
        // file from a forbidden one; when it opens, the general message below is used.
        if (const QString reason =
                isStandardInput(path) || result.status != JobStatus::ReadError ? QString() : unreadableFile(path);
            !reason.isEmpty()) {
            complain(name + QStringLiteral(": ") + reason);
            return false;
        }
        complain(name + QStringLiteral(": ") + jobMessage(result.status, run.direction, result.outputPath));
        return false;
    }
}

QString description(Direction direction)
{
    if (direction == Direction::Encrypt)
        return Cli::tr(
            "Encrypts each FILE into FILE without its extension + \".kerun\".\n"
            "With - as FILE it reads standard input, and -o is needed. The length has to be known before the\n"
            "first block, so standard input is first copied to a private temporary file (mode 0600, removed\n"
            "in every case) beside OUT, or in the temporary folder when OUT is - or a device; the stored\n"
            "extension is then empty.");
    return Cli::tr(
        "Decrypts each \"kerun\" FILE under its stored extension.\n"
        "With - as FILE it reads standard input as it arrives, and -o is needed.\n"
        "Refused with exit status 1: a size that is not a multiple of 30 bytes, a file too short for the\n"
        "normalization block, and first blocks that do not decrypt to a stored extension (so a wrong key is\n"
        "caught in most cases, not in all). The format holds no checksum: damage inside the file, or a file\n"
        "cut short by whole blocks, decrypts to different or fewer bytes with exit status 0.");
}

// Checks go from cheap to costly: the arguments, then the key, then the named output, and only
// then does a job start. One failed input does not stop the others; it only turns the exit status
// into Failure.
int fileJob(const QStringList &arguments, Direction direction)
{
    const bool encrypt = direction == Direction::Encrypt;
    Command command(encrypt ? QStringLiteral("encrypt") : QStringLiteral("decrypt"), description(direction));
    QCommandLineParser &parser = command.parser();
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    Cli::tr("Output of a single FILE, - for standard output (not a "
                                            "terminal unless -f)."),
                                    Cli::tr("OUT"));
    parser.addOptions({keyOption(), chainOption(), noChainOption(), output, forceOption(), quietOption()});
    parser.addPositionalArgument(Cli::tr("FILE"), Cli::tr("Files to work on, - for standard input."),
                                 Cli::tr("FILE..."));
    if (const int status = command.parse(arguments); status >= 0)
        return status;
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        return command.usageError(Cli::tr("a FILE is needed"));
    if (parser.isSet(output) && files.size() != 1)
        return command.usageError(Cli::tr("-o takes a single FILE"));
    // Standard input has no name from which an output name could be derived.
    if (files.contains(QStringLiteral("-")) && !parser.isSet(output))
        return command.usageError(Cli::tr("standard input (-) needs -o OUT"));

    FileRun run;
    run.direction = direction;
    run.output = parser.value(output);
    run.existing = existingOutput(command);
    run.quiet = parser.isSet(quietOption());
    run.progress = stderrIsTerminal();
    if (const int status = loadKey(command, run.key); status >= 0)
        return status;
    // Derived names are not checked here; each job is handed the same replace rule in its
    // settings.
    if (!run.output.isEmpty() && !outputsAllowed({run.output}, run.existing))
        return Failure;

    int exitStatus = Success;
    // Separate files run side by side, up to one per core (each chain stays serial), their messages in
    // argument order; whenever two inputs could meet they run one after another.
    const int machine = machineThreads();
    const int concurrent = sideBySide(run, files) ? std::min(machine, static_cast<int>(files.size())) : 1;
    // Also taken on a machine with one thread or for a single file. Only this path shows progress
    // and asks processInput about earlier outputs.
    if (concurrent == 1) {
        for (const QString &path : files)
            if (!processInput(run, path))
                exitStatus = Failure;
        return exitStatus;
    }
    std::vector<JobSettings> settings;
    for (int i = 0; i < files.size(); ++i) {
        settings.push_back(settingsFor(run));
        // The machine's threads are shared out among the jobs: 8 threads and 3 jobs at once give
        // each 8 / 3 = 2.
        settings.back().threads = std::max(1, machine / concurrent);
    }
    // Sized before the run, so each job writes only its own element and the vector does not move
    // while jobs are using it.
    std::vector<JobResult> results(settings.size());
    // The first function does the work and the second reports it. `exitStatus` and `run.written`
    // are changed only in the second, so the jobs themselves need no lock for them.
    runInOrder(
        results.size(), concurrent,
        [&](std::size_t i) { results[i] = runJob(files[static_cast<int>(i)], settings[i], run.direction); },
        [&](std::size_t i) {
            if (!reportResult(run, files[static_cast<int>(i)], results[i]))
                exitStatus = Failure;
        });
    return exitStatus;
}

} // namespace

int encrypt(const QStringList &arguments)
{
    return fileJob(arguments, Direction::Encrypt);
}

int decrypt(const QStringList &arguments)
{
    return fileJob(arguments, Direction::Decrypt);
}

} // namespace tireon::cli
