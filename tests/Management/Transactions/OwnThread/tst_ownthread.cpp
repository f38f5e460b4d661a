#include "Transactions/OwnThread.h"

#include <QCoreApplication>
#include <QObject>
#include <QScopedPointer>
#include <QSemaphore>
#include <QStringList>
#include <QTest>
#include <QThread>

#include <atomic>

// What a completion hands to an object living on another thread.
class tst_OwnThread : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aStepOnTheReceiversThreadRunsAtOnce();
    void aStepFromAnotherThreadRunsOnTheReceiversThreadInOrder();
    void aLaterStepWaitsBehindWhatWasHandedOverBefore();
    void aStepSeesWhatItsWorkerWroteWhileTheWorkerStillRuns();
    void nothingRunsOnceTheReceiverIsGone();
    void aWaitedStepHasRunWhenTheWaitEnds();
    void aNullReceiverRunsNothing();
};

namespace {

/// Runs @p work on a thread of its own and waits for it to end.
template <typename Work>
void onAnotherThread(Work work)
{
    QScopedPointer<QThread> thread(QThread::create(work));
    thread->start();
    QVERIFY(thread->wait(10000));
}

} // namespace

void tst_OwnThread::aStepOnTheReceiversThreadRunsAtOnce()
{
    QObject receiver;
    bool ran = false;
    onOwnThread(&receiver, [&ran]() { ran = true; });
    QVERIFY(ran);
}

void tst_OwnThread::aStepFromAnotherThreadRunsOnTheReceiversThreadInOrder()
{
    // Given a receiver on this thread, when a worker hands it 50 steps,
    // then each runs here, none while the worker runs, in the order handed over.
    QObject receiver;
    QStringList seen;
    std::atomic<int> ranOnWrongThread { 0 };
    QThread* const home = QThread::currentThread();
    onAnotherThread([&]() {
        for (int i = 0; i < 50; ++i) {
            onOwnThread(&receiver, [&, i]() {
                if (QThread::currentThread() != home) {
                    ++ranOnWrongThread;
                }
                seen << QString::number(i);
            });
        }
    });
    QVERIFY(seen.isEmpty());
    QTRY_COMPARE(seen.size(), 50);
    QStringList expected;
    for (int i = 0; i < 50; ++i) {
        expected << QString::number(i);
    }
    QCOMPARE(seen, expected);
    QCOMPARE(ranOnWrongThread.load(), 0);
}

void tst_OwnThread::aLaterStepWaitsBehindWhatWasHandedOverBefore()
{
    QObject receiver;
    QStringList seen;
    onAnotherThread([&]() { onOwnThread(&receiver, [&]() { seen << QStringLiteral("from the worker"); }); });
    laterOnOwnThread(&receiver, [&]() { seen << QStringLiteral("later, from home"); });
    onOwnThread(&receiver, [&]() { seen << QStringLiteral("at once, from home"); });
    QCOMPARE(seen, QStringList { QStringLiteral("at once, from home") });
    QTRY_COMPARE(seen.size(), 3);
    QCOMPARE(seen,
        (QStringList { QStringLiteral("at once, from home"), QStringLiteral("from the worker"),
            QStringLiteral("later, from home") }));
}

void tst_OwnThread::aStepSeesWhatItsWorkerWroteWhileTheWorkerStillRuns()
{
    // Given a worker that writes a value and hands a step over, then waits for the step,
    // when the step runs here while the worker still waits,
    // then it reads the value the worker wrote (a ThreadSanitizer build reports a race when
    // the hand-over does not order the value, or the posted event itself, before the step).
    QObject receiver;
    QSemaphore stepRan;
    QString written;
    QString read;
    QScopedPointer<QThread> worker(QThread::create([&]() {
        written = QStringLiteral("from the worker");
        onOwnThread(&receiver, [&]() {
            read = written;
            stepRan.release();
        });
        stepRan.acquire();
    }));
    worker->start();
    QTRY_COMPARE_WITH_TIMEOUT(read, QStringLiteral("from the worker"), 10000);
    QVERIFY(worker->wait(10000));
}

void tst_OwnThread::aWaitedStepHasRunWhenTheWaitEnds()
{
    // Given a worker that waits for a step on this thread, when this thread runs it,
    // then the worker goes on only afterwards and sees what the step did.
    QObject receiver;
    QThread* const home = QThread::currentThread();
    QThread* ranOn = nullptr;
    QString seenAfterTheWait;
    std::atomic<bool> workerDone { false };
    QScopedPointer<QThread> worker(QThread::create([&]() {
        QString result;
        onOwnThreadAndWait(&receiver, [&]() {
            ranOn = QThread::currentThread();
            result = QStringLiteral("done");
        });
        seenAfterTheWait = result;
        workerDone = true;
    }));
    worker->start();
    QTRY_VERIFY_WITH_TIMEOUT(workerDone, 10000);
    QVERIFY(worker->wait(10000));
    QCOMPARE(ranOn, home);
    QCOMPARE(seenAfterTheWait, QStringLiteral("done"));
}

void tst_OwnThread::nothingRunsOnceTheReceiverIsGone()
{
    // Given steps handed over from a worker and from home, when the receiver is deleted
    // before they are delivered, then none of them runs.
    auto* receiver = new QObject;
    std::atomic<int> ran { 0 };
    onAnotherThread([&]() { onOwnThread(receiver, [&]() { ++ran; }); });
    laterOnOwnThread(receiver, [&]() { ++ran; });
    delete receiver;
    // A marker handed over last proves the queue was run through.
    QObject marker;
    bool markerRan = false;
    laterOnOwnThread(&marker, [&]() { markerRan = true; });
    QTRY_VERIFY(markerRan);
    QCOMPARE(ran.load(), 0);
}

void tst_OwnThread::aNullReceiverRunsNothing()
{
    bool ran = false;
    onOwnThread(nullptr, [&ran]() { ran = true; });
    laterOnOwnThread(nullptr, [&ran]() { ran = true; });
    QCoreApplication::processEvents();
    QVERIFY(!ran);
}

QTEST_GUILESS_MAIN(tst_OwnThread)

#include "tst_ownthread.moc"
