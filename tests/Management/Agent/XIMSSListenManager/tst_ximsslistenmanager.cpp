#include "../Support/AgentTestSupport.h"

#include "Agent/Connection/XIMSSListenManager.h"
#include "Transactions/OwnThread.h"

#include <QSemaphore>
#include <QThread>

using namespace AgentTest;
using XimssTest::Endpoint;
using XimssTest::Fault;

namespace {

/// The listener on a thread of its own, as the account's agent runs it.
class ListenerRig
{
public:
    explicit ListenerRig(QSharedPointer<XIMSSConnectionInfo> info)
        : listener(new XIMSSListenManager(info, nullptr))
    {
        thread.setObjectName(QStringLiteral("XIMSSListenerThread"));
        QObject::connect(
            listener, &XIMSSListenManager::disconnected, listener, [this]() { ++disconnected; }, Qt::DirectConnection);
        listener->moveToThread(&thread);
        thread.start();
    }
    ~ListenerRig()
    {
        onOwnThreadAndWait(listener, [this]() { delete listener; });
        thread.quit();
        thread.wait();
    }
    void connectTo(QSharedPointer<XIMSSConnectionInfo> info, const QSqlDatabase& db)
    {
        onOwnThreadAndWait(listener, [this, info, db]() { listener->onConnect(info, db); });
    }
    void disconnectNow()
    {
        onOwnThreadAndWait(listener, [this]() { listener->onDisconnect(); });
    }

    XIMSSListenManager* listener;
    QThread thread;
    /// The listener's disconnected(), counted on its own thread.
    std::atomic_int disconnected { 0 };
};

} // namespace

class XimssListenManagerTest : public QObject
{
    Q_OBJECT

private:
    Server m_server;
    std::unique_ptr<AccountsDb> m_db;

    QVector<XimssTest::RecordedRequest> polls() const { return m_server.server.requests(Endpoint::Poll); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(startWithAccountsDb(m_server, m_db)); }

    void cleanup() { m_server.reset(); }

