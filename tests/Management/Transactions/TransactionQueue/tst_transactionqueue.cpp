/*
 * Checks that TransactionQueue has one transaction running at a time. The first one enqueued
 * starts at once and becomes current; the others wait until finishTransaction() is called with the
 * current one. Starting is left to an agent or to a Starter function, which the tests replace with
 * a recorder or with one that answers immediately. The transactions belong to the tests and must
 * stay alive while the queue refers to them.
 */
#include "Transactions/InMessageStorage.h"
#include "Transactions/SessionRequests.h"
#include "Transactions/TransactionQueue.h"

#include <QtTest/QtTest>

#include <memory>
#include <vector>

namespace {

/// Plays the account agent: records what it was asked to start.
struct RecordingAgent
{
    // Nothing is answered here, so a started transaction stays current until the test itself
    // reports its end.
    void startTransaction(Transaction* transaction) { started.push_back(transaction); }
    std::vector<Transaction*> started;
};

} // namespace

class TestTransactionQueue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsOneAtATime();
    void finishingAnotherTransactionStartsNothing();
    void clearForgetsAndNextStartsAtOnce();
    void emptyQueueStartsNothing();
    void finishCallbackDrivesTheQueue();
    void missingAgentIsReported();
};

void TestTransactionQueue::startsOneAtATime()
{
    RecordingAgent agent;
    TransactionQueue queue(&agent);
    tran_Noop a(nullptr, nullptr), b(nullptr, nullptr), c(nullptr, nullptr);
    queue.enqueueTransaction(&a);
    queue.enqueueTransaction(&b);
    queue.enqueueTransaction(&c);
    QCOMPARE(agent.started, (std::vector<Transaction*> { &a }));
    // The running transaction is not counted as waiting: three enqueued, one started, two left.
    QCOMPARE(queue.waitingCount(), 2);

    queue.finishTransaction(&a);
    QCOMPARE(agent.started, (std::vector<Transaction*> { &a, &b }));
    queue.finishTransaction(&b);
    QCOMPARE(agent.started, (std::vector<Transaction*> { &a, &b, &c }));
    queue.finishTransaction(&c);
    QVERIFY(queue.current() == nullptr);
}

void TestTransactionQueue::finishingAnotherTransactionStartsNothing()
{
    RecordingAgent agent;
    TransactionQueue queue(&agent);
    tran_Noop a(nullptr, nullptr), b(nullptr, nullptr), stranger(nullptr, nullptr);
    queue.enqueueTransaction(&a);
    queue.enqueueTransaction(&b);
    // Only the end of the current transaction moves the queue on. This one was not enqueued, so b
    // keeps waiting.
    queue.finishTransaction(&stranger);
    QCOMPARE(queue.current(), &a);
    QCOMPARE(agent.started.size(), size_t(1));
}

void TestTransactionQueue::clearForgetsAndNextStartsAtOnce()
{
    RecordingAgent agent;
    TransactionQueue queue(&agent);
    tran_Noop a(nullptr, nullptr), b(nullptr, nullptr), c(nullptr, nullptr);
    queue.enqueueTransaction(&a);
    queue.enqueueTransaction(&b);
    // Drops b, which is waiting, and also forgets a, which is running. That is why c starts
    // without anyone finishing a.
    queue.clear();
    QCOMPARE(queue.waitingCount(), 0);
    queue.enqueueTransaction(&c);
    QCOMPARE(agent.started, (std::vector<Transaction*> { &a, &c }));
    // A late report of the forgotten transaction leaves the new current one running.
    queue.finishTransaction(&a);
    QCOMPARE(queue.current(), &c);
}

void TestTransactionQueue::emptyQueueStartsNothing()
{
    RecordingAgent agent;
    TransactionQueue queue(&agent);
    queue.startNext();
    QVERIFY(agent.started.empty());
    QVERIFY(queue.current() == nullptr);
}

void TestTransactionQueue::finishCallbackDrivesTheQueue()
{
    // The owner's finish callback reports the end first and may enqueue the next page at once.
    QObject owner;
    // Keeps every page's transaction alive, since each is still inside processInMessage() when its
    // callback requests the next. Growth of the vector moves the pointers, not the transactions.
    std::vector<std::unique_ptr<Transaction>> made;
    QStringList pages;
    std::unique_ptr<TransactionQueue> queue;
    // A named std::function lets the callback request the next page through it. The page number is
    // captured by value because the parameter is gone once this call returns.
    std::function<void(int)> requestPage = [&](int page) {
        made.push_back(std::make_unique<tran_GetSessionData>(
            QStringLiteral("page%1").arg(page), &owner, [&, page](Transaction* t) {
                // Reporting the end first frees the queue, so the page requested below starts at
                // once instead of waiting.
                queue->finishTransaction(t);
                pages.append(QString::number(page));
                if (page < 3) {
                    requestPage(page + 1);
                }
            }));
        queue->enqueueTransaction(made.back().get());
    };
    // The agent answers every started request at once with a response.
    queue = std::make_unique<TransactionQueue>(TransactionQueue::Starter([](Transaction* t) {
        InMessageStorage storage;
        t->processInMessage(storage.createFrom(XMLNode::parseString("<response/>")));
    }));
    requestPage(1);
    QCOMPARE(pages, (QStringList { "1", "2", "3" }));
    QVERIFY(queue->current() == nullptr);
}

void TestTransactionQueue::missingAgentIsReported()
{
    // The cast supplies the agent type that a plain nullptr lacks.
    TransactionQueue queue(static_cast<RecordingAgent*>(nullptr));
    tran_Noop a(nullptr, nullptr);
    // One ignoreMessage() call covers one message, and the failed assertion is expected twice. The
    // message spans several lines, so the dot must match line breaks too.
    QTest::ignoreMessage(QtCriticalMsg,
        QRegularExpression(
            QStringLiteral("Assertion Failed!.*Condition: _agent"), QRegularExpression::DotMatchesEverythingOption));
    QTest::ignoreMessage(QtCriticalMsg,
        QRegularExpression(
            QStringLiteral("Assertion Failed!.*Condition: _agent"), QRegularExpression::DotMatchesEverythingOption));
    queue.enqueueTransaction(&a);
    // A transaction that could not be started does not stay behind as current.
    QVERIFY(queue.current() == nullptr);
}

QTEST_GUILESS_MAIN(TestTransactionQueue)
#include "tst_transactionqueue.moc"
