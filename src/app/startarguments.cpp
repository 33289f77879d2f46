#include "app/startarguments.h"

#include <QCoreApplication>

namespace tireon::app {

StartArguments parseStartArguments(const QStringList &arguments)
{
    StartArguments result;
    QStringList files;
    QString unknown;
    bool optionsEnd = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (optionsEnd || argument == QLatin1String("-") || !argument.startsWith(QLatin1Char('-'))) {
            files << argument;
        } else if (argument == QLatin1String("--")) {
            optionsEnd = true;
        } else if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
            result.action = StartArguments::Action::ShowHelp;
            return result;
        } else if (argument == QLatin1String("-v") || argument == QLatin1String("--version")) {
            result.action = StartArguments::Action::ShowVersion;
            return result;
        } else if (unknown.isEmpty()) {
            unknown = argument;
        }
    }
    if (!unknown.isEmpty()) {
        result.action = StartArguments::Action::UsageError;
        result.error = QCoreApplication::translate("Program", "неизвестный параметр %1").arg(unknown);
        return result;
    }
    QStringList keyFiles;
    QStringList encryptedFiles;
    for (const QString &file : files)
        (isEncryptedFileName(file) ? encryptedFiles : keyFiles) << file;
    if (keyFiles.size() > 1) {
        result.action = StartArguments::Action::UsageError;
        result.error =
            QCoreApplication::translate("Program", "не больше одного файла ключа, а не %1").arg(keyFiles.size());
    } else if (encryptedFiles.size() > 1) {
        result.action = StartArguments::Action::UsageError;
        result.error = QCoreApplication::translate("Program", "не больше одного зашифрованного файла, а не %1")
                           .arg(encryptedFiles.size());
    } else {
        result.keyFile = keyFiles.value(0);
        result.encryptedFile = encryptedFiles.value(0);
    }
    return result;
}

bool isEncryptedFileName(const QString &name)
{
    return name.endsWith(QLatin1String(".kerun"), Qt::CaseInsensitive);
}

QString startUsage()
{
    return QCoreApplication::translate(
        "Program",
        "Использование: tireon [ПАРАМЕТР] [ФАЙЛ_КЛЮЧА] [ФАЙЛ.kerun]\n"
        "Открывает рабочее место блочного шифра Тиреон с блоком 240 бит. С ФАЙЛОМ_КЛЮЧА (файлом ключа\n"
        "«.keruk») окно открывается с этим ключом; ключ, который окно не принимает, оно называет и оставляет\n"
        "свой. С зашифрованным ФАЙЛОМ.kerun окно открывается на странице файлов, готовое расшифровать его\n"
        "текущим ключом по нажатию «Расшифровать».\n"
        "\n"
        "Параметры:\n"
        "  -h, --help     Показывает эту справку и завершает работу.\n"
        "  -v, --version  Показывает версию и завершает работу.\n"
        "  --lang ru|en   Язык окна, русский или английский, какой бы ни была локаль.\n"
        "\n"
        "Принимаются и стандартные параметры программ Qt, например -platform или -style.\n");
}

} // namespace tireon::app
