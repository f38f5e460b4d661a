// Server commands run as promises: a command reports its answer on the account's worker
// thread, the promise lives on the thread that made it, and a command that goes without an
// answer still ends the wait.

#include "Storage/StorageCommands.h"

#include <QThread>
#include <QtTest>

namespace {

/// The shape of a server command as the promise sees it: exec(), the two outcomes, the error.
class FakeCommand : public QObject
{
    Q_OBJECT

public:
    void exec() { ++execs; }
    TransactionErrorInfo errorInfo() const { return TransactionErrorInfo(403, QStringLiteral("refused"), QString()); }
    int execs = 0;

Q_SIGNALS:
    void succeeded();
    void failed();
};

/// Emits @p signal of @p command on a thread of its own and returns once that thread ended.
template <typename Signal>
void emitOnAnotherThread(FakeCommand* command, Signal signal)
{
    QThread* worker = QThread::create([command, signal]() { Q_EMIT(command->*signal)(); });
    worker->start();
    QVERIFY(worker->wait(10000));
    delete worker;
}

} // namespace

class CommandPromiseTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anOutcomeFromTheWorkerSettlesThePromiseOnItsOwnThread_data()
    {
        QTest::addColumn<bool>("success");
        QTest::newRow("succeeded") << true;
        QTest::newRow("failed") << false;
    }

    void anOutcomeFromTheWorkerSettlesThePromiseOnItsOwnThread()
    {
        QFETCH(bool, success);
        auto* command = new FakeCommand;
        LibCore::Promise promise = RunCommandWithPromise(command);
        QCOMPARE(command->execs, 1);
        QThread* handlerThread = nullptr;
        int refusal = 0;
        LibCore::Promise chained = promise.then([&]() { handlerThread = QThread::currentThread(); })
                                       .fail<Exceptions::StorageOperationException>(
                                           [&](const Exceptions::StorageOperationException& failure) {
                                               handlerThread = QThread::currentThread();
                                               refusal = failure.errorInfo().responseCode();
                                           });
        emitOnAnotherThread(command, success ? &FakeCommand::succeeded : &FakeCommand::failed);
        // The worker has finished, yet nothing of the promise was touched from it.
        QVERIFY(promise.isPending());
        chained.wait();
        QCOMPARE(promise.isFulfilled(), success);
        QCOMPARE(handlerThread, QThread::currentThread());
        QCOMPARE(refusal, success ? 0 : 403);
        delete command;
        // Deleting the command afterwards changes nothing.
        QCoreApplication::processEvents();
        QCOMPARE(promise.isFulfilled(), success);
    }

    void aCommandThatGoesWithoutAnOutcomeEndsTheWait()
    {
        auto* command = new FakeCommand;
        LibCore::Promise promise = RunCommandWithPromise(command);
        command->deleteLater();
        // Without an end on the command's destruction this would wait for ever.
        QTRY_VERIFY_WITH_TIMEOUT(!promise.isPending(), 10000);
        QVERIFY(promise.isRejected());
        try {
            std::rethrow_exception(promise.error());
        } catch (const Exceptions::StorageOperationException& failure) {
            QCOMPARE(failure.errorInfo().responseCode(), -1);
            QVERIFY(!failure.errorInfo().toQString().isEmpty());
        } catch (...) {
            QFAIL("not a storage operation failure");
        }
    }
};

QTEST_GUILESS_MAIN(CommandPromiseTest)
#include "tst_commandpromise.moc"
