/*
 * Runs one piece of work at a time on a fresh QThread and brings its progress and its end back to
 * this object's thread. start() resets the shared flag and the last permille before the thread
 * begins, and cancel() just raises the flag, which the work sees through its StepControl.
 * threadEnded() then joins the thread, frees the slot and calls done.
 */
#include "calculator/calculatorjob.h"

#include "files/threadhandoff.h"

#include <QThread>

#include <algorithm>
#include <utility>

CalculatorJob::CalculatorJob(QObject *parent) : QObject(parent) {}

CalculatorJob::~CalculatorJob()
{
    if (!thread_)
        return;
    cancel_ = true;
    thread_->wait();
    tireon::files::threadWaitedFor(*thread_);
}

bool CalculatorJob::start(std::function<void(const tireon::StepControl &)> work, std::function<void(bool)> done)
{
    if (thread_)
        return false;
    cancel_ = false;
    // No clamped permille equals -1, so the first report is posted even when it is 0.
    permille_ = -1;
    done_ = std::move(done);
    // Progress is posted only when its permille changes, so the window gets at most a thousand calls.
    tireon::StepControl control(&cancel_, [this](double fraction) {
        const int permille = std::clamp(static_cast<int>(fraction * 1000.0), 0, 1000);
        if (permille_.exchange(permille) != permille)
            tireon::files::postCall(this, [this, permille] { emit progressed(permille); });
    });
    thread_.reset(QThread::create([work = std::move(work), control = std::move(control)] { work(control); }));
    tireon::files::publishThreadEnd(*thread_);
    // Emitted on the finished thread, so queued to this object's thread.
    connect(thread_.get(), &QThread::finished, this, &CalculatorJob::threadEnded);
    thread_->start();
    return true;
}

void CalculatorJob::cancel()
{
    cancel_ = true;
}

void CalculatorJob::threadEnded()
{
    thread_->wait();
    tireon::files::threadWaitedFor(*thread_);
    thread_.reset();
    const bool cancelled = cancel_;
    // With thread_ empty and done_ moved out, the callback may itself call start() without being
    // refused or overwriting the function that is running.
    std::function<void(bool)> done = std::move(done_);
    done_ = nullptr;
    if (done)
        done(cancelled);
}
