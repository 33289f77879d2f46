#include "app/mainwindow.h"
#include "app/qttranslations.h"
#include "app/supportwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Declared in this order so that the dialog is destroyed first, then the
    // window, then the application object.
    QApplication app(argc, argv);
    tireon::installQtTranslations(app);
    MainWindow window;
    SupportWindow progress;
    window.supportWindow = &progress;
    window.show();
    return app.exec();
}
