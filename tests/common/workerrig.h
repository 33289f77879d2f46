#pragma once

// The worker in its own thread, wired to a stand-in for the main window as the window wires it.

#include "files/convertthread.h"

#include <QObject>
#include <QSignalSpy>
#include <QThread>

namespace tireon::testing {

// Stands in for the main window on the test's thread: queued job signals out, the worker's answers in.
class Starter : public QObject
{
    Q_OBJECT
signals:
    void file_shifr(QString path);
    void file_rasshifr(QString path);
    void setProgressBar(int value, QString text);
    void file_exit(QString message);
};

// The worker in its own thread, wired as the window wires it.
struct WorkerRig
{
    WorkerRig()
    {
        worker.moveToThread(&thread);
        QObject::connect(&starter, &Starter::file_shifr, &worker, &ConvertThread::file_shifr);
        QObject::connect(&starter, &Starter::file_rasshifr, &worker, &ConvertThread::file_rasshifr);
        QObject::connect(&worker, &ConvertThread::setProgressBar, &starter, &Starter::setProgressBar);
        QObject::connect(&worker, &ConvertThread::file_exit, &starter, &Starter::file_exit);
        thread.start();
    }
    ~WorkerRig()
    {
        worker.abortRequested = true;
        thread.quit();
        thread.wait();
    }
    WorkerRig(const WorkerRig &) = delete;
    WorkerRig &operator=(const WorkerRig &) = delete;

    void start(bool encrypt, const QString &path)
    {
        if (encrypt)
            emit starter.file_shifr(path);
        else
            emit starter.file_rasshifr(path);
    }

    QThread thread;
    ConvertThread worker;
    Starter starter;
    QSignalSpy progress{&starter, &Starter::setProgressBar};
    QSignalSpy exits{&starter, &Starter::file_exit};
};

} // namespace tireon::testing
