#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

// The analysis area's worker: one thread that runs one job at a time. A job is copied in whole, reads the
// cancel flag between its steps and hands back its result through a queued call to the window (see
// deliver). The owner's destructor cancels the running job and waits for the thread to end.
class AnalysisRun : public QObject
{
    Q_OBJECT

public:
    // Runs on the worker thread; `progress` takes the share done in percent and may be called from any
    // thread.
    using Job = std::function<void(const std::atomic<bool> &cancel, const std::function<void(int)> &progress)>;

    explicit AnalysisRun(QObject *parent = nullptr);
    ~AnalysisRun() override;

    bool running() const { return running_; }
    // False, and nothing started, while a job runs.
    bool start(Job job);
    void cancel() { cancel_ = true; }
    bool cancelRequested() const { return cancel_; }

    // Calls `call` on the thread of `receiver` unless `receiver` is gone by then.
    static void deliver(QObject *receiver, std::function<void()> call);

signals:
    void progress(int percent);
    // The job returned (done or cancelled); its result was delivered before.
    void finished();

private:
    std::unique_ptr<QThread> thread_;
    std::unique_ptr<QObject> context_; // lives on thread_; jobs run in its queued calls
    std::atomic<bool> cancel_{false};
    bool running_ = false;
};
