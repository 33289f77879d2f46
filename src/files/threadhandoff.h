#pragma once
// QThread::wait() orders everything a finished thread did before whatever the waiting thread does next, so a
// worker may be freed once its thread has been waited for. That handshake happens inside Qt, which is built
// without ThreadSanitizer; under it, the two ends are marked here so the sanitizer sees the order too.
// Everywhere else these are empty.
#include <QMetaObject>
#include <QThread>

#include <mutex>
#include <utility>

#if defined(__SANITIZE_THREAD__)
#define TIREON_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TIREON_THREAD_SANITIZER 1
#endif
#endif

#ifdef TIREON_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace tireon::files {

// Call once before `thread` starts: its last step publishes everything it did.
inline void publishThreadEnd(QThread &thread)
{
#ifdef TIREON_THREAD_SANITIZER
    QObject::connect(&thread, &QThread::finished, [t = &thread] { __tsan_release(t); });
#else
    Q_UNUSED(thread)
#endif
}

// Call right after thread.wait() has returned.
inline void threadWaitedFor(QThread &thread)
{
#ifdef TIREON_THREAD_SANITIZER
    __tsan_acquire(&thread);
#else
    Q_UNUSED(thread)
#endif
}

// A call posted to another thread is built in this one and run in that one, after Qt's posted-event queue,
// whose lock the sanitizer cannot see either. Posting under this lock and taking it first thing in the call
// shows that order to the sanitizer; it costs nothing else.
inline std::mutex &postingLock()
{
    static std::mutex lock;
    return lock;
}

// Runs `call` on the thread of `receiver`, through its event loop, unless `receiver` is gone by then.
template <typename Call> void postCall(QObject *receiver, Call call)
{
    const std::lock_guard<std::mutex> posting(postingLock());
    QMetaObject::invokeMethod(
        receiver,
        [call = std::move(call)]() mutable {
            {
                const std::lock_guard<std::mutex> received(postingLock());
            }
            call();
        },
        Qt::QueuedConnection);
}

} // namespace tireon::files
