// The promise subset the attachment strip and the composers chain server commands with.

#include <LibCore/Promise.h>

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtTest/QtTest>
#include <stdexcept>

using LibCore::Promise;

namespace {
/// A promise settled by a timer after @p ms; rejected with a runtime_error of @p error when it is not empty.
Promise later(int ms, const QString& error = QString())
{
    // The inner lambda copies both callbacks, so the timer can still settle the chain after this
    // promise object is gone.
    return Promise([ms, error](const Promise::Resolve& resolve, const Promise::Reject& reject) {
        QTimer::singleShot(ms, [resolve, reject, error]() {
            if (error.isEmpty())
                resolve();
            else
                reject(std::make_exception_ptr(std::runtime_error(error.toStdString())));
        });
    });
}
} // namespace

class PromiseTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void handlersRunLaterInOrderAndOnlyOnce()
    {
        QStringList log;
        Promise::Resolve settle;
        // The function given to the constructor runs at once, so the resolve callback is already
        // stored when it is called below.
        Promise promise([&](const Promise::Resolve& resolve, const Promise::Reject&) { settle = resolve; });
        promise.then([&]() { log << "first"; });
        promise.then([&]() { log << "second"; });
        settle();
        // The promise is settled by now, so the second call must not run the handlers again.
        settle();
        QVERIFY(log.isEmpty()); // never inside resolve()
        QVERIFY(promise.isFulfilled());
        promise.wait();
        QTRY_COMPARE(log, (QStringList { "first", "second" }));
        QTest::qWait(10); // proves that the handlers do not run again
        QCOMPARE(log.size(), 2);
    }

    void chainsFollowReturnedPromisesAndPassRejectionsOn()
    {
        QStringList log;
        Promise chain = later(5)
                            .then([&]() {
                                log << "a";
                                // The chain takes over the outcome of the returned promise: it
                                // waits another 5 ms, is then rejected, and the next then() is
                                // skipped.
                                return later(5, QStringLiteral("refused"));
                            })
                            .then([&]() { log << "not reached"; });
        QString caught;
        // fail() returns a new promise. The handler settles that one, while the chain it was
        // called on stays rejected, as the last check shows.
        chain.fail<std::runtime_error>([&](const std::runtime_error& e) { caught = QString::fromStdString(e.what()); })
            .wait();
        QCOMPARE(log, QStringList { "a" });
        QCOMPARE(caught, QStringLiteral("refused"));
        QVERIFY(chain.isRejected());
    }

    void failHandlesOnlyItsOwnKind()
    {
        bool logicHandled = false;
        // The rejection carries a runtime_error, which is not derived from logic_error, so the
        // handler is passed over and the rejection goes on to the returned promise.
        Promise rest = later(1, QStringLiteral("x")).fail<std::logic_error>([&](const std::logic_error&) {
            logicHandled = true;
        });
        rest.wait();
        QVERIFY(!logicHandled);
        QVERIFY(rest.isRejected());

        // A handler that throws rejects the chain.
        Promise thrown = later(1).then([]() { throw std::runtime_error("boom"); });
        thrown.wait();
        QVERIFY(thrown.isRejected());
    }

    void allWaitsForEveryPromiseAndFailsOnTheFirstRejection()
    {
        // With nothing to wait for, the combined promise is fulfilled.
        QVERIFY(Promise::all({}).wait().isFulfilled());
        QVERIFY(Promise::all({ later(5), later(1), later(3) }).wait().isFulfilled());
        // The second promise is rejected after 1 ms while the first needs 30 ms; its later success
        // cannot undo the rejection.
        Promise failed = Promise::all({ later(30), later(1, QStringLiteral("no")) });
        failed.wait();
        QVERIFY(failed.isRejected());
    }

    void waitKeepsTheEventLoopRunning()
    {
        auto* object = new QObject;
        QPointer<QObject> guard(object);
        bool ticked = false;
        // The timer fires at the first chance, well within the 20 ms, but solely if wait()
        // processes events.
        QTimer::singleShot(0, [&]() {
            ticked = true;
            object->deleteLater();
        });
        later(20).wait();
        QVERIFY(ticked);
        QVERIFY(!guard); // deferred deletions happen while waiting
    }

    void workThatOutlivesItsPromiseStillSettlesTheChain()
    {
        bool reached = false;
        Promise chained = later(5).then([&]() { reached = true; }); // the first promise is a temporary
        // The handler writes to a local variable by reference, so the test has to wait here before
        // that variable goes out of scope.
        chained.wait();
        QVERIFY(reached);
    }
};

QTEST_MAIN(PromiseTest)
#include "tst_promise.moc"
