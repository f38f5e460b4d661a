#include "Utils/BackgroundWorker.h"

#include <QMutex>
#include <QRegularExpression>
#include <QSemaphore>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <memory>
#include <vector>

namespace {

// Every wait of these tests is bounded by this; a passing run never reaches it.
constexpr int kWaitMs = 10000;

// What the jobs saw: the order they ran in and the thread they ran on.
struct Journal
{
    QMutex mutex;
    std::vector<int> order;
    std::vector<QThread*> threads;
    std::atomic_int running { 0 };
    std::atomic_int maxRunning { 0 };

    void record(int id)
    {
        const int now = ++running;
        int seen = maxRunning.load();
        while (now > seen && !maxRunning.compare_exchange_weak(seen, now)) { }
        {
            QMutexLocker lock(&mutex);
            order.push_back(id);
            threads.push_back(QThread::currentThread());
        }
        --running;
    }

    std::vector<int> snapshot()
    {
        QMutexLocker lock(&mutex);
        return order;
    }
};

// A job that holds the worker until the test opens the gate. The gate opens
// itself when it goes away, so a failing test cannot leave the worker stuck.
class Gate
{
public:
    ~Gate() { open(); }

    // Queues the holding job and waits until the worker runs it.
    bool holdWorker(BackgroundWorker& worker)
    {
        worker.run([state = m_state] {
            state->started.release();
            state->opened.acquire();
            state->passed = true;
        });
        return m_state->started.tryAcquire(1, kWaitMs);
    }

    void open() { m_state->opened.release(); }
    bool passed() const { return m_state->passed; }

private:
    struct State
    {
        QSemaphore started;
        QSemaphore opened;
        std::atomic_bool passed { false };
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// A started worker that is deleted with the test function.
std::unique_ptr<BackgroundWorker> startedWorker()
{
    std::unique_ptr<BackgroundWorker> worker(BackgroundWorker::create());
    worker->start();
    return worker;
}

} // namespace

class BackgroundWorkerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void jobsRunInArrivalOrderOnTheWorkerThread()
    {
        auto worker = startedWorker();
        Journal journal;
        QSemaphore done;
        const int count = 200;
        for (int i = 0; i < count; ++i) {
            worker->run([&journal, &done, i, count] {
                journal.record(i);
                if (i == count - 1) {
                    done.release();
                }
            });
        }
        QVERIFY(done.tryAcquire(1, kWaitMs));

        std::vector<int> expected(count);
        for (int i = 0; i < count; ++i) {
            expected[size_t(i)] = i;
        }
        QCOMPARE(journal.snapshot(), expected);
        QCOMPARE(journal.maxRunning.load(), 1);
        for (QThread* thread : journal.threads) {
            QCOMPARE(thread, static_cast<QThread*>(worker.get()));
        }
    }

    void jobsFromSeveralThreadsKeepEachProducersOrder()
    {
        auto worker = startedWorker();
        Journal journal;
        QSemaphore done;
        constexpr int producers = 4;
        constexpr int perProducer = 250;
        std::vector<std::unique_ptr<QThread>> threads;
        for (int p = 0; p < producers; ++p) {
            threads.emplace_back(QThread::create([&, p] {
                for (int i = 0; i < perProducer; ++i) {
                    worker->run([&journal, &done, p, i, perProducer] {
                        journal.record(p * perProducer + i);
                        done.release();
                    });
                }
            }));
            threads.back()->start();
        }
        for (auto& thread : threads) {
            QVERIFY(thread->wait(kWaitMs));
        }
        QVERIFY(done.tryAcquire(producers * perProducer, kWaitMs));

        const std::vector<int> order = journal.snapshot();
        QCOMPARE(int(order.size()), producers * perProducer);
        std::vector<int> last(producers, -1);
        for (int id : order) {
            const int producer = id / perProducer;
            QVERIFY2(id > last[size_t(producer)], "a producer's jobs ran out of order");
            last[size_t(producer)] = id;
        }
        QCOMPARE(journal.maxRunning.load(), 1);
    }

    void aJobMayHandInFurtherJobs()
    {
        auto worker = startedWorker();
        Journal journal;
        QSemaphore done;
        BackgroundWorker* raw = worker.get();
        worker->run([raw, &journal, &done] {
            journal.record(1);
            raw->run([&journal, &done] {
                journal.record(3);
                done.release();
            });
            journal.record(2);
        });
        QVERIFY(done.tryAcquire(1, kWaitMs));
        QCOMPARE(journal.snapshot(), (std::vector<int> { 1, 2, 3 }));
    }

    void countsIgnoreTheRunningJob()
    {
        auto worker = startedWorker();
        Gate gate;
        QVERIFY(gate.holdWorker(*worker));
        QCOMPARE(worker->tasksCount(), size_t(0));
        QVERIFY(!worker->hasTasks());

        worker->run([] {});
        worker->run([] {});
        QCOMPARE(worker->tasksCount(), size_t(2));
        QVERIFY(worker->hasTasks());
        gate.open();
    }

