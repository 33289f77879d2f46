#include "app/mainwindow.h"
#include "app/startarguments.h"
#include "app/supportwindow.h"
#include "language/language.h"

#include <QApplication>
#include <QProcessEnvironment>

#include <cstdio>

namespace {

using tireon::app::StartArguments;
namespace language = tireon::language;

// Prints to standard output and checks the write and its flush, so a full disk or a closed pipe is not
// taken for success.
int print(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    if (std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout) !=
            static_cast<std::size_t>(bytes.size()) ||
        std::fflush(stdout) != 0) {
        std::fputs(QCoreApplication::translate("Program", "tireon: стандартный вывод не удалось записать\n")
                       .toLocal8Bit()
                       .constData(),
                   stderr);
        return 1;
    }
    return 0;
}

void complain(const QString &message)
{
    std::fputs((QStringLiteral("tireon: ") + message + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
}

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// One language for the run: --lang, else the messages locale; --lang is taken out before the rest is read.
language::Choice chooseLanguage(const QStringList &arguments)
{
    return language::choose(arguments, QProcessEnvironment::systemEnvironment(), language::kWindowDefault);
}

} // namespace

int main(int argc, char *argv[])
{
    // Help and version need no display, so they are answered before the application object connects to one;
    // a core application is enough to speak the run's language.
    const language::Choice earlyChoice = chooseLanguage(argumentsOf(argc, argv));
    const StartArguments early = tireon::app::parseStartArguments(earlyChoice.arguments);
    if (earlyChoice.refused || early.action == StartArguments::Action::ShowHelp ||
        early.action == StartArguments::Action::ShowVersion) {
        QCoreApplication core(argc, argv);
        language::use(core, earlyChoice.language);
        if (earlyChoice.refused) {
            complain(language::refusalMessage(earlyChoice));
            return 2;
        }
        if (early.action == StartArguments::Action::ShowHelp)
            return print(tireon::app::startUsage());
        return print(QStringLiteral(TIREON_VERSION "\n"));
    }

    // Declared in this order so that the dialog is destroyed first, then the
    // window, then the application object.
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tireon.Tireon"));
    // Qt has taken out its own options by now; what is left is the program's.
    const language::Choice choice = chooseLanguage(QCoreApplication::arguments());
    language::use(app, choice.language);
    const StartArguments start = tireon::app::parseStartArguments(choice.arguments);
    if (start.action == StartArguments::Action::UsageError) {
        complain(start.error + QLatin1Char('\n') + QCoreApplication::translate("Program", "Подробнее: tireon --help"));
        return 2;
    }
    MainWindow window;
    SupportWindow progress;
    window.supportWindow = &progress;
    if (!start.keyFile.isEmpty())
        window.openKeyFile(start.keyFile);
    if (!start.encryptedFile.isEmpty())
        window.openEncryptedFile(start.encryptedFile);
    window.show();
    return app.exec();
}
