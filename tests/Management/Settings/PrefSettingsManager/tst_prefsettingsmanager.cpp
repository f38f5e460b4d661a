#include "../../../Support/QueuedSpy.h"
#include "../../Agent/Support/AgentTestSupport.h"

#include "Agent/XIMSSAgent.h"
#include "Settings/Preferences/PrefSettingsManager.h"

#include <QSignalSpy>

using Kestrune::Environment::XIMSSAgent;
using XimssTest::XmlElement;

namespace {

XmlElement pref(const QString& name, const QString& text)
{
    return XmlElement(name).setText(text);
}

XmlElement workDays(const QStringList& days)
{
    XmlElement element(QStringLiteral("WorkDays"));
    for (const QString& day : days) {
        element.addChild(XmlElement(QStringLiteral("day")).setText(day));
    }
    return element;
}

class RecordingObserver : public PrefsObserver
{
public:
    explicit RecordingObserver(const QStringList& names) { m_parameters = names; }
    void update(const QString& name) override { updates.append(name); }
    QStringList updates;
};

/// The "prefsRead" types and "prefsStore" children the server received, in order.
QStringList prefsTraffic(const XimssTest::XimssTestServer& server)
{
    QStringList traffic;
    for (const auto& request : server.requests()) {
        for (const XmlElement& element : request.ximssRequests()) {
            if (element.name() == QLatin1String("prefsRead")) {
                traffic << QStringLiteral("read ") + element.attribute(QStringLiteral("type"));
            } else if (element.name() == QLatin1String("prefsStore")) {
                for (const XmlElement& child : element.children()) {
                    traffic << QStringLiteral("store ") + child.name();
                }
            }
        }
    }
    return traffic;
}

const XmlElement* storedChild(const XimssTest::XimssTestServer& server, const QString& name)
{
    static XmlElement found;
    found = XmlElement();
    for (const auto& request : server.requests()) {
        for (const XmlElement& element : request.ximssRequests()) {
            if (element.name() == QLatin1String("prefsStore")) {
                for (const XmlElement& child : element.children()) {
                    if (child.name() == name) {
                        found = child;
                    }
                }
            }
        }
    }
    return found.isNull() ? nullptr : &found;
}

} // namespace

class TestPrefSettingsManager : public QObject
{
    Q_OBJECT

private:
    AgentTest::Server m_server;
    std::unique_ptr<AgentTest::AccountsDb> m_db;

    /// Sets the server's defaults and alice's own preferences.
    void serverPrefs(const QVector<XmlElement>& defaults, const QVector<XmlElement>& own)
    {
        m_server.server.withState([&](XimssTest::ServerState& state) {
            state.defaultPrefs.clear();
            // The server has this one: otherwise the account's contact settings would store it
            // after the read, and the traffic counted here would have a save in it.
            state.defaultPrefs.insert(QStringLiteral("EnableDomainBooks"),
                XmlElement(QStringLiteral("EnableDomainBooks")).setText(QStringLiteral("YES")));
            for (const XmlElement& element : defaults) {
                state.defaultPrefs.insert(element.name(), element);
            }
            XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            QVERIFY(alice);
            alice->prefs.clear();
            for (const XmlElement& element : own) {
                alice->prefs.insert(element.name(), element);
            }
        });
    }

    QSharedPointer<XIMSSConnectionInfo> alice() const
    {
        auto info = m_server.record();
        info->setUserName(QStringLiteral("alice@example.test"));
        return info;
    }

    QString tableValue(const QString& column, const QString& property) const
    {
        QSqlQuery query(m_db->db);
        query.prepare(
            QStringLiteral("SELECT \"%1\" FROM \"Settings_alice@exampletest\" WHERE \"Property\" = ?").arg(column));
        query.addBindValue(property);
        return query.exec() && query.next() ? query.value(0).toString() : QStringLiteral("<no row>");
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(AgentTest::startWithAccountsDb(m_server, m_db)); }
    void init() { QSqlQuery(m_db->db).exec(QStringLiteral("DROP TABLE IF EXISTS \"Settings_alice@exampletest\"")); }
    void cleanup() { m_server.reset(); }

