#include "../Support/AgentTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Mail/MailManager.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Storage/StorageManager.h"
#include "Types/Agent/XIMSSAlert.h"

#include <QMutex>
#include <QSignalSpy>
#include <QThread>

using Kestrune::Environment::XIMSSAgent;
using XimssTest::ScriptedReply;
using XimssTest::XmlElement;

namespace {

/// What the plug-ins were told, in order. The agent tells them on its worker while the test
/// reads on its own thread: one lock for all of them, taken by both sides.
class EventLog
{
public:
    void add(const QString& event)
    {
        QMutexLocker locker(&m_mutex);
        m_events.append(event);
    }
    QStringList all() const
    {
        QMutexLocker locker(&m_mutex);
        return XimssTest::ownCopy(m_events);
    }
    void clear()
    {
        QMutexLocker locker(&m_mutex);
        m_events.clear();
    }

private:
    mutable QMutex m_mutex;
    QStringList m_events;
};

/// A plug-in that records what the agent tells it and consumes one message tag. The agent
/// keeps one plug-in per class, so each test plug-in is its own instantiation.
template <int Tag>
class RecordingPlugin : public IBasePlugin
{
public:
    RecordingPlugin(AgentModules::Module module, EventLog* events, const QString& consumes = QString())
        : m_module(module)
        , m_events(events)
        , m_consumes(consumes)
    {
    }
    bool processInMessage(QSharedPointer<InMessageBase> message) override
    {
        add(QStringLiteral("message ") + message->printableName());
        return !m_consumes.isEmpty() && message->printableName().contains(m_consumes, Qt::CaseInsensitive);
    }
    void processConnected() override { add(QStringLiteral("connected")); }
    void processRestored() override { add(QStringLiteral("restored")); }
    void processDisconnected() override { add(QStringLiteral("disconnected")); }
    AgentModules::Module module() const override { return m_module; }

private:
    void add(const QString& event) { m_events->add(QString::number(int(m_module)) + QLatin1Char(' ') + event); }
    AgentModules::Module m_module;
    EventLog* m_events;
    QString m_consumes;
};

XmlElement status(const QString& hidden, const QString& pwdAllowed)
{
    XmlElement element(QStringLiteral("currentStatus"));
    element.addChild(XmlElement(QStringLiteral("hiddenModules")).setText(hidden));
    element.addChild(XmlElement(QStringLiteral("PWDAllowed")).setText(pwdAllowed));
    element.addChild(XmlElement(QStringLiteral("MaxPostponeDelay")).setText(QStringLiteral("2h")));
    return element;
}

} // namespace

class TestAccountAgent : public QObject
{
    Q_OBJECT

private:
    AgentTest::Server m_server;
    std::unique_ptr<AgentTest::AccountsDb> m_db;

private Q_SLOTS:
    void initTestCase()
    {
        // The mail library registers its plug-in, as the program does at start-up.
        StorageManager::registerPlugin();
        MailManager::registerPlugin();
        QVERIFY(AgentTest::startWithAccountsDb(m_server, m_db));
    }
    void cleanup() { m_server.reset(); }

    void statusDecidesModulesAndDispatch()
    {
        // Given an account whose status hides everything but mail and contacts.
        const QString hidden = QStringLiteral("calendar,chats,dialer,files,tasks,messenger,desktophome");
        m_server.server.scriptReply(
            QStringLiteral("readStatus"), ScriptedReply::success({ status(hidden, QStringLiteral("yes")) }).times(2));
        auto info = m_server.record();
        QVERIFY(m_db->insert(info));
        EventLog events;
        XIMSSAgent agent(m_db->db, info);
        agent.attachPlugin(new RecordingPlugin<1>(AgentModules::Module::Contacts, &events));
        agent.attachPlugin(
            new RecordingPlugin<2>(AgentModules::Module::Mail, &events, QStringLiteral("prefsModified")));
        agent.attachPlugin(new RecordingPlugin<3>(AgentModules::Module::Calendars, &events));
        QSignalSpy modulesChanged(&agent, &XIMSSAgent::modulesChanged);
        QSignalSpy alerts(&agent, &XIMSSAgent::alert);
        QSignalSpy unprocessed(&agent, &XIMSSAgent::unprocessedMessage);
        // Both are told on the agent's thread, whichever thread handled the message.
        QAtomicInt toldElsewhere(0);
        const auto checkThread = [&agent, &toldElsewhere]() {
            if (QThread::currentThread() != agent.thread()) {
                toldElsewhere.ref();
            }
        };
        connect(&agent, &XIMSSAgent::alert, this, checkThread, Qt::DirectConnection);
        connect(&agent, &XIMSSAgent::unprocessedMessage, this, checkThread, Qt::DirectConnection);

        // When it signs in and the status arrives.
        agent.prepareState();
        QTRY_COMPARE_WITH_TIMEOUT(modulesChanged.count(), 1, 10000);

        // Then only the granted plug-ins hear of it, in creation order; the login's own session
        // message, which came before the status and waited for it, reaches them after it and
        // comes out unprocessed.
        QTRY_COMPARE_WITH_TIMEOUT(unprocessed.count(), 1, 10000);
        QCOMPARE(events.all(),
            (QStringList { QStringLiteral("16 connected"), QStringLiteral("2 connected"),
                QStringLiteral("16 message session"), QStringLiteral("2 message session") }));
        QVERIFY(agent.canChangePassword());
        QCOMPARE(agent.modules() & ~AgentModules::Modules(AgentModules::Module::Prefs | AgentModules::Module::Crypto),
            AgentModules::Module::Mail | AgentModules::Module::Contacts);
        QCOMPARE(m_db->column(info->getId(), QStringLiteral("EnabledModules")).toUInt(), uint(agent.modules()));

        // A second reading with nothing new tells the plug-ins again but changes nothing.
        events.clear();
        agent.readModules();
        QTRY_COMPARE_WITH_TIMEOUT(events.all().size(), 2, 10000);
        QTest::qWait(200); // proves that no second change of modules is announced
        QCOMPARE(modulesChanged.count(), 1);

        // An alert only reaches the alert signal; a message the mail plug-in consumes goes no
        // further; one nobody consumes comes out unprocessed and never reaches calendars.
        events.clear();
        const QString session = info->getSessionId();
        QVERIFY(
            m_server.server.queueMessage(session, XmlElement(QStringLiteral("alert")).setText(QStringLiteral("hi"))));
        QTRY_COMPARE_WITH_TIMEOUT(alerts.count(), 1, 10000);
        const int unprocessedBefore = unprocessed.count(); // the login's own session message
        QVERIFY(m_server.server.queueMessage(session, XmlElement(QStringLiteral("prefsModified"))));
        QTRY_VERIFY_WITH_TIMEOUT(events.all().size() == 2, 10000);
        QCOMPARE(unprocessed.count(), unprocessedBefore);
        QVERIFY(events.all().last().startsWith(QStringLiteral("2 message")));
        QVERIFY(m_server.server.queueMessage(session, XmlElement(QStringLiteral("sessionDataModified"))));
        QTRY_COMPARE_WITH_TIMEOUT(unprocessed.count(), unprocessedBefore + 1, 10000);
        const QStringList told = events.all();
        for (const QString& event : told) {
            QVERIFY2(!event.startsWith(QStringLiteral("32 ")), qPrintable(event));
        }
        QCOMPARE(alerts.count(), 1);
        QCOMPARE(toldElsewhere.loadRelaxed(), 0);
    }

