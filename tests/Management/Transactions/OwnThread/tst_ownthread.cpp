#include "Transactions/OwnThread.h"

#include <QCoreApplication>
#include <QObject>
#include <QScopedPointer>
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
    void nothingRunsOnceTheReceiverIsGone();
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
