#include "analysis/analysisrun.h"

#include <QThread>

#include <mutex>

namespace {

// A call handed to another thread is built in this one and run in that one, after Qt's posted-event queue,
// whose lock ThreadSanitizer cannot see (Qt is built without it). Posting under this lock and taking it
// first thing in the call shows that order to the sanitizer; it costs nothing else.
std::mutex handOff;

} // namespace

AnalysisRun::AnalysisRun(QObject *parent)
    : QObject(parent), thread_(std::make_unique<QThread>()), context_(std::make_unique<QObject>())
{
    context_->moveToThread(thread_.get());
    thread_->start();
}

AnalysisRun::~AnalysisRun()
{
    cancel_ = true;
    thread_->quit();
    thread_->wait();
    // Calls the thread posted here and that never ran are freed with this object, after its last post.
    {
        const std::lock_guard<std::mutex> lastPost(handOff);
    }
    context_.reset();
}

void AnalysisRun::deliver(QObject *receiver, std::function<void()> call)
{
    const std::lock_guard<std::mutex> posting(handOff);
    QMetaObject::invokeMethod(
        receiver,
        [call = std::move(call)] {
            {
                const std::lock_guard<std::mutex> received(handOff);
            }
            call();
        },
        Qt::QueuedConnection);
}

bool AnalysisRun::start(Job job)
{
    if (running_)
        return false;
    running_ = true;
    cancel_ = false;
    emit progress(0);
    const std::lock_guard<std::mutex> posting(handOff);
    QMetaObject::invokeMethod(
        context_.get(),
        [this, job = std::move(job)] {
            {
                const std::lock_guard<std::mutex> received(handOff);
            }
            // Percentages arrive rising from the job's threads; each is handed to the window's thread.
            const std::function<void(int)> report = [this](int percent) {
                deliver(this, [this, percent] { emit progress(percent); });
            };
            job(cancel_, report);
            deliver(this, [this] {
                running_ = false;
                emit finished();
            });
        },
        Qt::QueuedConnection);
    return true;
}