    void localValuesBeforeAnyConnection()
    {
        auto info = alice();
        XIMSSAgent agent(m_db->db, info);
        agent.initializeAccountData(info);
        auto* prefs = agent.getPlugin<PrefSettingsManager>();
        QVERIFY(prefs);

        // A name that is not stored.
        QCOMPARE(prefs->value(QStringLiteral("Nothing")), QString());
        QCOMPARE(prefs->defaultValue(QStringLiteral("Nothing")), QString());
        QVERIFY(prefs->isDefault(QStringLiteral("Nothing")));
        QVERIFY(!prefs->contains(QStringLiteral("Nothing")));

        // A local change without the server reaches the map, the table and observers, and sends nothing.
        auto observer = QSharedPointer<RecordingObserver>::create(QStringList { QStringLiteral("DeleteMode") });
        prefs->subscribe(observer);
        prefs->setValue(QStringLiteral("DeleteMode"), QStringLiteral("Delete"), false);
        QCOMPARE(prefs->value(QStringLiteral("DeleteMode")), QStringLiteral("Delete"));
        QVERIFY(!prefs->isDefault(QStringLiteral("DeleteMode")));
        QCOMPARE(tableValue(QStringLiteral("Value"), QStringLiteral("DeleteMode")), QStringLiteral("Delete"));
        QTRY_COMPARE(observer->updates, QStringList { QStringLiteral("DeleteMode") });
        QCOMPARE(prefsTraffic(m_server.server), QStringList());

        // The copy handed out is the store's state at that moment, not a live view.
        const auto copy = prefs->allSettings();
        prefs->setValue(QStringLiteral("Other"), QStringLiteral("1"), false);
        QVERIFY(!copy.contains(QStringLiteral("Other")));

        // A second store on the same table finds the values again, and a new observer hears of them.
        XIMSSAgent again(m_db->db, info);
        again.initializeAccountData(info);
        again.initializeAllPlugins();
        auto* reloaded = again.getPlugin<PrefSettingsManager>();
        QCOMPARE(reloaded->value(QStringLiteral("DeleteMode")), QStringLiteral("Delete"));
        QVERIFY(!reloaded->isDefault(QStringLiteral("DeleteMode")));
        auto late = QSharedPointer<RecordingObserver>::create(QStringList { QStringLiteral("Other") });
        reloaded->subscribe(late);
        QCOMPARE(late->updates, QStringList { QStringLiteral("Other") });
        prefs->unsubscribe(observer);
    }

    void userNameWithAQuoteKeepsItsOwnTable()
    {
        // The table name comes from the server's user name; a quote in it stays inside the name.
        auto info = m_server.record();
        info->setUserName(QStringLiteral("o\"dd\"; DROP TABLE Accounts; --@example.test"));
        {
            XIMSSAgent agent(m_db->db, info);
            agent.initializeAccountData(info);
            auto* prefs = agent.getPlugin<PrefSettingsManager>();
            QVERIFY(prefs);
            prefs->setValue(QStringLiteral("DeleteMode"), QStringLiteral("Delete"), false);
        }
        QVERIFY(m_db->db.tables().contains(QStringLiteral("Accounts")));
        XIMSSAgent again(m_db->db, info);
        again.initializeAccountData(info);
        again.initializeAllPlugins();
        QCOMPARE(again.getPlugin<PrefSettingsManager>()->value(QStringLiteral("DeleteMode")), QStringLiteral("Delete"));
        again.removeLocalSettings();
        QVERIFY(m_db->db.tables().contains(QStringLiteral("Accounts")));
        for (const QString& table : m_db->db.tables()) {
            QVERIFY2(!table.contains(QStringLiteral("DROP")), qPrintable(table));
        }
    }