    void failedStatusReadingChangesNothing()
    {
        m_server.server.scriptReply(QStringLiteral("readStatus"), ScriptedReply::error(5, "status unavailable"));
        auto info = m_server.record();
        QVERIFY(m_db->insert(info));
        EventLog events;
        XIMSSAgent agent(m_db->db, info);
        agent.attachPlugin(new RecordingPlugin<2>(AgentModules::Module::Mail, &events));
        QSignalSpy errors(&agent, &XIMSSAgent::error);
        QSignalSpy modulesChanged(&agent, &XIMSSAgent::modulesChanged);
        agent.prepareState();
        QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 10000);
        QCOMPARE(errors.first().first().value<NotificationError>().header(), QStringLiteral("Failed to get modules"));
        QTest::qWait(200); // proves that no plug-in hears of modules later
        QCOMPARE(events.all(), QStringList());
        QCOMPARE(modulesChanged.count(), 0);
    }

    void exitEndsWithReadyExitAlsoWhenByeFails()
    {
        m_server.server.scriptReply(QStringLiteral("readStatus"), ScriptedReply::success({ status({}, {}) }));
        m_server.server.scriptReply(QStringLiteral("bye"), ScriptedReply::error(5, "cannot end"));
        auto info = m_server.record();
        QVERIFY(m_db->insert(info));
        XIMSSAgent agent(m_db->db, info);
        QSignalSpy authorized(&agent, &XIMSSAgent::authorized);
        agent.prepareState();
        QVERIFY(authorized.wait(10000));
        QSignalSpy readyExit(&agent, &XIMSSAgent::readyExit);
        QSignalSpy errors(&agent, &XIMSSAgent::error);
        agent.exit();
        agent.exit();
        QTRY_COMPARE_WITH_TIMEOUT(readyExit.count(), 1, 10000);
        QCOMPARE(agent.state(), XIMSSAgent::Exited);
        bool byeReported = false;
        for (const auto& arguments : qAsConst(errors)) {
            const auto error = arguments.first().value<NotificationError>();
            if (error.header() == QLatin1String("Failed to finish session")) {
                byeReported = true;
                // Never the whole session id in a user-visible text.
                QVERIFY(!error.text().contains(info->getSessionId()));
            }
        }
        QVERIFY(byeReported);
        int byes = 0;
        for (const auto& request : m_server.server.requests()) {
            byes += request.ximssTags().count(QStringLiteral("bye"));
        }
        QCOMPARE(byes, 1);
    }

    void exitBeforeConnectingIsImmediate()
    {
        XIMSSAgent agent(m_db->db, m_server.record());
        QSignalSpy readyExit(&agent, &XIMSSAgent::readyExit);
        agent.exit();
        QCOMPARE(readyExit.count(), 1);
        QCOMPARE(agent.dataBaseList(), QStringList());
    }

    void pluginOfAnAttachedClassIsRefused()
    {
        XIMSSAgent agent(m_db->db, m_server.record());
        agent.initializeAccountData(agent.getConnectionInfo());
        auto* first = agent.getPlugin<MailManager>();
        QVERIFY(first);
        agent.attachPlugin(new MailManager(&agent, nullptr));
        QCOMPARE(agent.getPlugin<MailManager>(), first);
        agent.initializeAccountData(agent.getConnectionInfo());
        QCOMPARE(agent.getPlugin<MailManager>(), first);
        QVERIFY(agent.getPlugin<PrefSettingsManager>());
    }
};

QTEST_GUILESS_MAIN(TestAccountAgent)
#include "tst_accountagent.moc"
