// ThreadSanitizer builds only (MAERLUNE_TSAN): tells the sanitizer about the Qt locks and
// waits that our code uses.
//
// Debian's Qt is not instrumented. QMutex and QRecursiveMutex lock with futexes inside
// libQt5Core, QSemaphore likewise, and a QThread is detached and waited for through Qt's own
// mutex, so none of them orders memory as far as the sanitizer can see: every member that
// our code guards with a QMutexLocker would be reported as racing with itself. This library
// comes first in the link line of every target of a TSan build and so defines, ahead of
// libQt5Core, the functions that our code calls: each annotates the lock, unlock or hand-over
// and forwards to Qt's own function. Calls inside Qt are bound within libQt5Core and never
// reach these definitions, so Qt's inner work stays as it is (its memory accesses are not
// seen anyway).
//
// Queued events are not covered here: our own thread hops carry their annotation in the
// shared hand-over (Transactions/OwnThread.h).

#include <QtCore/QDeadlineTimer>
#include <QtCore/QMutex>
#include <QtCore/QSemaphore>
#include <QtCore/QThread>
#include <QtCore/QVariant>

#include <dlfcn.h>
#include <sanitizer/tsan_interface.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt's own definition of a symbol that this library replaces.
template <typename Function>
Function qtOwn(const char* symbol)
{
    void* found = dlsym(RTLD_NEXT, symbol);
    if (!found) {
        std::fprintf(stderr, "TSan support: %s not found in Qt\n", symbol);
        std::abort();
    }
    return reinterpret_cast<Function>(found);
}

#define MAERLUNE_QT_OWN(type, symbol)                                                                                  \
    static const auto qt = qtOwn<type>(symbol);                                                                        \
    static_assert(true, "needs a semicolon")

unsigned mutexFlags(const QMutex* mutex)
{
    return mutex->isRecursive() ? __tsan_mutex_write_reentrant : 0;
}

} // namespace

// QMutex and QRecursiveMutex (which takes QMutex's lock, tryLock and unlock): QMutexLocker
// and every direct call end here.

void QMutex::lock() QT_MUTEX_LOCK_NOEXCEPT
{
    MAERLUNE_QT_OWN(void (*)(QMutex*), "_ZN6QMutex4lockEv");
    const unsigned flags = mutexFlags(this);
    __tsan_mutex_pre_lock(this, flags);
    qt(this);
    __tsan_mutex_post_lock(this, flags, 0);
}

bool QMutex::tryLock(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    MAERLUNE_QT_OWN(bool (*)(QMutex*, int), "_ZN6QMutex7tryLockEi");
    const unsigned flags = mutexFlags(this) | __tsan_mutex_try_lock;
    __tsan_mutex_pre_lock(this, flags);
    const bool locked = qt(this, timeout);
    __tsan_mutex_post_lock(this, locked ? flags : flags | __tsan_mutex_try_lock_failed, 0);
    return locked;
}

void QMutex::unlock() noexcept
{
    MAERLUNE_QT_OWN(void (*)(QMutex*), "_ZN6QMutex6unlockEv");
    __tsan_mutex_pre_unlock(this, 0);
    qt(this);
    __tsan_mutex_post_unlock(this, 0);
}

// Destructors, under their symbol names (a C++ definition would destroy the bases twice).
extern "C" void maerluneTsanQMutexDestroyComplete(QMutex* mutex) __asm__("_ZN6QMutexD1Ev");
extern "C" void maerluneTsanQMutexDestroyBase(QMutex* mutex) __asm__("_ZN6QMutexD2Ev");
extern "C" void maerluneTsanQRecursiveMutexDestroyComplete(QRecursiveMutex* mutex) __asm__("_ZN15QRecursiveMutexD1Ev");
extern "C" void maerluneTsanQRecursiveMutexDestroyBase(QRecursiveMutex* mutex) __asm__("_ZN15QRecursiveMutexD2Ev");

extern "C" void maerluneTsanQMutexDestroyComplete(QMutex* mutex)
{
    MAERLUNE_QT_OWN(void (*)(QMutex*), "_ZN6QMutexD1Ev");
    __tsan_mutex_destroy(mutex, 0);
    qt(mutex);
}

