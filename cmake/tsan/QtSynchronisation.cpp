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
// Our own thread hops carry their annotation in the shared hand-over
// (Transactions/OwnThread.h); queued signals are told at the end of this file.

#include <QtCore/QDeadlineTimer>
#include <QtCore/QFutureInterface>
#include <QtCore/QMutex>
#include <QtCore/QReadWriteLock>
#include <QtCore/QSemaphore>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <QtCore/QVariant>
#include <QtCore/private/qobject_p.h>

#include <dlfcn.h>
#include <sanitizer/tsan_interface.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

extern "C" {
// ThreadSanitizer's dynamic annotations (libtsan defines them).
void AnnotateIgnoreSyncBegin(const char* file, int line);
void AnnotateIgnoreSyncEnd(const char* file, int line);
void AnnotateIgnoreReadsBegin(const char* file, int line);
void AnnotateIgnoreReadsEnd(const char* file, int line);
void AnnotateIgnoreWritesBegin(const char* file, int line);
void AnnotateIgnoreWritesEnd(const char* file, int line);
}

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

// Whether the code at @p returnAddress is ours rather than a system library's. Qt's other
// libraries (QtQml, QtGui, ...) also lock QMutexes through these definitions but unlock some
// of them inline or inside Qt, where nothing is told: their locks stay untold, as Qt Core's
// own do. The answers are kept in a small table of relaxed atomics (a lock here would order
// every thread that takes any QMutex, and a thread-local table is gone before the last
// locks of a thread's exit).
bool fromOurCode(void* returnAddress)
{
    constexpr std::size_t size = 4096;
    static std::atomic<std::uintptr_t> known[size];
    const auto address = reinterpret_cast<std::uintptr_t>(returnAddress);
    std::atomic<std::uintptr_t>& slot = known[(address >> 2) % size];
    const std::uintptr_t entry = slot.load(std::memory_order_relaxed);
    if (entry >> 1 == address)
        return (entry & 1) != 0;
    Dl_info info {};
    const bool ours = dladdr(returnAddress, &info) != 0 && info.dli_fname
        && std::strncmp(info.dli_fname, "/usr/", 5) != 0 && std::strncmp(info.dli_fname, "/lib", 4) != 0;
    slot.store(address << 1 | (ours ? 1 : 0), std::memory_order_relaxed);
    return ours;
}

// The QMutexes this thread holds with a told lock: only their unlocks are told (a lock taken
// inside a Qt library and let go inline in our code stays untold on both sides). Plain data
// without a destructor, so it is still there for the last unlocks of a thread's exit.
struct ToldLocks
{
    static constexpr int capacity = 64;
    const QMutex* held[capacity];
    int count;
};
thread_local ToldLocks toldLocks {};

void noteToldLock(const QMutex* mutex)
{
    if (toldLocks.count < ToldLocks::capacity)
        toldLocks.held[toldLocks.count] = mutex;
    ++toldLocks.count;
}

// Whether this thread's lock of @p mutex was told; forgets that lock.
bool takeToldLock(const QMutex* mutex)
{
    const int stored = std::min(toldLocks.count, int(ToldLocks::capacity));
    for (int i = stored - 1; i >= 0; --i) {
        if (toldLocks.held[i] == mutex) {
            for (int j = i; j + 1 < stored; ++j)
                toldLocks.held[j] = toldLocks.held[j + 1];
            --toldLocks.count;
            return true;
        }
    }
    // More locks held at once than kept: told as the lock was, if it was.
    if (toldLocks.count > ToldLocks::capacity) {
        --toldLocks.count;
        return true;
    }
    return false;
}

} // namespace

// QMutex and QRecursiveMutex (which takes QMutex's lock, tryLock and unlock): QMutexLocker
// and every direct call end here.

void QMutex::lock() QT_MUTEX_LOCK_NOEXCEPT
{
    MAERLUNE_QT_OWN(void (*)(QMutex*), "_ZN6QMutex4lockEv");
    if (!fromOurCode(__builtin_return_address(0)))
        return qt(this);
    const unsigned flags = mutexFlags(this);
    __tsan_mutex_pre_lock(this, flags);
    qt(this);
    __tsan_mutex_post_lock(this, flags, 0);
    noteToldLock(this);
}

