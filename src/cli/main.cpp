// tireon-cli: key generation, the file jobs, the text workbench, both criteria, the polynomial
// calculator, the avalanche analysis of a key, the trace of one block, the figures of the substitutions and
// the report of a key from the command line. Exit status 0 on
// success, 1 when a job fails, 2 on bad usage; messages go to standard error.
#include "cli/cli.h"
#include "cli/commands.h"
#include "language/language.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcessEnvironment>

#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

namespace {

using tireon::cli::Cli;
using tireon::cli::Exit;

const std::pair<const char *, int (*)(const QStringList &)> kCommands[] = {
    {"keygen", tireon::cli::keygen},
    {"encrypt", tireon::cli::encrypt},
    {"decrypt", tireon::cli::decrypt},
    {"text-encrypt", tireon::cli::textEncrypt},
    {"text-decrypt", tireon::cli::textDecrypt},
    {"criteria", tireon::cli::criteria},
    {"poly", tireon::cli::poly},
    {"avalanche", tireon::cli::avalancheAnalysis},
    {"nist", tireon::cli::nistBattery},
    {"trace", tireon::cli::traceBlock},
    {"sbox", tireon::cli::substitutionFigures},
    {"report", tireon::cli::keyReport},
};

// Commands whose pictures carry text need the font machinery of a QGuiApplication; it runs on the
// offscreen platform, since the program never opens a window.
const char *const kDrawingCommands[] = {"avalanche"};

// Qt's note that it picked a runtime folder itself is no news to a user of a command-line program.
QtMessageHandler defaultMessageHandler = nullptr;
void quietRuntimeFolderNote(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    defaultMessageHandler(type, context, message);
}

QString overview()
{
    return Cli::tr("Usage: tireon-cli [--lang ru|en] COMMAND [OPTIONS] ...\n\n"
                   "Commands:\n"
                   "  keygen [--rounds R] [--no-chain] [-o FILE] [-f]\n"
                   "  encrypt -k KEY [--chain | --no-chain] [-o OUT] [-f] [-q] FILE...\n"
                   "  decrypt -k KEY [--chain | --no-chain] [-o OUT] [-f] [-q] FILE...\n"
                   "  text-encrypt -k KEY [--binary] [TEXT | -]\n"
                   "  text-decrypt -k KEY [--binary] [DIGITS | -]\n"
                   "  criteria [--bits] [--png FILE] [-f] [--json] INPUT\n"
                   "  poly inverse MODULUS SOURCE | test POLY | search DEGREE [ATTEMPTS] [COUNT]\n"
                   "  avalanche -k KEY [--samples N] [--key-samples M] [--blocks FILE] [--seed S] [--json] "
                   "[--png FILE] [--rounds-png FILE] [-f]\n"
                   "  nist [--bits] [--length N] [--streams K] [--json] [--alpha A] INPUT | -k KEY --dataset "
                   "NAME|all [--length N] [--streams K] [--seed S] [--json] [--alpha A]\n"
                   "  trace -k KEY [--chain | --no-chain] [--vector HEX] [--bits DIGITS | --hex HEX | --text TEXT] "
                   "[--flip I,J,...] [--json]\n"
                   "  sbox -k KEY [--json] | --length L [--json]\n"
                   "  report -k KEY -o FILE [--samples N] [--streams K] [--seed S] [-f]\n\n"
                   "Existing files are never replaced without -f, nor binary output written to a terminal.\n"
                   "\"-\" names standard output after -o, and standard input as FILE (with -o), TEXT,\n"
                   "DIGITS or INPUT.\n"
                   "tireon-cli COMMAND --help describes each command; tireon-cli --version prints the\n"
                   "version. --lang chooses the language of messages and reports (by default Russian under\n"
                   "a Russian locale, English otherwise).\n");
}

int run(const QStringList &arguments)
{
    const QString name = arguments.value(1);
    const QStringList rest = arguments.mid(2);
    if (name == QLatin1String("-h") || name == QLatin1String("--help") || name == QLatin1String("help")) {
        tireon::cli::printOut(overview());
        return Exit::Success;
    }
    if (name == QLatin1String("--version")) {
        tireon::cli::printOut(QStringLiteral("tireon-cli " TIREON_VERSION "\n"));
        return Exit::Success;
    }
    for (const auto &[command, function] : kCommands)
        if (name == QLatin1String(command))
            return function(rest);
    tireon::cli::complain(name.isEmpty() ? Cli::tr("no command given") : Cli::tr("unknown command %1").arg(name));
    std::fputs(overview().toUtf8().constData(), stderr);
    return Exit::Usage;
}

} // namespace

int main(int argc, char *argv[])
{
    // The command is the first argument after a --lang choice.
    int first = 1;
    while (first < argc && (std::strcmp(argv[first], "--lang") == 0 || std::strncmp(argv[first], "--lang=", 7) == 0))
        first += std::strcmp(argv[first], "--lang") == 0 ? 2 : 1;
    bool drawing = false;
    for (const char *name : kDrawingCommands)
        drawing = drawing || (first < argc && std::strcmp(argv[first], name) == 0);
    std::unique_ptr<QCoreApplication> app;
    if (drawing) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        defaultMessageHandler = qInstallMessageHandler(quietRuntimeFolderNote);
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // One language for the whole run: --lang, else the locale, English where it names neither.
    namespace language = tireon::language;
    const language::Choice choice =
        language::choose(tireon::cli::decodeArguments(argc, argv), QProcessEnvironment::systemEnvironment(),
                         language::kCommandLineDefault);
    language::use(*app, choice.language);
    if (choice.refused) {
        tireon::cli::complain(language::refusalMessage(choice));
        return Exit::Usage;
    }
    return tireon::cli::closeStandardOutput(run(choice.arguments));
}
