#include "Transactions/OwnThread.h"

#include <QMetaObject>
#include <QSemaphore>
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

void tellReleased([[maybe_unused]] void* address)
{
#ifdef MAERLUNE_TSAN
    __tsan_release(address);
#endif
}

void tellAcquired([[maybe_unused]] void* address)
{
#ifdef MAERLUNE_TSAN
    __tsan_acquire(address);
#endif
}

// The step as Qt keeps it in the posted event. Each construction ends with a release at the
// object's own address, so the last one (inside the event, after Qt has filled in the rest of
// it) covers the whole event; the call acquires at the address Qt calls it with, before any
// member is read. A release before the post would leave the event's own fields, written after
// it, unordered with their reads and their free on the receiver's thread.
class HandedStep
{
public:
    explicit HandedStep(std::function<void()> step)
        : m_step(std::move(step))
    {
        tellReleased(this);
    }
    HandedStep(HandedStep&& other) noexcept
        : m_step(std::move(other.m_step))
    {
        tellReleased(this);
    }
    HandedStep(const HandedStep&) = delete;
    HandedStep& operator=(const HandedStep&) = delete;
    HandedStep& operator=(HandedStep&&) = delete;
    // Qt lets the event go on whichever thread drops it last, which may be the sender's, as
    // soon as the step ran: the step's end is released after it and acquired here.
    ~HandedStep() { tellAcquired(this); }

    void operator()()
    {
        tellAcquired(this);
        m_step();
        tellReleased(this);
    }

private:
    std::function<void()> m_step;
};

void post(QObject* receiver, std::function<void()> step)
{
    QMetaObject::invokeMethod(receiver, HandedStep(std::move(step)), Qt::QueuedConnection);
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

void onOwnThreadAndWait(QObject* receiver, std::function<void()> step)
{
    if (!receiver) {
        return;
    }
    if (QThread::currentThread() == receiver->thread()) {
        step();
        return;
    }
    // Released when the posted step is destroyed: after it ran, or unrun with its receiver
    // (so only the step may hold it).
    QSemaphore done;
    std::shared_ptr<QSemaphore> whenDestroyed(&done, [](QSemaphore* semaphore) { semaphore->release(); });
    post(receiver, [step = std::move(step), whenDestroyed = std::move(whenDestroyed)]() { step(); });
    done.acquire();
}
