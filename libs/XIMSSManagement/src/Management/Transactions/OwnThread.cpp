/*
 * Both entry points ignore a null receiver and hand the step to post(); only onOwnThread() can
 * bypass the queue, when the current thread is already the receiver's.
 */
#include "Transactions/OwnThread.h"

#include <QMetaObject>
#include <QThread>

#include <memory>

#if defined(__SANITIZE_THREAD__)
#define MAERLUNE_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define MAERLUNE_TSAN 1
#endif
#endif

#ifdef MAERLUNE_TSAN
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace {

void post(QObject* receiver, std::function<void()> step)
{
    // The step sits on the heap, shared by the copies of the lambda, so the address released here
    // is the same one acquired when the event runs.
    auto handed = std::make_shared<std::function<void()>>(std::move(step));
#ifdef MAERLUNE_TSAN
    __tsan_release(handed.get());
#endif
    QMetaObject::invokeMethod(
        receiver,
        [handed]() {
#ifdef MAERLUNE_TSAN
            __tsan_acquire(handed.get());
#endif
            (*handed)();
        },
        Qt::QueuedConnection);
}

} // namespace

void onOwnThread(QObject* receiver, std::function<void()> step)
{
    if (!receiver) {
        return;
    }
    if (QThread::currentThread() == receiver->thread()) {
        step();
        return;
    }
    post(receiver, std::move(step));
}

void laterOnOwnThread(QObject* receiver, std::function<void()> step)
{
    if (receiver) {
        post(receiver, std::move(step));
    }
}
