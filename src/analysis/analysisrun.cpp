#include "analysis/analysisrun.h"

#include "files/threadhandoff.h"

#include <QThread>

#include <mutex>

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
        const std::lock_guard<std::mutex> lastPost(tireon::files::postingLock());
    }
    context_.reset();
}

void AnalysisRun::deliver(QObject *receiver, std::function<void()> call)
{
    tireon::files::postCall(receiver, std::move(call));
}

bool AnalysisRun::start(Job job)
{
    if (running_)
        return false;
    running_ = true;
    cancel_ = false;
    emit progress(0);
    tireon::files::postCall(context_.get(), [this, job = std::move(job)] {
        // Percentages arrive rising from the job's threads; each is handed to the window's thread.
        const std::function<void(int)> report = [this](int percent) {
            deliver(this, [this, percent] { emit progress(percent); });
        };
        job(cancel_, report);
        deliver(this, [this] {
            running_ = false;
            emit finished();
        });
    });
    return true;
}