    void readCycleMergesDefaultsThenCustomAndResetsWhatTheServerDropped()
    {
        // Given defaults and one custom value on the server, and local custom values that the
        // server no longer lists.
        const XmlElement days = workDays({ QStringLiteral("Mon"), QStringLiteral("Tue") });
        serverPrefs({ pref(QStringLiteral("DeleteMode"), QStringLiteral("Move To Trash")),
                        pref(QStringLiteral("Signature"), QStringLiteral("--")), days },
            { pref(QStringLiteral("DeleteMode"), QStringLiteral("Delete")) });
        auto info = alice();
        XIMSSAgent agent(m_db->db, info);
        agent.initializeAccountData(info);
        auto* prefs = agent.getPlugin<PrefSettingsManager>();
        agent.initializeAllPlugins();
        prefs->setValue(QStringLiteral("ServerSearch"), QStringLiteral("yes"), false);
        prefs->setValue(QStringLiteral("Signature"), QStringLiteral("local"), false);
        auto observer = QSharedPointer<RecordingObserver>::create(QStringList { QStringLiteral("Signature") });
        prefs->subscribe(observer);
        observer->updates.clear();
        QSignalSpy defaults(prefs, &PrefSettingsManager::readDefaultSettingsCompleted);
        QSignalSpy custom(prefs, &PrefSettingsManager::readCustomSettingsCompleted);

        // When the account connects.
        agent.prepareState();
        QTRY_COMPARE_WITH_TIMEOUT(custom.count(), 1, 10000);

        // Then the defaults were read first and merged under the custom values.
        QCOMPARE(defaults.count(), 1);
        QCOMPARE(prefsTraffic(m_server.server),
            (QStringList { QStringLiteral("read default"), QStringLiteral("read custom") }));
        QVERIFY(prefs->getIsFinishedReadPrefs());
        QCOMPARE(prefs->value(QStringLiteral("DeleteMode")), QStringLiteral("Delete"));
        QCOMPARE(prefs->defaultValue(QStringLiteral("DeleteMode")), QStringLiteral("Move To Trash"));
        QVERIFY(!prefs->isDefault(QStringLiteral("DeleteMode")));
        QCOMPARE(
            tableValue(QStringLiteral("DefaultValue"), QStringLiteral("DeleteMode")), QStringLiteral("Move To Trash"));
        // A custom value the server dropped goes back to its default; "ServerSearch" is kept.
        QVERIFY(prefs->isDefault(QStringLiteral("Signature")));
        QCOMPARE(prefs->value(QStringLiteral("Signature")), QStringLiteral("--"));
        QCOMPARE(tableValue(QStringLiteral("isDefault"), QStringLiteral("Signature")), QStringLiteral("1"));
        QTRY_VERIFY(observer->updates.contains(QStringLiteral("Signature")));
        QCOMPARE(prefs->value(QStringLiteral("ServerSearch")), QStringLiteral("yes"));
        QVERIFY(!prefs->isDefault(QStringLiteral("ServerSearch")));
        // A structured preference keeps its whole element.
        QVERIFY(prefs->isDefault(QStringLiteral("WorkDays")));
        const XmlElement stored = XmlElement::parse(prefs->value(QStringLiteral("WorkDays")));
        QCOMPARE(stored.name(), QStringLiteral("WorkDays"));
        QCOMPARE(stored.children().size(), 2);
        QCOMPARE(stored.children().at(1).text(), QStringLiteral("Tue"));
        prefs->unsubscribe(observer);
    }

