// The typed promises of the chat subsystems: what settles them (futures of a pool, values, the
// executor), how chains pass values and rejections on, and where and when continuations run.

#include "LibCore/RunOnPool.h"
#include "Transactions/OwnThread.h"
#include "Transactions/QtPromise/QPromise.h"

#include <QFutureInterface>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <stdexcept>

namespace {

// Qt carries an exception from one thread to another by cloning it and calling raise() later. Both
// overrides are needed for that: without them the object would arrive as a plain QException and
// handlers for Refusal would not match. The code tells the tests which refusal came through.
class Refusal : public QException
{
public:
    explicit Refusal(int code = 0)
        : code(code)
    {
    }
    // Throws a copy with the static type Refusal, which is what lets a handler taking const
    // Refusal& catch it.
    void raise() const override { throw *this; }
    Refusal* clone() const override { return new Refusal(*this); }
    int code;
};

QFuture<int> cancelledFuture()
{
    // A future that is cancelled without a result. Cancelling alone does not finish it, so
    // reportFinished() has to follow for anyone waiting on its end.
    QFutureInterface<int> interface;
    interface.reportStarted();
    interface.reportCanceled();
    interface.reportFinished();
    return interface.future();
}

/// "fulfilled <value>" or "rejected <what>" once @p promise settled.
template <typename T>
QString outcome(const QtPromise::QPromise<T>& promise)
{
    // Exactly one handler sets the text, since a fail() that has caught turns the chain back to
    // fulfilled and the later ones are skipped. The order runs from specific to general: Refusal
    // is also a std::exception, so the general handler placed first would take it and lose the
    // code. Capturing the local by reference works because wait() returns only after the chain has
    // settled.
    QString text;
    promise.then([&text](const T& value) { text = QStringLiteral("fulfilled %1").arg(value); })
        .fail([&text](const Refusal& error) { text = QStringLiteral("rejected Refusal %1").arg(error.code); })
        .fail([&text](const QtPromise::QPromiseCanceledException&) { text = QStringLiteral("rejected canceled"); })
        .fail([&text](const std::exception& error) { text = QStringLiteral("rejected %1").arg(error.what()); })
        .fail([&text]() { text = QStringLiteral("rejected other"); })
        .wait();
    return text;
}

} // namespace

