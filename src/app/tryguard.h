#pragma once

#include <QMutex>

// Re-entrancy guard of the GUI thread. A handler takes its mutex without
// waiting; when a handler further up the same call stack already holds it, the
// guard reports busy and the handler returns at once. Released on every way out
// unless release() hands the lock over to whoever ends a background job.
class TryGuard
{
public:
    explicit TryGuard(QMutex &mutex) : mutex_(mutex), locked_(mutex.tryLock(0)) {}
    ~TryGuard()
    {
        if (locked_)
            mutex_.unlock();
    }
    TryGuard(const TryGuard &) = delete;
    TryGuard &operator=(const TryGuard &) = delete;

    bool busy() const { return !locked_; }
    // Keeps the mutex locked past the guard's scope.
    void release() { locked_ = false; }

private:
    QMutex &mutex_;
    bool locked_;
};