    void pollsDeliverMessagesAndAcknowledgeThem()
    {
        auto info = m_server.session();
        QVERIFY(m_db->insert(info));
        info->setLastRespSeq(0);
        ListenerRig rig(info);

        // Nothing is polled before a connected period starts.
        onOwnThreadAndWait(rig.listener, [&]() { rig.listener->polling(); });
        QVERIFY(polls().isEmpty());

        // The handler runs on the listener thread; the test thread does not turn its event
        // loop until the handler has seen both messages.
        QSemaphore delivered;
        QStringList received;
        connect(
            rig.listener, &XIMSSListenManager::inMessageHandler, rig.listener,
            [&](QSharedPointer<InMessageBase> message) {
                received << message->name() + QLatin1Char(' ') + message->id();
                delivered.release();
            },
            Qt::DirectConnection);

        rig.connectTo(info, m_db->db);
        QTRY_COMPARE_WITH_TIMEOUT(polls().size(), 1, 10000);
        QCOMPARE(polls()[0].request.queryValue(QStringLiteral("maxWait")), QStringLiteral("60"));
        QCOMPARE(polls()[0].request.queryValue(QStringLiteral("ackSeq")), QStringLiteral("0"));

        m_server.server.withState([&](XimssTest::ServerState& state) {
            auto& session = state.sessions[info->getSessionId()];
            session.respSeq = 41;
            session.queued << XimssTest::XmlElement(QStringLiteral("alert")).setText(QStringLiteral("one"));
            session.queued << XimssTest::XmlElement(QStringLiteral("currentTime"));
        });
        QVERIFY(delivered.tryAcquire(2, 10000));
        QCOMPARE(received, (QStringList { "alert none", "currentTime none" }));
        QCOMPARE(info->getLastRespSeq(), 42);
        // Stored before the messages went out, but written a while later on the database's
        // own thread: the test thread has not turned its event loop since.
        QCOMPARE(m_db->column(info->getId(), QStringLiteral("LastSeq")).toInt(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_db->column(info->getId(), QStringLiteral("LastSeq")).toInt(), 42, 10000);

        // The next poll acknowledges the reply.
        QTRY_COMPARE_WITH_TIMEOUT(polls().size(), 2, 10000);
        QCOMPARE(polls()[1].request.queryValue(QStringLiteral("ackSeq")), QStringLiteral("42"));
        rig.disconnectNow();
    }

    void aListenerStartedFromALaggingSequenceIsSentItsMessagesAgain()
    {
        // The stored sequence is written a while after a reply: a client that stopped in
        // between starts from an older one. The server still keeps what it handed out under the
        // later number and hands it out again; the reply after it moves the stored one on.
        auto info = m_server.session();
        QVERIFY(m_db->insert(info));
        m_server.server.withState([&](XimssTest::ServerState& state) {
            auto& session = state.sessions[info->getSessionId()];
            session.respSeq = 42;
            session.unacknowledged[42] << XimssTest::XmlElement(QStringLiteral("alert")).setText(QStringLiteral("one"));
        });
        info->setLastRespSeq(m_db->column(info->getId(), QStringLiteral("LastSeq")).toInt());
        QCOMPARE(info->getLastRespSeq(), 0);

        ListenerRig rig(info);
        QSemaphore delivered;
        QStringList received;
        connect(
            rig.listener, &XIMSSListenManager::inMessageHandler, rig.listener,
            [&](QSharedPointer<InMessageBase> message) {
                received << message->name();
                delivered.release();
            },
            Qt::DirectConnection);
        rig.connectTo(info, m_db->db);
        QVERIFY(delivered.tryAcquire(1, 10000));
        QCOMPARE(received, QStringList { "alert" });
        QCOMPARE(polls()[0].request.queryValue(QStringLiteral("ackSeq")), QStringLiteral("0"));
        QCOMPARE(info->getLastRespSeq(), 43);
        QTRY_COMPARE_WITH_TIMEOUT(m_db->column(info->getId(), QStringLiteral("LastSeq")).toInt(), 43, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(polls().size(), 2, 10000);
        QCOMPARE(polls()[1].request.queryValue(QStringLiteral("ackSeq")), QStringLiteral("43"));
        rig.disconnectNow();
    }

    void aFailedPollStopsTheListener()
    {
        auto info = m_server.session();
        ListenerRig rig(info);
        LogCapture log({ QStringLiteral("network-alice@127.0.0.1") });
        m_server.server.injectFault(Fault::status(502, "Bad Gateway").on(Endpoint::Poll));
        rig.connectTo(info, m_db->db);
        QTRY_COMPARE_WITH_TIMEOUT(rig.disconnected.load(), 1, 10000);
        QVERIFY(log.contains(QStringLiteral("Lisiner finished pooling with error code")));
        QVERIFY(log.contains(QStringLiteral("Listener ended by the server with status 502: Bad Gateway")));
        QVERIFY(!log.contains(info->getSessionId()));
        QCOMPARE(polls().size(), 1);

        // Stopping an idle listener, twice, reports nothing.
        rig.disconnectNow();
        rig.disconnectNow();
        QCOMPARE(rig.disconnected.load(), 1);
    }

    void aStopAskedForIsNotALostConnection()
    {
        auto info = m_server.session();
        ListenerRig rig(info);
        rig.connectTo(info, m_db->db);
        QTRY_COMPARE_WITH_TIMEOUT(polls().size(), 1, 10000);

        // A new connected period replaces the poll; one poll stays open.
        rig.connectTo(info, m_db->db);
        QTRY_COMPARE_WITH_TIMEOUT(polls().size(), 2, 10000);

        // From another thread, as the agent calls it: it runs on the listener's thread.
        rig.listener->onDisconnect();
        onOwnThreadAndWait(rig.listener, []() {});
        onOwnThreadAndWait(rig.listener, [&]() { rig.listener->polling(); });
        QCOMPARE(rig.disconnected.load(), 0);
        QCOMPARE(polls().size(), 2);
    }

    void aPollAnsweredWithoutXimssWaitsBeforeTheNext()
    {
        auto info = m_server.session();
        ListenerRig rig(info);
        LogCapture log({ QStringLiteral("network-alice@127.0.0.1") });
        m_server.server.injectFault(Fault::notXimss("<html>Proxy says hello</html>").on(Endpoint::Poll).times(2));
        rig.connectTo(info, m_db->db);
        QTRY_COMPARE_WITH_TIMEOUT(polls().size(), 3, 15000);
        const QString warning = QStringLiteral("Poll answered without an XIMSS document; next poll in");
        QVERIFY(log.contains(warning + QStringLiteral(" 1000 ms")));
        QVERIFY(log.contains(warning + QStringLiteral(" 2000 ms")));
        // The pause is kept: the third poll went out no sooner than one plus two seconds after the first answer.
        const QVector<qint64> answers = log.times(warning);
        QCOMPARE(answers.size(), 2);
        // Qt's coarse timers may fire up to 5% early.
        QVERIFY2(answers[1] - answers[0] >= 950, qPrintable(QString::number(answers[1] - answers[0])));
        rig.disconnectNow();
    }
};

QTEST_GUILESS_MAIN(XimssListenManagerTest)
#include "tst_ximsslistenmanager.moc"
