/*
 * Follows a Transaction from creation to its end and checks the order in which its hooks and
 * callbacks run. RecordingTransaction and the final callback set by adopt() append to one string
 * list, so a whole life can be compared as a list of words. A response or a break ends the
 * transaction, while data messages go to the core hook or to an override. The list is borrowed by
 * pointer and written to even by the destructor, so it must be declared before the transaction and
 * outlive it.
 */
#include "Transactions/CommonInMessages.h"
#include "Transactions/InMessageStorage.h"
#include "Transactions/Transaction.h"

#include <QtTest/QtTest>

#include <memory>

// Only the transaction manager may set the final callback; this test plays its part.
class TransactionManager
{
public:
    // Gives the free function adopt() the Badge that setFinalCallback() takes as its first
    // argument.
    static Badge<TransactionManager> badge() { return {}; }
};

namespace {

// The printable name adds a suffix to the stored one, so the tests can tell which of the two a
// Transaction method used.
class PlainRequest : public OutMessageBase
{
public:
    explicit PlainRequest(const QString& name)
        : OutMessageBase(name)
    {
    }
    QString printableName() const override { return name() + QStringLiteral("(event=start)"); }
};

/// Records what the transaction hands to its hooks, in order.
class RecordingTransaction : public Transaction
{
public:
    RecordingTransaction(Priority priority, QObject* receiver, FinishCallback finish, QStringList* log)
        : Transaction(priority, receiver, std::move(finish), new PlainRequest(QStringLiteral("folderBrowse")))
        , m_log(log)
    {
    }
    ~RecordingTransaction() override { m_log->append(QStringLiteral("deleted")); }
    // The argument is an offset in milliseconds from now, so -1 gives an end time that has already
    // passed and no waiting is needed.
    void expireNow() { setEndTime(getTransactionEndTime(-1)); }

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override
    {
        m_log->append(QStringLiteral("core:") + message->name());
    }
    void onFinished() override { m_log->append(QStringLiteral("onFinished")); }

private:
    QStringList* m_log;
};

// Turns an XML snippet into a message. The storage is built on the first call and shared by later
// ones.
QSharedPointer<InMessageBase> message(const char* xml)
{
    static InMessageStorage storage;
    return storage.createFrom(XMLNode::parseString(xml));
}

/// Starts @p transaction the way the manager does: the final callback deletes it.
void adopt(Transaction* transaction, QStringList* log)
{
    // The response code is read before the delete, since the transaction is gone afterwards. It
    // must therefore come from new, and the caller may not use its pointer once the transaction
    // has completed.
    transaction->setFinalCallback(TransactionManager::badge(), [log](Transaction* t) {
        log->append(QStringLiteral("final:%1").arg(t->responseCode()));
        delete t;
    });
}

} // namespace

class TestTransaction : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void responseCompletes_data();
    void responseCompletes();
    void dataMessagesGoToCoreOrOverride();
    void finishSkippedWhenReceiverGoneFinalStillRuns();
    void finishCallbackWithoutReceiverNeverRuns();
    void cancelAndBreak();
    void priorityTexts_data();
    void priorityTexts();
    void logFormAndRequestAccessors();
    void expiry();
};

void TestTransaction::responseCompletes_data()
{
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    QTest::newRow("no errorNum") << QByteArray("<response id=\"1\"/>") << 0 << QString();
    QTest::newRow("errorNum 0") << QByteArray("<response id=\"1\" errorNum=\"0\"/>") << 0 << QString();
    QTest::newRow("server error") << QByteArray("<response id=\"1\" errorNum=\"5\" errorText=\"mailbox exists\"/>") << 5
                                  << QStringLiteral("mailbox exists");
    // An error text alone is enough to make a failure: the code becomes 500 instead of the 0 that
    // a missing errorNum gives otherwise.
    QTest::newRow("error text without number is a failure")
        << QByteArray("<response id=\"1\" errorText=\"unknown request\"/>") << 500 << QStringLiteral("unknown request");
}

