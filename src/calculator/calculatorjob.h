#pragma once

// The calculator's long computations (a test or a search of large polynomials) run here, one at a time, on
// a thread of their own, so that the window keeps answering: the work gets its inputs copied in, polls the
// cancel flag between its steps and reports its progress, and its end reaches the window through a queued
// call. Destroying the job cancels a running computation and waits for it; its end is then not reported.

#include "poly/stepcontrol.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

class CalculatorJob : public QObject
{
    Q_OBJECT

public:
    explicit CalculatorJob(QObject *parent = nullptr);
    ~CalculatorJob() override;

    bool running() const { return thread_ != nullptr; }

    // Runs `work` on the job's thread; then `done` on this object's thread, told whether the work was
    // cancelled. Refused (false) while another computation runs.
    bool start(std::function<void(const tireon::StepControl &)> work, std::function<void(bool cancelled)> done);
    void cancel();

signals:
    // From 0 to 1000, on this object's thread.
    void progressed(int permille);

private:
    void threadEnded();

    std::unique_ptr<QThread> thread_;
    std::atomic<bool> cancel_{false};
    std::atomic<int> permille_{-1};
    std::function<void(bool)> done_;
};