bool QMutex::tryLock(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    MAERLUNE_QT_OWN(bool (*)(QMutex*, int), "_ZN6QMutex7tryLockEi");
    if (!fromOurCode(__builtin_return_address(0)))
        return qt(this, timeout);
    const unsigned flags = mutexFlags(this) | __tsan_mutex_try_lock;
    __tsan_mutex_pre_lock(this, flags);
    const bool locked = qt(this, timeout);
    __tsan_mutex_post_lock(this, locked ? flags : flags | __tsan_mutex_try_lock_failed, 0);
    if (locked)
        noteToldLock(this);
    return locked;
}

void QMutex::unlock() noexcept
{
    MAERLUNE_QT_OWN(void (*)(QMutex*), "_ZN6QMutex6unlockEv");
    if (!takeToldLock(this))
        return qt(this);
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

// QReadWriteLock (with QReadLocker and QWriteLocker, which call its functions): a read lock is
// told as a shared lock of the sanitizer's, a write lock as an exclusive one. As for QMutex,
// only the locks our code takes are told, and a thread's unlock is told as the lock it lets go
// was (read or write, told or not).

namespace {

struct ToldReadWriteLocks
{
    static constexpr int capacity = 64;
    const QReadWriteLock* held[capacity];
    bool forRead[capacity];
    int count;
};
thread_local ToldReadWriteLocks toldReadWriteLocks {};

void noteToldReadWriteLock(const QReadWriteLock* lock, bool forRead)
{
    ToldReadWriteLocks& told = toldReadWriteLocks;
    if (told.count < ToldReadWriteLocks::capacity) {
        told.held[told.count] = lock;
        told.forRead[told.count] = forRead;
    }
    ++told.count;
}

enum class ToldAs { Untold, Read, Write };

// How this thread's latest told lock of @p lock was taken; forgets that lock.
ToldAs takeToldReadWriteLock(const QReadWriteLock* lock)
{
    ToldReadWriteLocks& told = toldReadWriteLocks;
    const int stored = std::min(told.count, int(ToldReadWriteLocks::capacity));
    for (int i = stored - 1; i >= 0; --i) {
        if (told.held[i] == lock) {
            const bool forRead = told.forRead[i];
            for (int j = i; j + 1 < stored; ++j) {
                told.held[j] = told.held[j + 1];
                told.forRead[j] = told.forRead[j + 1];
            }
            --told.count;
            return forRead ? ToldAs::Read : ToldAs::Write;
        }
    }
    // More locks held at once than kept: the lock's mode is not known, so none is told (the
    // sanitizer then reports the lock as still held, which shows the table is too small).
    if (told.count > ToldReadWriteLocks::capacity) {
        --told.count;
    }
    return ToldAs::Untold;
}

template <typename Lock>
void toldReadWriteLock(QReadWriteLock* lock, bool forRead, void* returnAddress, Lock qtLock)
{
    if (!fromOurCode(returnAddress)) {
        qtLock();
        return;
    }
    const unsigned flags = forRead ? __tsan_mutex_read_lock : 0;
    __tsan_mutex_pre_lock(lock, flags);
    qtLock();
    __tsan_mutex_post_lock(lock, flags, 0);
    noteToldReadWriteLock(lock, forRead);
}

template <typename TryLock>
bool toldReadWriteTryLock(QReadWriteLock* lock, bool forRead, void* returnAddress, TryLock qtTryLock)
{
    if (!fromOurCode(returnAddress)) {
        return qtTryLock();
    }
    const unsigned flags = (forRead ? __tsan_mutex_read_lock : 0) | __tsan_mutex_try_lock;
    __tsan_mutex_pre_lock(lock, flags);
    const bool locked = qtTryLock();
    __tsan_mutex_post_lock(lock, locked ? flags : flags | __tsan_mutex_try_lock_failed, 0);
    if (locked) {
        noteToldReadWriteLock(lock, forRead);
    }
    return locked;
}

} // namespace

void QReadWriteLock::lockForRead()
{
    MAERLUNE_QT_OWN(void (*)(QReadWriteLock*), "_ZN14QReadWriteLock11lockForReadEv");
    toldReadWriteLock(this, true, __builtin_return_address(0), [this] { qt(this); });
}

bool QReadWriteLock::tryLockForRead()
{
    MAERLUNE_QT_OWN(bool (*)(QReadWriteLock*), "_ZN14QReadWriteLock14tryLockForReadEv");
    return toldReadWriteTryLock(this, true, __builtin_return_address(0), [this] { return qt(this); });
}

bool QReadWriteLock::tryLockForRead(int timeout)
{
    MAERLUNE_QT_OWN(bool (*)(QReadWriteLock*, int), "_ZN14QReadWriteLock14tryLockForReadEi");
    return toldReadWriteTryLock(this, true, __builtin_return_address(0), [this, timeout] { return qt(this, timeout); });
}

void QReadWriteLock::lockForWrite()
{
    MAERLUNE_QT_OWN(void (*)(QReadWriteLock*), "_ZN14QReadWriteLock12lockForWriteEv");
    toldReadWriteLock(this, false, __builtin_return_address(0), [this] { qt(this); });
}

bool QReadWriteLock::tryLockForWrite()
{
    MAERLUNE_QT_OWN(bool (*)(QReadWriteLock*), "_ZN14QReadWriteLock15tryLockForWriteEv");
    return toldReadWriteTryLock(this, false, __builtin_return_address(0), [this] { return qt(this); });
}

bool QReadWriteLock::tryLockForWrite(int timeout)
{
    MAERLUNE_QT_OWN(bool (*)(QReadWriteLock*, int), "_ZN14QReadWriteLock15tryLockForWriteEi");
    return toldReadWriteTryLock(
        this, false, __builtin_return_address(0), [this, timeout] { return qt(this, timeout); });
}

void QReadWriteLock::unlock()
{
    MAERLUNE_QT_OWN(void (*)(QReadWriteLock*), "_ZN14QReadWriteLock6unlockEv");
    const ToldAs told = takeToldReadWriteLock(this);
    if (told == ToldAs::Untold)
        return qt(this);
    const unsigned flags = told == ToldAs::Read ? __tsan_mutex_read_lock : 0;
    __tsan_mutex_pre_unlock(this, flags);
    qt(this);
    __tsan_mutex_post_unlock(this, flags);
}

// A recursive lock of ours is told as one from its construction; the destructor ends what the
// sanitizer knows of the lock (a new one may be made at its address). Locks that Qt's libraries
// make (a static one of Qt D-Bus is made on its thread and destroyed at the exit) stay untold.
extern "C" void maerluneTsanQReadWriteLockCreateComplete(
    QReadWriteLock* lock, QReadWriteLock::RecursionMode mode) __asm__("_ZN14QReadWriteLockC1ENS_13RecursionModeE");
extern "C" void maerluneTsanQReadWriteLockCreateBase(QReadWriteLock* lock, QReadWriteLock::RecursionMode mode) __asm__(
    "_ZN14QReadWriteLockC2ENS_13RecursionModeE");
extern "C" void maerluneTsanQReadWriteLockDestroyComplete(QReadWriteLock* lock) __asm__("_ZN14QReadWriteLockD1Ev");
extern "C" void maerluneTsanQReadWriteLockDestroyBase(QReadWriteLock* lock) __asm__("_ZN14QReadWriteLockD2Ev");

namespace {

unsigned readWriteLockFlags(QReadWriteLock::RecursionMode mode)
{
    return mode == QReadWriteLock::Recursive ? __tsan_mutex_write_reentrant | __tsan_mutex_read_reentrant : 0;
}

} // namespace

extern "C" void maerluneTsanQReadWriteLockCreateComplete(QReadWriteLock* lock, QReadWriteLock::RecursionMode mode)
{
    MAERLUNE_QT_OWN(
        void (*)(QReadWriteLock*, QReadWriteLock::RecursionMode), "_ZN14QReadWriteLockC1ENS_13RecursionModeE");
    qt(lock, mode);
    if (fromOurCode(__builtin_return_address(0)))
        __tsan_mutex_create(lock, readWriteLockFlags(mode));
}

extern "C" void maerluneTsanQReadWriteLockCreateBase(QReadWriteLock* lock, QReadWriteLock::RecursionMode mode)
{
    MAERLUNE_QT_OWN(
        void (*)(QReadWriteLock*, QReadWriteLock::RecursionMode), "_ZN14QReadWriteLockC2ENS_13RecursionModeE");
    qt(lock, mode);
    if (fromOurCode(__builtin_return_address(0)))
        __tsan_mutex_create(lock, readWriteLockFlags(mode));
}

extern "C" void maerluneTsanQReadWriteLockDestroyComplete(QReadWriteLock* lock)
{
    MAERLUNE_QT_OWN(void (*)(QReadWriteLock*), "_ZN14QReadWriteLockD1Ev");
    if (fromOurCode(__builtin_return_address(0)))
        __tsan_mutex_destroy(lock, 0);
    qt(lock);
}

extern "C" void maerluneTsanQReadWriteLockDestroyBase(QReadWriteLock* lock)
{
    MAERLUNE_QT_OWN(void (*)(QReadWriteLock*), "_ZN14QReadWriteLockD2Ev");
    if (fromOurCode(__builtin_return_address(0)))
        __tsan_mutex_destroy(lock, 0);
    qt(lock);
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

// QThreadPool: a runnable crosses to a pool thread through Qt's queue, and its end reaches
// waitForDone through Qt's lock. Each runnable started from outside Qt Core (our code, and
// Qt Concurrent's engines, whose kernels are compiled into our code) runs inside a wrapper
// that is told as handed over when it starts and as done when it ends; tryTake finds the
// wrapper of the runnable it is given.

namespace {

// The table's own lock and accesses are hidden from the sanitizer: it would otherwise order
// every two threads that start or run pooled work, and hide their races.
class Untold
{
public:
    Untold()
    {
        AnnotateIgnoreSyncBegin(__FILE__, __LINE__);
        AnnotateIgnoreReadsBegin(__FILE__, __LINE__);
        AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
    }
    ~Untold()
    {
        AnnotateIgnoreWritesEnd(__FILE__, __LINE__);
        AnnotateIgnoreReadsEnd(__FILE__, __LINE__);
        AnnotateIgnoreSyncEnd(__FILE__, __LINE__);
    }
    Untold(const Untold&) = delete;
    Untold& operator=(const Untold&) = delete;
};

class HandedRunnable final : public QRunnable
{
public:
    HandedRunnable(QRunnable* inner, QThreadPool* pool)
        : m_inner(inner)
        , m_pool(pool)
    {
        setAutoDelete(true);
        __tsan_release(this);
    }

    // Dropped from a queue by QThreadPool::clear() before it ran.
    ~HandedRunnable() override
    {
        if (m_inner) {
            forget(m_inner, this);
            if (m_inner->autoDelete())
                delete m_inner;
        }
    }

    void run() override
    {
        __tsan_acquire(this);
        forget(m_inner, this);
        QRunnable* const inner = m_inner;
        m_inner = nullptr;
        const bool deleteInner = inner->autoDelete();
        inner->run();
        if (deleteInner)
            delete inner;
        __tsan_release(m_pool);
    }

    // The wrapper of @p inner that waits in a queue, taken out of the table.
    static HandedRunnable* take(QRunnable* inner)
    {
        const Untold untold;
        std::lock_guard<std::mutex> locker(tableMutex());
        const auto found = table().find(inner);
        if (found == table().end())
            return nullptr;
        HandedRunnable* const handed = found->second;
        table().erase(found);
        return handed;
    }

    static void remember(QRunnable* inner, HandedRunnable* handed)
    {
        const Untold untold;
        std::lock_guard<std::mutex> locker(tableMutex());
        table()[inner] = handed;
    }

    QRunnable* m_inner;

private:
    static void forget(QRunnable* inner, HandedRunnable* handed)
    {
        const Untold untold;
        std::lock_guard<std::mutex> locker(tableMutex());
        const auto found = table().find(inner);
        if (found != table().end() && found->second == handed)
            table().erase(found);
    }

    // Leaked on purpose: pool threads may still run at the process's exit.
    static std::mutex& tableMutex()
    {
        static auto* mutex = new std::mutex;
        return *mutex;
    }
    static std::unordered_map<QRunnable*, HandedRunnable*>& table()
    {
        static auto* map = new std::unordered_map<QRunnable*, HandedRunnable*>;
        return *map;
    }

    QThreadPool* m_pool;
};

} // namespace

void QThreadPool::start(QRunnable* runnable, int priority)
{
    MAERLUNE_QT_OWN(void (*)(QThreadPool*, QRunnable*, int), "_ZN11QThreadPool5startEP9QRunnablei");
    if (!runnable)
        return qt(this, runnable, priority);
    auto* handed = new HandedRunnable(runnable, this);
    HandedRunnable::remember(runnable, handed);
    qt(this, handed, priority);
}

bool QThreadPool::tryStart(QRunnable* runnable)
{
    MAERLUNE_QT_OWN(bool (*)(QThreadPool*, QRunnable*), "_ZN11QThreadPool8tryStartEP9QRunnable");
    if (!runnable)
        return qt(this, runnable);
    auto* handed = new HandedRunnable(runnable, this);
    HandedRunnable::remember(runnable, handed);
    if (qt(this, handed))
        return true;
    HandedRunnable::take(runnable);
    handed->m_inner = nullptr;
    delete handed;
    return false;
}

bool QThreadPool::tryTake(QRunnable* runnable)
{
    MAERLUNE_QT_OWN(bool (*)(QThreadPool*, QRunnable*), "_ZN11QThreadPool7tryTakeEP9QRunnable");
    HandedRunnable* const handed = HandedRunnable::take(runnable);
    if (!handed)
        return qt(this, runnable);
    if (!qt(this, handed)) {
        HandedRunnable::remember(runnable, handed);
        return false;
    }
    // Taken out of the queue before it ran: the caller owns the runnable again.
    handed->m_inner = nullptr;
    delete handed;
    return true;
}

// Qt's own cancel() would not find a wrapped runnable in its queue.
void QThreadPool::cancel(QRunnable* runnable)
{
    if (tryTake(runnable) && runnable->autoDelete())
        delete runnable;
}

void QThreadPool::start(std::function<void()> functionToRun, int priority)
{
    MAERLUNE_QT_OWN(void (*)(QThreadPool*, std::function<void()>, int), "_ZN11QThreadPool5startESt8functionIFvvEEi");
    auto handedOver = std::make_shared<char>();
    std::function<void()> wrapped = [this, handedOver, step = std::move(functionToRun)]() {
        char* told = nullptr;
        {
            // The capture is read to find what to acquire; it is ordered by that acquire.
            const Untold untold;
            told = handedOver.get();
        }
        __tsan_acquire(told);
        step();
        __tsan_release(this);
    };
    __tsan_release(handedOver.get());
    qt(this, std::move(wrapped), priority);
}

bool QThreadPool::waitForDone(int msecs)
{
    MAERLUNE_QT_OWN(bool (*)(QThreadPool*, int), "_ZN11QThreadPool11waitForDoneEi");
    const bool done = qt(this, msecs);
    if (done)
        __tsan_acquire(this);
    return done;
}

// Queued signals: a signal of ours connected to an object of another thread is copied into a
// posted event inside Qt Core and its slot runs there, out of the sanitizer's sight. Every
// emission of a signal goes through QMetaObject::activate (moc's code calls it), told here as
// a release at the sender's sync point, before Qt copies the arguments and again once it has
// (so that the copies are covered); every queued call that reaches an object acquires at its
// sender's sync point before its slot runs (Qt's own event callback, which runs on the
// receiver's thread for each event it delivers). A queued call that arrives while an emission
// of its sync point is still under way on another thread (the receiving thread was quicker
// than the sender) waits for that emission to end first, for a moment at most (a blocking
// queued connection waits for the slot inside its emission).

namespace {

constexpr std::size_t syncPoints = 4096;

// The sync points: slots of a table that is never freed, since a sender may be gone before
// its queued calls run (a pooled selector emits its rows and is deleted), and the sanitizer
// forgets what was released at an address when its memory is freed. Two senders of one slot
// are ordered with each other's calls too: 4096 slots keep that rare.
std::size_t syncIndexOf(const void* sender)
{
    return (reinterpret_cast<std::uintptr_t>(sender) >> 4) % syncPoints;
}

void* syncPoint(std::size_t index)
{
    static char points[syncPoints];
    return &points[index];
}

// How many emissions of each sync point are under way (relaxed: they order nothing, the
// releases do), and how many this thread is inside.
std::atomic<int> emissionsUnderWay[syncPoints];
thread_local int ownEmissions = 0;

void* futuresPoint();

// Calls queued by QMetaObject::invokeMethod carry no sender: they share one stand-in sender,
// whose sync point the invocations release.
const QObject* senderlessCalls()
{
    static const char token = 0;
    return reinterpret_cast<const QObject*>(&token);
}

// Qt's callback for every event it delivers, on the receiver's thread: a queued call acquires
// at its sender's sync point, a future's call-out at the futures' one (see below).
bool acquireQueuedCall(void** data)
{
    auto* event = static_cast<QEvent*>(data[1]);
    if (!event)
        return false;
    // The event was made on the posting thread and reached this one through Qt's queue, whose
    // lock the sanitizer does not see: the two fields read here are read outside its sight
    // (what the receiver then reads is ordered by the acquire below).
    AnnotateIgnoreReadsBegin(__FILE__, __LINE__);
    const QEvent::Type type = event->type();
    const QObject* sender = type == QEvent::MetaCall ? static_cast<QMetaCallEvent*>(event)->sender() : nullptr;
    AnnotateIgnoreReadsEnd(__FILE__, __LINE__);
    if (type == QEvent::FutureCallOut) {
        __tsan_acquire(futuresPoint());
        return false;
    }
    // An object deleted later drops the queued invocations still waiting for it, and frees
    // their arguments here, on its own thread: those copies were made on the invoking thread
    // (a call's start queued to a media thread that ends before it runs) and reach this one
    // through the same queue.
    if ((!sender && type == QEvent::MetaCall) || type == QEvent::DeferredDelete)
        sender = senderlessCalls();
    if (!sender)
        return false;
    const std::size_t index = syncIndexOf(sender);
    if (ownEmissions == 0 && emissionsUnderWay[index].load(std::memory_order_relaxed) > 0) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
        while (emissionsUnderWay[index].load(std::memory_order_relaxed) > 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
    }
    __tsan_acquire(syncPoint(index));
    return false;
}

// Registered as the library is loaded, before any event is sent.
const bool queuedCallsTold = QInternal::registerCallback(QInternal::EventNotifyCallback, acquireQueuedCall);

// Runs one emission of @p sender between its releases.
template <typename Run>
void toldEmission(const QObject* sender, Run run)
{
    const std::size_t index = syncIndexOf(sender);
    __tsan_release(syncPoint(index));
    emissionsUnderWay[index].fetch_add(1, std::memory_order_relaxed);
    ++ownEmissions;
    run();
    --ownEmissions;
    __tsan_release(syncPoint(index));
    emissionsUnderWay[index].fetch_sub(1, std::memory_order_relaxed);
}

} // namespace

void QMetaObject::activate(QObject* sender, const QMetaObject* meta, int localSignalIndex, void** argv)
{
    MAERLUNE_QT_OWN(void (*)(QObject*, const QMetaObject*, int, void**), "_ZN11QMetaObject8activateEP7QObjectPKS_iPPv");
    toldEmission(sender, [&] { qt(sender, meta, localSignalIndex, argv); });
}

void QMetaObject::activate(QObject* sender, int signalIndex, void** argv)
{
    MAERLUNE_QT_OWN(void (*)(QObject*, int, void**), "_ZN11QMetaObject8activateEP7QObjectiPPv");
    toldEmission(sender, [&] { qt(sender, signalIndex, argv); });
}

void QMetaObject::activate(QObject* sender, int signalOffset, int localSignalIndex, void** argv)
{
    MAERLUNE_QT_OWN(void (*)(QObject*, int, int, void**), "_ZN11QMetaObject8activateEP7QObjectiiPPv");
    toldEmission(sender, [&] { qt(sender, signalOffset, localSignalIndex, argv); });
}

// Queued invocations: QMetaObject::invokeMethod copies its arguments into a posted event as a
// queued signal does, and is told the same way, at the stand-in sender of sender-less calls.
bool QMetaObject::invokeMethod(QObject* object, const char* member, Qt::ConnectionType type, QGenericReturnArgument ret,
    QGenericArgument val0, QGenericArgument val1, QGenericArgument val2, QGenericArgument val3, QGenericArgument val4,
    QGenericArgument val5, QGenericArgument val6, QGenericArgument val7, QGenericArgument val8, QGenericArgument val9)
{
    MAERLUNE_QT_OWN(bool (*)(QObject*, const char*, Qt::ConnectionType, QGenericReturnArgument, QGenericArgument,
                        QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument,
                        QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument),
        "_ZN11QMetaObject12invokeMethodEP7QObjectPKcN2Qt14ConnectionTypeE22QGenericReturnArgument16QGenericArgumentS7_"
        "S7_S7_S7_S7_S7_S7_S7_S7_");
    bool invoked = false;
    toldEmission(senderlessCalls(),
        [&] { invoked = qt(object, member, type, ret, val0, val1, val2, val3, val4, val5, val6, val7, val8, val9); });
    return invoked;
}

bool QMetaObject::invokeMethodImpl(
    QObject* object, QtPrivate::QSlotObjectBase* slot, Qt::ConnectionType type, void* ret)
{
    MAERLUNE_QT_OWN(bool (*)(QObject*, QtPrivate::QSlotObjectBase*, Qt::ConnectionType, void*),
        "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv");
    bool invoked = false;
    toldEmission(senderlessCalls(), [&] { invoked = qt(object, slot, type, ret); });
    return invoked;
}

// Futures: a pooled task reports its results and its end into the future's shared state under
// Qt Core's lock, and the future's holders read them after a wait, or after the watcher's
// call-out event. Every report is told as a release at one sync point of all futures, and every
// wait and call-out acquires there (one point for all: the future's shared state is private
// to Qt, and futures are few).

namespace {

void* futuresPoint()
{
    static char point;
    return &point;
}

} // namespace

void QFutureInterfaceBase::reportFinished()
{
    MAERLUNE_QT_OWN(void (*)(QFutureInterfaceBase*), "_ZN20QFutureInterfaceBase14reportFinishedEv");
    __tsan_release(futuresPoint());
    qt(this);
}

void QFutureInterfaceBase::reportResultsReady(int beginIndex, int endIndex)
{
    MAERLUNE_QT_OWN(void (*)(QFutureInterfaceBase*, int, int), "_ZN20QFutureInterfaceBase18reportResultsReadyEii");
    __tsan_release(futuresPoint());
    qt(this, beginIndex, endIndex);
}

void QFutureInterfaceBase::waitForFinished()
{
    MAERLUNE_QT_OWN(void (*)(QFutureInterfaceBase*), "_ZN20QFutureInterfaceBase15waitForFinishedEv");
    qt(this);
    __tsan_acquire(futuresPoint());
}

void QFutureInterfaceBase::waitForResult(int resultIndex)
{
    MAERLUNE_QT_OWN(void (*)(QFutureInterfaceBase*, int), "_ZN20QFutureInterfaceBase13waitForResultEi");
    qt(this, resultIndex);
    __tsan_acquire(futuresPoint());
}

// The last holder of a future's shared state frees its results (the inline destructor of
// QFutureInterface<T>), often on the pool's thread right after a holder on another thread read
// them: dropping a holder is told as a release, and the drop that frees as an acquire.
bool QFutureInterfaceBase::derefT() const
{
    MAERLUNE_QT_OWN(bool (*)(const QFutureInterfaceBase*), "_ZNK20QFutureInterfaceBase6derefTEv");
    __tsan_release(futuresPoint());
    const bool held = qt(this);
    if (!held) {
        __tsan_acquire(futuresPoint());
    }
    return held;
}
