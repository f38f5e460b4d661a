/*
 * Exercises one-shot signal connections: a connection made through weakConnect must deliver the
 * first emission and then undo itself. The data-driven tests run once per Style, and connectOnce
 * turns the style into the matching overload. Receiver records what arrived, while Sender reports
 * how many connections its signal still has, so both delivery and cleanup can be checked. The
 * remaining tests cover queued delivery, a connect that fails and a sender that dies early.
 */
#include "Utils/ConnectJanitor.h"

#include <QRegularExpression>
#include <QThread>
#include <QtTest>
#include <memory>

namespace {

class Sender : public QObject
{
    Q_OBJECT

public:
    // QObject::receivers() is protected, so the sender itself has to expose it. It counts
    // connections, not distinct receiving objects.
    int pingReceivers() const { return receivers(SIGNAL(ping(int))); }

Q_SIGNALS:
    void ping(int value);
};

class Receiver : public QObject
{
    Q_OBJECT

public:
    int calls = 0;
    int lastValue = -1;

public Q_SLOTS:
    void onPing(int value)
    {
        ++calls;
        lastValue = value;
    }
};

enum class Style { Strings, MemberFunction, Functor };

QMetaObject::Connection connectOnce(Style style, Sender* sender, Receiver* receiver)
{
    switch (style) {
    case Style::Strings:
        return ConnectJanitor::weakConnect(
            sender, SIGNAL(ping(int)), receiver, SLOT(onPing(int)), Qt::DirectConnection);
    case Style::MemberFunction:
        return ConnectJanitor::weakConnect(sender, &Sender::ping, receiver, &Receiver::onPing);
    case Style::Functor:
        return ConnectJanitor::weakConnect(
            sender, &Sender::ping, receiver, [receiver](int value) { receiver->onPing(value); });
    }
    // An empty Connection converts to false, so a style without a case would fail the caller's
    // validity check.
    return {};
}

} // namespace

// Lets QVariant carry a Style through the test table; the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Style)

class ConnectJanitorTest : public QObject
{
    Q_OBJECT

private:
    static void addStyleRows()
    {
        QTest::addColumn<Style>("style");
        QTest::newRow("SIGNAL/SLOT strings") << Style::Strings;
        QTest::newRow("member function") << Style::MemberFunction;
        QTest::newRow("functor") << Style::Functor;
    }

private Q_SLOTS:
    void onlyTheFirstEmissionIsDelivered_data() { addStyleRows(); }
    void onlyTheFirstEmissionIsDelivered()
    {
        QFETCH(Style, style);
        Sender sender;
        Receiver receiver;
        const QMetaObject::Connection connection = connectOnce(style, &sender, &receiver);
        QVERIFY(bool(connection));
        QCOMPARE(sender.pingReceivers(), 2); // the guarded connection and the janitor's own

        Q_EMIT sender.ping(7);
        // The value differs from the first, so a wrongly delivered second call would show in
        // lastValue as well as in calls.
        Q_EMIT sender.ping(8);

        QCOMPARE(receiver.calls, 1);
        QCOMPARE(receiver.lastValue, 7);
        QCOMPARE(sender.pingReceivers(), 0); // both connections are undone
        // Disconnecting a connection that is already gone returns false.
        QVERIFY(!QObject::disconnect(connection));
    }

    void otherConnectionsOfTheSignalStay_data() { addStyleRows(); }
    void otherConnectionsOfTheSignalStay()
    {
        QFETCH(Style, style);
        Sender sender;
        Receiver once;
        Receiver always;
        QObject::connect(&sender, &Sender::ping, &always, &Receiver::onPing);
        connectOnce(style, &sender, &once);

        Q_EMIT sender.ping(1);
        Q_EMIT sender.ping(2);
        QCOMPARE(once.calls, 1);
        QCOMPARE(always.calls, 2);
    }

    void queuedDeliveryAlsoHappensOnce()
    {
        Sender sender;
        Receiver receiver;
        ConnectJanitor::weakConnect(&sender, &Sender::ping, &receiver, &Receiver::onPing, Qt::QueuedConnection);
        Q_EMIT sender.ping(3);
        // Both emissions precede the event loop, so the second must be stopped before the first
        // reaches the slot.
        Q_EMIT sender.ping(4);
        QTRY_COMPARE_WITH_TIMEOUT(receiver.calls, 1, 5000);
        QCOMPARE(receiver.lastValue, 3);
        QCOMPARE(sender.pingReceivers(), 0);
    }

    void failedConnectMakesNoJanitor()
    {
        Sender sender;
        Receiver receiver;
        // The test also fails if this warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No such signal")));
        const QMetaObject::Connection connection
            = ConnectJanitor::weakConnect(&sender, SIGNAL(noSuchSignal()), &receiver, SLOT(onPing(int)));
        QVERIFY(!bool(connection));
        QCOMPARE(sender.pingReceivers(), 0);
    }

    void senderDestroyedWithoutEmittingLeavesNothingBehind()
    {
        // The janitor frees itself with the sender; a leak checker run shows it.
        auto sender = std::make_unique<Sender>();
        Receiver receiver;
        ConnectJanitor::weakConnect(sender.get(), &Sender::ping, &receiver, &Receiver::onPing);
        sender.reset();
        QCOMPARE(receiver.calls, 0);
    }
};

QTEST_GUILESS_MAIN(ConnectJanitorTest)
#include "tst_connectjanitor.moc"
