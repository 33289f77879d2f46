#pragma once

#include <QObject>
#include <QString>

#include <atomic>

class MainWindow;

// The worker that runs file jobs in its own thread. It lives for the whole run;
// the main window moves it to the worker thread and talks to it only through
// queued signals and the atomic abort flag.
class ConvertThread : public QObject
{
    Q_OBJECT
public:
    explicit ConvertThread(QObject *parent = nullptr);

    // Set by the GUI thread to ask the running job to stop; polled once per chunk.
    std::atomic<bool> abortRequested{false};
    // The window that owns this worker; set once after the move to the thread.
    MainWindow *mainWindow = nullptr;

signals:
    void setProgressBar(int value, QString text);
    void file_exit(QString message);
    void resultTestFile(QString result);
};