extern "C" void maerluneTsanQMutexDestroyBase(QMutex* mutex)
{
    MAERLUNE_QT_OWN(void (*)(QMutex*), "_ZN6QMutexD2Ev");
    __tsan_mutex_destroy(mutex, 0);
    qt(mutex);
}

extern "C" void maerluneTsanQRecursiveMutexDestroyComplete(QRecursiveMutex* mutex)
{
    MAERLUNE_QT_OWN(void (*)(QRecursiveMutex*), "_ZN15QRecursiveMutexD1Ev");
    __tsan_mutex_destroy(mutex, 0);
    qt(mutex);
}

extern "C" void maerluneTsanQRecursiveMutexDestroyBase(QRecursiveMutex* mutex)
{
    MAERLUNE_QT_OWN(void (*)(QRecursiveMutex*), "_ZN15QRecursiveMutexD2Ev");
    __tsan_mutex_destroy(mutex, 0);
    qt(mutex);
}

// QBasicMutex (a static lock) locks and unlocks inline, with atomics the sanitizer sees;
// only a contended lock or unlock goes into Qt, and that hand-over is told here.

void QBasicMutex::lockInternal() QT_MUTEX_LOCK_NOEXCEPT
{
    MAERLUNE_QT_OWN(void (*)(QBasicMutex*), "_ZN11QBasicMutex12lockInternalEv");
    qt(this);
    __tsan_acquire(this);
}

bool QBasicMutex::lockInternal(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    MAERLUNE_QT_OWN(bool (*)(QBasicMutex*, int), "_ZN11QBasicMutex12lockInternalEi");
    const bool locked = qt(this, timeout);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

void QBasicMutex::unlockInternal() noexcept
{
    MAERLUNE_QT_OWN(void (*)(QBasicMutex*), "_ZN11QBasicMutex14unlockInternalEv");
    __tsan_release(this);
    qt(this);
}

// QSemaphore: what happened before a release is seen by the acquire that takes it.

void QSemaphore::release(int n)
{
    MAERLUNE_QT_OWN(void (*)(QSemaphore*, int), "_ZN10QSemaphore7releaseEi");
    __tsan_release(this);
    qt(this, n);
}

void QSemaphore::acquire(int n)
{
    MAERLUNE_QT_OWN(void (*)(QSemaphore*, int), "_ZN10QSemaphore7acquireEi");
    qt(this, n);
    __tsan_acquire(this);
}

bool QSemaphore::tryAcquire(int n)
{
    MAERLUNE_QT_OWN(bool (*)(QSemaphore*, int), "_ZN10QSemaphore10tryAcquireEi");
    const bool acquired = qt(this, n);
    if (acquired)
        __tsan_acquire(this);
    return acquired;
}

bool QSemaphore::tryAcquire(int n, int timeout)
{
    MAERLUNE_QT_OWN(bool (*)(QSemaphore*, int, int), "_ZN10QSemaphore10tryAcquireEii");
    const bool acquired = qt(this, n, timeout);
    if (acquired)
        __tsan_acquire(this);
    return acquired;
}

// QThread: Qt's threads are detached and waited for through Qt's own lock, so the end of a
// thread's run is told at its finished signal (the last thing it does in our code) and seen
// by a wait that returns true.

void QThread::start(Priority priority)
{
    MAERLUNE_QT_OWN(void (*)(QThread*, Priority), "_ZN7QThread5startENS_8PriorityE");
    static const char* const told = "maerluneTsanToldAtFinish";
    if (!property(told).isValid()) {
        setProperty(told, true);
        connect(
            this, &QThread::finished, this, [this] { __tsan_release(this); }, Qt::DirectConnection);
    }
    qt(this, priority);
}

bool QThread::wait(QDeadlineTimer deadline)
{
    MAERLUNE_QT_OWN(bool (*)(QThread*, QDeadlineTimer), "_ZN7QThread4waitE14QDeadlineTimer");
    const bool ended = qt(this, deadline);
    if (ended)
        __tsan_acquire(this);
    return ended;
}

bool QThread::wait(unsigned long time)
{
    MAERLUNE_QT_OWN(bool (*)(QThread*, unsigned long), "_ZN7QThread4waitEm");
    const bool ended = qt(this, time);
    if (ended)
        __tsan_acquire(this);
    return ended;
}