    void savesSendOneStoreEachWithElementsAndDefaults()
    {
        serverPrefs({ pref(QStringLiteral("DeleteMode"), QStringLiteral("Move To Trash")),
                        workDays({ QStringLiteral("Mon") }) },
            {});
        auto info = alice();
        XIMSSAgent agent(m_db->db, info);
        agent.initializeAccountData(info);
        auto* prefs = agent.getPlugin<PrefSettingsManager>();
        agent.initializeAllPlugins();
        QSignalSpy custom(prefs, &PrefSettingsManager::readCustomSettingsCompleted);
        QSignalSpy errors(prefs, &PrefSettingsManager::error);
        agent.prepareState();
        QTRY_COMPARE_WITH_TIMEOUT(custom.count(), 1, 10000);
        m_server.server.clearRequests();

        // The same value as the default, on a preference at its default, becomes custom text.
        prefs->setValue(QStringLiteral("DeleteMode"), QStringLiteral("Move To Trash"));
        QVERIFY(!prefs->isDefault(QStringLiteral("DeleteMode")));
        QTRY_VERIFY_WITH_TIMEOUT(storedChild(m_server.server, QStringLiteral("DeleteMode")), 10000);
        QCOMPARE(storedChild(m_server.server, QStringLiteral("DeleteMode"))->text(), QStringLiteral("Move To Trash"));
        // The same custom value again sends nothing.
        prefs->setValue(QStringLiteral("DeleteMode"), QStringLiteral("Move To Trash"));
        // WorkDays travels as an element.
        prefs->setValue(
            QStringLiteral("WorkDays"), QStringLiteral("<WorkDays><day>Tue</day><day>Wed</day></WorkDays>"));
        QTRY_VERIFY_WITH_TIMEOUT(storedChild(m_server.server, QStringLiteral("WorkDays")), 10000);
        const XmlElement* days = storedChild(m_server.server, QStringLiteral("WorkDays"));
        QCOMPARE(days->children().size(), 2);
        QCOMPARE(days->children().at(0).name(), QStringLiteral("day"));
        QCOMPARE(days->children().at(1).text(), QStringLiteral("Wed"));
        // Back to the default: queued, then sent as "default".
        prefs->setValueToDefault(QStringLiteral("DeleteMode"));
        QTRY_VERIFY_WITH_TIMEOUT(prefsTraffic(m_server.server).count(QStringLiteral("store DeleteMode")) == 2, 10000);
        QCOMPARE(storedChild(m_server.server, QStringLiteral("DeleteMode"))->text(), QStringLiteral("default"));
        QTRY_VERIFY(prefs->isDefault(QStringLiteral("DeleteMode")));
        QCOMPARE(prefs->value(QStringLiteral("DeleteMode")), QStringLiteral("Move To Trash"));
        // Already at its default: nothing more.
        prefs->setValueToDefault(QStringLiteral("DeleteMode"));
        QTest::qWait(300); // proves that no further store goes out
        QCOMPARE(prefsTraffic(m_server.server),
            (QStringList { QStringLiteral("store DeleteMode"), QStringLiteral("store WorkDays"),
                QStringLiteral("store DeleteMode") }));
        QCOMPARE(errors.count(), 0);
        m_server.server.withState([](XimssTest::ServerState& state) {
            const XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            QVERIFY(!alice->prefs.contains(QStringLiteral("DeleteMode")));
            QCOMPARE(alice->prefs.value(QStringLiteral("WorkDays")).children().size(), 2);
        });
    }

