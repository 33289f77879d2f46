#pragma once

// The command line of the window program: tireon [-h | --help] [-v | --version] [KEYFILE] [FILE.kerun]. Help and
// version are answered before the application object exists, so they need no display; the same arguments are read again
// once Qt has taken out its own options (-platform, -style, ...), which only it knows.
#include <QString>
#include <QStringList>

namespace tireon::app {

struct StartArguments
{
    enum class Action
    {
        OpenWindow,
        ShowHelp,
        ShowVersion,
        UsageError,
    };
    Action action = Action::OpenWindow;
    QString keyFile;       // OpenWindow: the key file to load at start, empty for none
    QString encryptedFile; // OpenWindow: a ".kerun" file for the file page to decrypt, empty for none
    QString error;         // UsageError: what is wrong, without the program's name
};

// `arguments` as a program gets them, its own name first. Help and version win over everything before a
// "--"; after "--" every argument is a file name. A name ending in ".kerun" (any case) is an encrypted
// file, any other a key file; one of each at most, in either order.
bool isEncryptedFileName(const QString &name);
StartArguments parseStartArguments(const QStringList &arguments);

QString startUsage();

} // namespace tireon::app