    void cancelLetsTheRunningJobEndAndDropsTheWaitingOnes()
    {
        auto worker = startedWorker();
        Gate gate;
        std::atomic_int waitingRan { 0 };
        QVERIFY(gate.holdWorker(*worker));
        worker->run([&] { ++waitingRan; });
        worker->run([&] { ++waitingRan; });

        worker->cancel();
        QCOMPARE(worker->tasksCount(), size_t(1)); // only the job that ends the worker
        QVERIFY(!worker->isCancel()); // the worker thread has not reached it yet

        gate.open();
        QVERIFY(worker->wait(kWaitMs));
        QVERIFY(worker->isFinished());
        QVERIFY(gate.passed());
        QCOMPARE(waitingRan.load(), 0);
        QVERIFY(worker->isCancel());
    }

    void jobsAfterCancellationAreDropped()
    {
        auto worker = startedWorker();
        worker->cancel();
        QVERIFY(worker->wait(kWaitMs));
        QVERIFY(worker->isCancel());

        bool ran = false;
        worker->run([&ran] { ran = true; });
        QCOMPARE(worker->tasksCount(), size_t(0));
        QVERIFY(!worker->hasTasks());
        worker->cancel(); // already cancelled: nothing is queued again
        QCOMPARE(worker->tasksCount(), size_t(0));
        worker.reset();
        QVERIFY(!ran);
    }

    void secondCancelBeforeTheFirstRanEndsTheWorkerOnce()
    {
        auto worker = startedWorker();
        Gate gate;
        QVERIFY(gate.holdWorker(*worker));
        worker->cancel();
        worker->cancel();
        QCOMPARE(worker->tasksCount(), size_t(1));
        gate.open();
        QVERIFY(worker->wait(kWaitMs));
        QVERIFY(worker->isCancel());
        QCOMPARE(worker->tasksCount(), size_t(0));
    }

    void destroyingAStartedIdleWorkerEndsItsThread()
    {
        auto worker = startedWorker();
        QSemaphore idle;
        worker->run([&idle] { idle.release(); });
        QVERIFY(idle.tryAcquire(1, kWaitMs)); // the thread now waits on an empty queue
        BackgroundWorker* raw = worker.get();
        QVERIFY(raw->isRunning());
        worker.reset(); // the cancel job wakes the waiting thread; the destructor waits for it
    }

    void destroyingAWorkerThatNeverStartedRunsNothing()
    {
        std::atomic_int ran { 0 };
        {
            std::unique_ptr<BackgroundWorker> worker(BackgroundWorker::create());
            worker->run([&ran] { ++ran; });
            worker->run([&ran] { ++ran; });
            QCOMPARE(worker->tasksCount(), size_t(2));
        }
        QCOMPARE(ran.load(), 0);
    }

    // Jobs handed in inside (nested) wake batches reach sleeping workers once the outermost
    // batch ends: none is lost, each worker keeps the order, and a worker that goes away
    // inside the batch is not touched when it ends.
    void wakeBatchesLoseNoJob()
    {
        auto first = startedWorker();
        auto second = startedWorker();
        for (BackgroundWorker* worker : { first.get(), second.get() }) {
            QSemaphore idle;
            worker->run([&idle] { idle.release(); });
            QVERIFY(idle.tryAcquire(1, kWaitMs)); // the thread now waits on an empty queue
        }
        Journal firstJournal;
        Journal secondJournal;
        QSemaphore done;
        std::atomic_int ranOnGone { 0 };
        {
            const BackgroundWorker::WakeBatch outer;
            first->run([&firstJournal] { firstJournal.record(0); });
            {
                const BackgroundWorker::WakeBatch inner;
                for (int i = 1; i < 4; ++i) {
                    first->run([&firstJournal, i] { firstJournal.record(i); });
                    second->run([&secondJournal, i] { secondJournal.record(i); });
                }
            }
            first->run([&done] { done.release(); });
            second->run([&done] { done.release(); });

            std::unique_ptr<BackgroundWorker> gone(BackgroundWorker::create());
            gone->start();
            gone->run([&ranOnGone] { ++ranOnGone; });
            gone.reset();
        }
        QVERIFY(done.tryAcquire(2, kWaitMs));
        QCOMPARE(firstJournal.snapshot(), (std::vector<int> { 0, 1, 2, 3 }));
        QCOMPARE(secondJournal.snapshot(), (std::vector<int> { 1, 2, 3 }));

        // Outside a batch every job wakes its worker again.
        first->run([&done] { done.release(); });
        QVERIFY(done.tryAcquire(1, kWaitMs));
    }

    void anEmptyJobIsRefused()
    {
        auto worker = startedWorker();
        Gate gate;
        QVERIFY(gate.holdWorker(*worker));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("(?s)^Assertion Failed!.*empty job")));
        worker->run(BackgroundWorker::Job());
        QCOMPARE(worker->tasksCount(), size_t(0));
        gate.open();

        // The worker still runs what comes next.
        QSemaphore done;
        worker->run([&done] { done.release(); });
        QVERIFY(done.tryAcquire(1, kWaitMs));
    }
};

QTEST_GUILESS_MAIN(BackgroundWorkerTest)
#include "tst_backgroundworker.moc"
