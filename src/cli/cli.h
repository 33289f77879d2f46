#pragma once

// What every tireon-cli command shares: the exit statuses, messages on standard error, checked writes to
// standard output, the parser of one command, and loading the key named by -k.

#include "cipher/compiledkey.h"
#include "config/keyfile.h"
#include "files/filejob.h"
#include "files/joboutput.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <memory>

class QFile;

namespace tireon::cli {

// The command line's texts are written in English; tireon_ru.ts translates them. Texts that come from
// the core are written in Russian and translated by tireon_en.ts.
class Cli
{
    Q_DECLARE_TR_FUNCTIONS(Cli)
};

enum Exit
{
    Success = 0,
    Failure = 1,
    Usage = 2,
};

// "tireon-cli: <message>" on standard error.
void complain(const QString &message);

// Everything a command prints goes through these. A failed write is remembered; closeStandardOutput
// flushes, reports a lost write once and turns the exit status into Failure.
void printOut(const QByteArray &bytes);
void printOut(const QString &text); // as UTF-8
int closeStandardOutput(int status);

bool stderrIsTerminal();
bool stdoutIsTerminal();

// The text of an errno value in the run's language, and why `file` could not be opened.
QString systemError(int code);
QString openFailure(const QFile &file);
// Why the file `path` cannot be opened for reading, in those words; empty when it opens. A missing input
// and a missing key file are reported alike: "PATH: no such file or directory".
QString unreadableFile(const QString &path);

// Standard input as bytes, and as UTF-8 text that keeps a leading U+FEFF.
QByteArray readStandardInput();
QString textFromUtf8(const QByteArray &bytes);

// The program's arguments decoded one by one in the locale's encoding, a leading U+FEFF kept.
QStringList decodeArguments(int argc, char *argv[]);

// One parser per command: its own --help, its own errors.
class Command
{
public:
    Command(const QString &name, const QString &description);
    QCommandLineParser &parser() { return parser_; }

    // Usage when the arguments do not parse, Success after --help; -1 to go on.
    int parse(const QStringList &arguments);
    int usageError(const QString &message);
    const QString &name() const { return name_; }

private:
    QString name_;
    QCommandLineParser parser_;
};

// A count option within low..high; `value` keeps its default when the option is not given.
bool countOption(Command &command, const QCommandLineOption &option, int low, int high, int &value);

// Options shared by several commands.
QCommandLineOption keyOption();
QCommandLineOption chainOption();
QCommandLineOption noChainOption();
QCommandLineOption forceOption();
QCommandLineOption quietOption();

struct LoadedKey
{
    keyfile::KeyFile file;
    std::shared_ptr<const CompiledKey> compiled;
    bool chaining = false;
};

// Reads and compiles the key named by -k and settles chaining (--chain, --no-chain, else the key file's
// switch); returns an exit status when that fails, -1 otherwise.
int loadKey(Command &command, LoadedKey &loaded);
// The same for a command without the chaining options: `chaining` is the key file's switch.
int readKey(Command &command, LoadedKey &loaded);

// Whether the command may replace existing files (-f).
files::ExistingOutput existingOutput(Command &command);

// Whether every output in `paths` may be written (the output rule's checks: an existing file without -f, a
// directory, binary output to a terminal without -f), asked before a command does its work; false after a
// message naming the first refused one.
bool outputsAllowed(const QStringList &paths, files::ExistingOutput existing,
                    files::OutputContent content = files::OutputContent::Binary);

// Writes `bytes` to `path` ("-": standard output) through the file jobs' output rule; false after a
// message naming the path.
bool writeOutputFile(const QString &path, const QByteArray &bytes, files::ExistingOutput existing,
                     files::OutputContent content = files::OutputContent::Binary);

// The text a refusal or failure of the output rule gives for `path`.
QString outputRefusal(files::JobStatus status, const QString &path);

} // namespace tireon::cli