void TestTransaction::responseCompletes()
{
    QFETCH(QByteArray, response);
    QFETCH(int, code);
    QFETCH(QString, text);

    QStringList log;
    QObject receiver;
    // The start values match no row completely, so a finish callback that did not run would show
    // up as a wrong code.
    int seenCode = -1;
    QString seenText;
    bool seenSuccess = false;
    // The callback copies what it sees into locals because the transaction no longer exists when
    // the comparisons run.
    auto* transaction = new RecordingTransaction(
        Transaction::Normal, &receiver,
        [&](Transaction* t) {
            log.append(QStringLiteral("finish"));
            seenCode = t->responseCode();
            seenText = t->responseText();
            seenSuccess = t->isSuccess();
        },
        &log);
    adopt(transaction, &log);

    transaction->processInMessage(message(response.constData()));
    // The hook of the subclass runs first, then the finish callback, then the final callback,
    // which deletes. With errorNum 5 the list is onFinished, finish, final:5, deleted.
    QCOMPARE(log, (QStringList { "onFinished", "finish", QStringLiteral("final:%1").arg(code), "deleted" }));
    QCOMPARE(seenCode, code);
    QCOMPARE(seenText, text);
    QCOMPARE(seenSuccess, code == 0);
}

void TestTransaction::dataMessagesGoToCoreOrOverride()
{
    QStringList log;
    // Without a final callback nothing deletes the transaction, so it can live on the stack and
    // take several messages.
    RecordingTransaction transaction(Transaction::Normal, nullptr, nullptr, &log);
    transaction.processInMessage(message("<currentTime id=\"1\"/>"));
    // A null message is warned about and goes no further; the core log still has its single entry
    // at the end.
    QTest::ignoreMessage(QtWarningMsg, "Input argument ' \"message\" ' is null!");
    transaction.processInMessage(QSharedPointer<InMessageBase>());

    QStringList overridden;
    // Once an override is set it replaces the core hook: the alert appears in the second list and
    // not in the first.
    transaction.setMessageCallbackOverride(
        [&overridden](QSharedPointer<InMessageBase> m) { overridden.append(m->name()); });
    transaction.processInMessage(message("<alert id=\"1\">hi</alert>"));
    QCOMPARE(log, QStringList { "core:currentTime" });
    QCOMPARE(overridden, QStringList { "alert" });
}

void TestTransaction::finishSkippedWhenReceiverGoneFinalStillRuns()
{
    QStringList log;
    auto receiver = std::make_unique<QObject>();
    auto* transaction = new RecordingTransaction(
        Transaction::High, receiver.get(), [&log](Transaction*) { log.append(QStringLiteral("finish")); }, &log);
    adopt(transaction, &log);
    QVERIFY(transaction->checkFinishReceiver());
    // Destroying the receiver is noticed by the transaction. The finish callback, which may use
    // the receiver, is then skipped, but onFinished and the final callback still run, so the
    // transaction is deleted and does not leak.
    receiver.reset();
    QVERIFY(!transaction->checkFinishReceiver());

    transaction->processInMessage(message("<response id=\"1\"/>"));
    QCOMPARE(log, (QStringList { "onFinished", "final:0", "deleted" }));
}

void TestTransaction::finishCallbackWithoutReceiverNeverRuns()
{
    QStringList log;
    auto* transaction = new RecordingTransaction(Transaction::Low, nullptr, nullptr, &log);
    // Setting a callback is not enough. With a null receiver checkFinishReceiver() is false, and
    // the callback is passed over just as it is for a destroyed receiver.
    transaction->setFinishCallback([&log](Transaction*) { log.append(QStringLiteral("finish")); });
    adopt(transaction, &log);
    QVERIFY(!transaction->checkFinishReceiver());
    // Ends the transaction without any response; the given code is what the final callback sees.
    transaction->breakTransaction(404, QStringLiteral("Network error(1): down"));
    QCOMPARE(log, (QStringList { "onFinished", "final:404", "deleted" }));
}