    void ownSavesAreNotReadBackButOtherChangesAre()
    {
        serverPrefs({ pref(QStringLiteral("DeleteMode"), QStringLiteral("Move To Trash")) }, {});
        auto info = alice();
        XIMSSAgent agent(m_db->db, info);
        agent.initializeAccountData(info);
        auto* prefs = agent.getPlugin<PrefSettingsManager>();
        agent.initializeAllPlugins();
        QSignalSpy custom(prefs, &PrefSettingsManager::readCustomSettingsCompleted);
        agent.prepareState();
        QTRY_COMPARE_WITH_TIMEOUT(custom.count(), 1, 10000);

        const auto reads = [this]() { return prefsTraffic(m_server.server).count(QStringLiteral("read default")); };
        const int readsBefore = reads();

        // Two saves that the server acknowledges; it tells the session of each, and those two
        // notices are ours.
        prefs->setValue(QStringLiteral("A"), QStringLiteral("1"));
        prefs->setValue(QStringLiteral("B"), QStringLiteral("2"));
        QTRY_COMPARE_WITH_TIMEOUT(prefsTraffic(m_server.server).filter(QStringLiteral("store")).size(), 2, 10000);
        QVERIFY(AgentTest::answered(agent)); // the acknowledgements reached the store
        const QString session = info->getSessionId();
        // The client took both notices and asked for the next ones.
        QTRY_VERIFY_WITH_TIMEOUT(!m_server.server.session(session)->hasDelivery(), 10000);
        QTest::qWait(500); // proves that our own notices start no read
        QCOMPARE(reads(), readsBefore);
        QCOMPARE(prefs->value(QStringLiteral("B")), QStringLiteral("2"));

        // A third notice is someone else's change and starts a read.
        QVERIFY(m_server.server.queueMessage(session, XmlElement(QStringLiteral("prefsModified"))));
        QTRY_COMPARE_WITH_TIMEOUT(reads(), readsBefore + 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(custom.count(), 2, 10000);
        QCOMPARE(prefs->value(QStringLiteral("A")), QStringLiteral("1"));

        // The notice of an own save may come before the answer to it: the server stores the
        // change and tells the session at once, and answers the save later. It is still ours.
        XimssTest::Fault late;
        late.kind = XimssTest::Fault::Kind::Delay;
        late.requestTag = QStringLiteral("prefsStore");
        late.delayMs = 1000;
        m_server.server.injectFault(late);
        prefs->setValue(QStringLiteral("B"), QStringLiteral("3"));
        QTRY_COMPARE_WITH_TIMEOUT(prefsTraffic(m_server.server).filter(QStringLiteral("store")).size(), 3, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_server.server.session(session)->hasDelivery(), 10000); // notice taken
        QVERIFY(AgentTest::answered(agent)); // then the answer
        QCOMPARE(reads(), readsBefore + 1);
        // So the next notice is someone else's change again, and it is read.
        m_server.server.withState([](XimssTest::ServerState& state) {
            state.findAccount(QStringLiteral("alice"))
                ->prefs.insert(QStringLiteral("E"), XmlElement(QStringLiteral("E")).setText(QStringLiteral("5")));
        });
        QVERIFY(m_server.server.queueMessage(session, XmlElement(QStringLiteral("prefsModified"))));
        QTRY_COMPARE_WITH_TIMEOUT(prefs->value(QStringLiteral("E")), QStringLiteral("5"), 10000);
        QCOMPARE(reads(), readsBefore + 2);
        QCOMPARE(prefs->value(QStringLiteral("B")), QStringLiteral("3"));

        // A disconnection forgets acknowledged saves still waiting for their notice (this
        // acknowledgement comes without one, as if the notice were still on its way).
        m_server.server.scriptReply(QStringLiteral("prefsStore"), XimssTest::ScriptedReply::success());
        prefs->setValue(QStringLiteral("C"), QStringLiteral("3"));
        QTRY_COMPARE_WITH_TIMEOUT(prefsTraffic(m_server.server).filter(QStringLiteral("store")).size(), 4, 10000);
        QVERIFY(AgentTest::answered(agent)); // the acknowledgement reached the store
        prefs->processDisconnected();
        QVERIFY(m_server.server.queueMessage(session, XmlElement(QStringLiteral("prefsModified"))));
        QTRY_COMPARE_WITH_TIMEOUT(reads(), readsBefore + 3, 10000);
    }

    void failedReadStopsTheCycle()
    {
        m_server.server.scriptReply(
            QStringLiteral("prefsRead"), XimssTest::ScriptedReply::error(5, "prefs unavailable"));
        auto info = alice();
        XIMSSAgent agent(m_db->db, info);
        agent.initializeAccountData(info);
        auto* prefs = agent.getPlugin<PrefSettingsManager>();
        agent.initializeAllPlugins();
        // The read's answer comes on the account's worker: the spies keep what they hear on
        // the test's thread.
        QueuedSpy errors(prefs, &PrefSettingsManager::error);
        QueuedSpy defaults(prefs, &PrefSettingsManager::readDefaultSettingsCompleted);
        agent.prepareState();
        QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 10000);
        QCOMPARE(
            errors.first().first().value<NotificationError>().header(), QStringLiteral("Failed to read server prefs"));
        QTest::qWait(300); // proves that the cycle stops: no read of the defaults follows
        QCOMPARE(defaults.count(), 0);
        QVERIFY(!prefs->getIsFinishedReadPrefs());
        QCOMPARE(prefsTraffic(m_server.server), QStringList { QStringLiteral("read default") });
    }
};

QTEST_GUILESS_MAIN(TestPrefSettingsManager)
#include "tst_prefsettingsmanager.moc"