class TestQtPromise : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aFutureOfAPoolSettlesThePromiseInTheAttachingThreadsLoop()
    {
        QThreadPool pool;
        pool.setMaxThreadCount(1);
        // The task blocks on this semaphore, so the promise is certain to be pending when
        // isPending() is checked.
        QSemaphore release;
        const QFuture<int> future = LibCore::RunOnPool(&pool, [&release]() {
            release.acquire();
            return 42;
        });
        const auto promise = QtPromise::resolve(future);
        QVERIFY(promise.isPending());
        QThread* ranOn = nullptr;
        // Set while then() is being called and cleared before the task is released; the
        // continuation copies it, which shows whether it ran inside then() itself.
        bool attaching = true;
        bool ranWhileAttaching = false;
        const auto chained = promise.then([&](int value) {
            ranOn = QThread::currentThread();
            ranWhileAttaching = attaching;
            return value + 1;
        });
        attaching = false;
        release.release();
        // The wait inside outcome() runs this thread's event loop, where the continuation is
        // delivered: 42 from the pool plus 1 gives 43.
        QCOMPARE(outcome(chained), QStringLiteral("fulfilled 43"));
        // The value was computed on a pool thread, yet the continuation must run on the thread
        // that attached it.
        QCOMPARE(ranOn, QThread::currentThread());
        QVERIFY(!ranWhileAttaching);
    }

    void aFinishedFutureAndAValueStillSettleContinuationsLater()
    {
        bool ran = false;
        // Even with the value already there, the handler must not run inside then(); it needs a
        // turn of the event loop, which QTRY_VERIFY provides. The discarded promise does not
        // cancel the continuation.
        QtPromise::resolve(1).then([&ran](int) { ran = true; });
        QVERIFY(!ran);
        QTRY_VERIFY(ran);

        // The same rule for a future that had finished before the promise was made from it.
        QFutureInterface<QString> interface;
        interface.reportStarted();
        interface.reportResult(QStringLiteral("done"));
        interface.reportFinished();
        QString seen;
        const auto promise = QtPromise::resolve(interface.future()).then([&seen](const QString& text) { seen = text; });
        QVERIFY(seen.isEmpty());
        promise.wait();
        QCOMPARE(seen, QStringLiteral("done"));
    }

    void aCancelledFutureRejectsWithTheCancellation()
    {
        QCOMPARE(outcome(QtPromise::resolve(cancelledFuture())), QStringLiteral("rejected canceled"));
        // A pool that never runs the task: its future is cancelled before it starts.
        QThreadPool pool;
        // With a single thread, the first task occupies the pool and the second stays queued, so
        // cancel() is certain to reach it before it starts. Releasing the semaphore afterwards
        // lets the pool get to the queued task and finish its future without running the function.
        pool.setMaxThreadCount(1);
        QSemaphore hold;
        LibCore::RunOnPool(&pool, [&hold]() { hold.acquire(); });
        QFuture<int> queued = LibCore::RunOnPool(&pool, []() { return 7; });
        queued.cancel();
        hold.release();
        QCOMPARE(outcome(QtPromise::resolve(queued)), QStringLiteral("rejected canceled"));
    }

    void aFutureCarryingAnExceptionRejectsWithIt()
    {
        // The exception is reported before the finish, in the order a real task would do it. The
        // promise must reject with the Refusal itself and its code 5, not with a generic error.
        QFutureInterface<int> interface;
        interface.reportStarted();
        interface.reportException(Refusal(5));
        interface.reportFinished();
        QCOMPARE(outcome(QtPromise::resolve(interface.future())), QStringLiteral("rejected Refusal 5"));
    }

    void theExecutorSettlesOnceAndItsExceptionRejects()
    {
        // The first call settles the promise; the later reject and the resolve(3) have no effect,
        // so the value remains 1.
        const QtPromise::QPromise<int> twice(
            [](const QtPromise::QPromiseResolve<int>& resolve, const QtPromise::QPromiseReject<int>& reject) {
                resolve(1);
                reject(Refusal(2));
                resolve(3);
            });
        QCOMPARE(outcome(twice), QStringLiteral("fulfilled 1"));

        const QtPromise::QPromise<int> rejected(
            [](const QtPromise::QPromiseResolve<int>&, const QtPromise::QPromiseReject<int>& reject) {
                reject(Refusal(9));
            });
        QCOMPARE(outcome(rejected), QStringLiteral("rejected Refusal 9"));

        // An executor may take the resolve argument alone. An exception that escapes it becomes
        // the rejection and does not reach the code constructing the promise.
        const QtPromise::QPromise<int> throwing(
            [](const QtPromise::QPromiseResolve<int>&) { throw std::runtime_error("executor failed"); });
        QCOMPARE(outcome(throwing), QStringLiteral("rejected executor failed"));
    }

    void thenFollowsReturnedPromisesAndFutures()
    {
        // Captured by reference in a handler that runs only later, inside outcome(), so the pool
        // has to outlive that call.
        QThreadPool pool;
        // The returned promise is unwrapped: the chain settles with 20 and is a promise of int,
        // not a promise of a promise.
        const auto viaPromise = QtPromise::resolve(2).then([](int value) { return QtPromise::resolve(value * 10); });
        QCOMPARE(outcome(viaPromise), QStringLiteral("fulfilled 20"));

        const auto viaFuture = QtPromise::resolve(3).then(
            [&pool](int value) { return LibCore::RunOnPool(&pool, [value]() { return value * 100; }); });
        QCOMPARE(outcome(viaFuture), QStringLiteral("fulfilled 300"));

        // The value type of the chain follows the handler's return type, int to QString or to
        // void; the assertions check this at compile time.
        const auto toText = QtPromise::resolve(4).then([](int value) { return QString::number(value); });
        static_assert(std::is_same_v<std::decay_t<decltype(toText)>, QtPromise::QPromise<QString>>);
        const auto toVoid = QtPromise::resolve(4).then([](int) {});
        static_assert(std::is_same_v<std::decay_t<decltype(toVoid)>, QtPromise::QPromise<void>>);
        // outcome() needs a value to print, so the void chain is checked with a flag and a handler
        // without arguments.
        bool voidRan = false;
        toVoid.then([&voidRan]() { voidRan = true; }).wait();
        QVERIFY(voidRan);
    }

    void aRejectionSkipsFulfilmentHandlersAndAThrowingHandlerRejects()
    {
        bool skipped = true;
        const auto passed = QtPromise::QPromise<int>::reject(Refusal(1)).then([&skipped](int value) {
            skipped = false;
            return value;
        });
        QCOMPARE(outcome(passed), QStringLiteral("rejected Refusal 1"));
        QVERIFY(skipped);

        // The explicit return type is needed: a lambda that only throws would be deduced as void,
        // and the chain would no longer be a promise of int.
        const auto thrown = QtPromise::resolve(1).then([](int) -> int { throw Refusal(4); });
        QCOMPARE(outcome(thrown), QStringLiteral("rejected Refusal 4"));

        // A rejected promise returned from a handler rejects the chain in the same way as a throw.
        const auto rejectedInner
            = QtPromise::resolve(1).then([](int) { return QtPromise::QPromise<int>::reject(Refusal(6)); });
        QCOMPARE(outcome(rejectedInner), QStringLiteral("rejected Refusal 6"));
    }

    void failCatchesOnlyItsExceptionTypeAndMayRecover()
    {
        bool wrongHandler = false;
        // Refusal does not derive from std::runtime_error, so the first fail() is passed over and
        // the rejection moves on. The second returns 3 * 2, and that value fulfils the chain with
        // 6.
        const auto recovered = QtPromise::QPromise<int>::reject(Refusal(3))
                                   .fail([&wrongHandler](const std::runtime_error&) {
                                       wrongHandler = true;
                                       return -1;
                                   })
                                   .fail([](const Refusal& error) { return error.code * 2; });
        QCOMPARE(outcome(recovered), QStringLiteral("fulfilled 6"));
        QVERIFY(!wrongHandler);

        // With nothing to catch, fail() passes the value 8 through and its handler's 0 is never
        // used.
        const auto untouched = QtPromise::resolve(8).fail([](const Refusal&) { return 0; });
        QCOMPARE(outcome(untouched), QStringLiteral("fulfilled 8"));

        const auto byPromise
            = QtPromise::QPromise<int>::reject(Refusal(1)).fail([](const Refusal&) { return QtPromise::resolve(11); });
        QCOMPARE(outcome(byPromise), QStringLiteral("fulfilled 11"));
    }

    void finallyRunsEitherWayAndKeepsTheOutcome()
    {
        int runs = 0;
        // The handler takes no argument and its lack of a result does not matter: the 5 passes
        // through. The counter reaches 2 because the rejected promise below runs its handler too.
        const auto fulfilled = QtPromise::resolve(5).finally([&runs]() { ++runs; });
        QCOMPARE(outcome(fulfilled), QStringLiteral("fulfilled 5"));
        const auto rejected = QtPromise::QPromise<int>::reject(Refusal(2)).finally([&runs]() { ++runs; });
        QCOMPARE(outcome(rejected), QStringLiteral("rejected Refusal 2"));
        QCOMPARE(runs, 2);

        // The outcome is kept only if the handler succeeds. A throw, or a returned promise that
        // rejects, replaces the 5 with the new rejection.
        const auto throwing = QtPromise::resolve(5).finally([]() { throw Refusal(7); });
        QCOMPARE(outcome(throwing), QStringLiteral("rejected Refusal 7"));
        const auto waitsForPromise
            = QtPromise::resolve(5).finally([]() { return QtPromise::QPromise<int>::reject(Refusal(8)); });
        QCOMPARE(outcome(waitsForPromise), QStringLiteral("rejected Refusal 8"));
    }

    void eachVisitsTheElementsInOrderAndPassesTheSequenceOn()
    {
        QStringList visits;
        // The visitor gets each value with its index from 0, and its own result is not passed on:
        // the next handler still receives the whole list and counts 3.
        const auto promise
            = QtPromise::resolve(QList<int> { 4, 5, 6 })
                  .each([&visits](int value, int index) { visits << QStringLiteral("%1@%2").arg(value).arg(index); })
                  .then([](const QList<int>& values) { return values.size(); });
        QCOMPARE(outcome(promise), QStringLiteral("fulfilled 3"));
        QCOMPARE(visits, (QStringList { "4@0", "5@1", "6@2" }));
    }

    void allGathersInOrderAndRejectsWithTheFirstRejection()
    {
        QThreadPool pool;
        pool.setMaxThreadCount(2);
        QVector<QtPromise::QPromise<int>> promises;
        for (int i = 1; i <= 3; ++i) {
            promises << QtPromise::resolve(LibCore::RunOnPool(&pool, [i]() {
                // The sleeps are 30, 15 and 10 ms, so on two threads the first task tends to end
                // last. The joined text must still be "123", because results are placed by
                // position and not by time of completion.
                QThread::msleep(static_cast<unsigned long>(30 / i));
                return i;
            }));
        }
        QString joined;
        QtPromise::all(promises)
            .then([&joined](const QVector<int>& values) {
                for (int value : values) {
                    joined += QString::number(value);
                }
            })
            .wait();
        QCOMPARE(joined, QStringLiteral("123"));

        // The three earlier promises have succeeded by now; a single rejection is enough to reject
        // the whole.
        promises << QtPromise::QPromise<int>::reject(Refusal(12));
        const auto rejected = QtPromise::all(promises).then([](const QVector<int>& values) { return values.size(); });
        QCOMPARE(outcome(rejected), QStringLiteral("rejected Refusal 12"));

        // An empty list has nothing to wait for and must fulfil with an empty vector, not stay
        // pending.
        const auto none = QtPromise::all(QVector<QtPromise::QPromise<int>>()).then([](const QVector<int>& values) {
            return values.size();
        });
        QCOMPARE(outcome(none), QStringLiteral("fulfilled 0"));
    }

    void aContinuationAttachedOnAWorkerThreadRunsOnThatWorker()
    {
        QThread worker;
        worker.start();
        QObject anchor;
        anchor.moveToThread(&worker);
        // Atomic because the worker writes it while the test thread polls it.
        std::atomic<QThread*> ranOn { nullptr };
        QSemaphore attached;
        QFutureInterface<int> interface;
        interface.reportStarted();
        const QFuture<int> future = interface.future();
        // Posts the attaching step to the worker through an object living there. The future is
        // captured by value, so the lambda holds its own handle to the shared state.
        laterOnOwnThread(&anchor, [&ranOn, &attached, future]() {
            QtPromise::resolve(future).then([&ranOn](int) { ranOn = QThread::currentThread(); });
            attached.release();
        });
        // Reporting the result only after this point guarantees that the continuation was attached
        // to a pending promise. The result then comes from the test thread, which makes the
        // expected thread differ from the reporting one.
        attached.acquire();
        interface.reportResult(1);
        interface.reportFinished();
        QTRY_COMPARE(ranOn.load(), &worker);
        // The loop must be stopped and the thread joined before the locals go away, as destroying
        // a QThread that is still running aborts the program.
        worker.quit();
        worker.wait();
    }
};

QTEST_GUILESS_MAIN(TestQtPromise)
#include "tst_qtpromise.moc"