void TestTransaction::cancelAndBreak()
{
    QStringList log;
    QObject receiver;
    QString finishedText;
    RecordingTransaction transaction(
        Transaction::Normal, &receiver, [&](Transaction* t) { finishedText = t->responseText(); }, &log);
    transaction.cancel();
    QVERIFY(transaction.isCanceled());
    QVERIFY(!transaction.isSuccess());
    QVERIFY(log.isEmpty()); // a cancel mark completes nothing by itself

    // Takes back the failure set by cancel(). The text must be empty yet not null, which needs its
    // own check because QCOMPARE sees no difference between the two.
    transaction.clearError();
    QVERIFY(transaction.isSuccess());
    QCOMPARE(transaction.responseText(), QLatin1String(""));
    QVERIFY(!transaction.responseText().isNull());

    // This is the step that completes a canceled transaction, with code 499 and a fixed text. No
    // final callback is set here, so the object survives for the check below.
    transaction.breakCanceled();
    QCOMPARE(transaction.responseCode(), 499);
    QCOMPARE(finishedText, QStringLiteral("Stopped transaction"));
    QCOMPARE(log, QStringList { "onFinished" });

    transaction.setResponseCode(404);
    QVERIFY(transaction.isNetworkProblem());
}

void TestTransaction::priorityTexts_data()
{
    QTest::addColumn<int>("priority");
    QTest::addColumn<QString>("text");

    QTest::newRow("low") << 1 << QStringLiteral("Priority::Low");
    QTest::newRow("normal") << 2 << QStringLiteral("Priority::Normal");
    QTest::newRow("high") << 3 << QStringLiteral("Priority::High");
    // The value 0 lies below the three enumerators, which run from 1 to 3, and gives a null text.
    QTest::newRow("outside the enumeration") << 0 << QString();
}

void TestTransaction::priorityTexts()
{
    QFETCH(int, priority);
    QFETCH(QString, text);

    QCOMPARE(Transaction::toQString(static_cast<Transaction::Priority>(priority)), text);
    QVERIFY(Transaction::toQString(static_cast<Transaction::Priority>(priority)).isNull() == text.isNull());

    Transaction transaction(static_cast<Transaction::Priority>(priority), new PlainRequest(QStringLiteral("noop")));
    // The id is taken from the transaction itself because it is assigned at run time. For priority
    // 3 the result reads "noop(event=start) (id, Priority::High)"; for 0 the place after the comma
    // stays empty.
    QCOMPARE(
        transaction.toQString(), QStringLiteral("noop(event=start) (%1, %2)").arg(transaction.outMessageId(), text));
}

void TestTransaction::logFormAndRequestAccessors()
{
    // Leaving out the priority gives Normal. The XML below is built from the stored name, without
    // the suffix of the printable one.
    Transaction withRequest(new PlainRequest(QStringLiteral("noop")));
    QCOMPARE(withRequest.priority(), Transaction::Normal);
    QVERIFY(withRequest.isOutMessageValid());
    QCOMPARE(withRequest.outMessageName(), QStringLiteral("noop"));
    QCOMPARE(withRequest.outMessageText(), QStringLiteral("<noop id=\"%1\"/>").arg(withRequest.outMessageId()));
    withRequest.setPriority(Transaction::High);
    QCOMPARE(withRequest.priority(), Transaction::High);

    // A transaction may have no request. Its accessors then return null strings, and the log form
    // keeps its punctuation around the empty name and id.
    Transaction withoutRequest(Transaction::High, nullptr);
    QVERIFY(!withoutRequest.isOutMessageValid());
    QVERIFY(withoutRequest.outMessageId().isNull());
    QVERIFY(withoutRequest.outMessageName().isNull());
    QVERIFY(withoutRequest.outMessageText().isNull());
    QCOMPARE(withoutRequest.toQString(), QStringLiteral(" (, Priority::High)"));
}

void TestTransaction::expiry()
{
    QStringList log;
    RecordingTransaction transaction(Transaction::Normal, nullptr, nullptr, &log);
    QVERIFY(!transaction.isExpiried());
    const QDateTime in60s = Transaction::getTransactionEndTime(60000);
    // The clock is read twice, so a little less than 60000 ms may remain; 59990, for example, is
    // within the tolerance of one second.
    QVERIFY(qAbs(QDateTime::currentDateTime().msecsTo(in60s) - 60000) < 1000);
    transaction.expireNow();
    QVERIFY(transaction.isExpiried());
}

QTEST_GUILESS_MAIN(TestTransaction)
#include "tst_transaction.moc"
