// The instant-messaging roster against the loopback server: the roster is read at every
// sign-in into table "RosterBook", follows the items, presences and vCards the server pushes,
// turns subscription requests between the server's accounts into subscribeRequestBy(), and
// the roster commands queued while offline are replayed once at the next sign-in.

#include "../../../Support/FailingJournal.h"
#include "../../../Support/KillPointProbe.h"
#include "../../Agent/Support/AgentTestSupport.h"
#include "../Support/ContactsTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Books/AddressBook.h"
#include "Contacts/Books/RosterManager.h"
#include "Contacts/Commands/RosterCommands.h"
#include "Contacts/ContactsDatabase.h"
#include "Contacts/Tables/ContactOfflineChangesDbProviders.h"
#include "Contacts/Tables/RosterPeerDbProvider.h"
#include "Transactions/CallSignalRequests.h"
#include "Transactions/PeerStatus.h"
#include "Transactions/PresenceMessages.h"
#include "Types/Contacts/RosterPeer.h"

#include <XimssTestServer/ScriptedReply.h>
#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/XimssTestServer.h>
#include <atomic>

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

using Kestrune::Environment::ObjectState;
using Kestrune::Environment::XIMSSAgent;

namespace {

// Bob has a photo; alice's roster holds bob (both ways, group "Work") and dave of another
// server (she sees him); erin asked to see alice while alice was away.
const QByteArray Fixture = R"({
    "server": { "domain": "example.test" },
    "accounts": [
        { "login": "alice", "password": "alice-password", "realName": "Alice Example",
          "roster": [ { "peer": "bob@example.test", "name": "Bob", "subscription": "both", "group": "Work" },
                      { "peer": "dave@elsewhere.example", "name": "Dave", "subscription": "to" } ],
          "rosterRequests": [ "erin@example.test" ] },
        { "login": "bob", "password": "bob-password", "realName": "Bob Example", "photo": "iVBORw0KGgo=",
          "roster": [ { "peer": "alice@example.test", "name": "Alice", "subscription": "both" } ] },
        { "login": "carol", "password": "carol-password", "realName": "Carol Jensen" },
        { "login": "erin", "password": "erin-password", "realName": "Erin Example" }
    ] })";

} // namespace

/// One account's agent with its contacts plug-in on the kept database.
class Client
{
public:
    Client(XimssTest::XimssTestServer& server, AgentTest::AccountsDb& accounts, const QString& login)
    {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("127.0.0.1"), login, login + QStringLiteral("-password"), server.port());
        info->setSSL(false);
        info->setUserName(login + QStringLiteral("@example.test"));
        agent = std::make_unique<XIMSSAgent>(accounts.db, info);
        agent->initializeAccountData(info);
        contacts = agent->getPlugin<ContactsManager>();
        roster = contacts ? contacts->getRosterManager() : nullptr;
        if (contacts) {
            contacts->initialize();
        }
    }
    bool signIn()
    {
        agent->prepareState();
        return MaerluneTest::waitFor([this]() { return agent->state() == XIMSSAgent::Authorized; }, 10000);
    }
    /// Signs in and waits for the end of the roster read (and of its replay).
    bool signInAndRead()
    {
        QSignalSpy read(roster, &RosterManager::finishingRead);
        return signIn() && (read.count() > 0 || read.wait(10000));
    }
    QString entries() const
    {
        QStringList list;
        for (const auto& entry : roster->getPeers()) {
            list << QString(entry->getPeer() + QLatin1Char(' ') + entry->getGroup()).trimmed();
        }
        return list.join(QStringLiteral(", "));
    }

    std::unique_ptr<XIMSSAgent> agent;
    ContactsManager* contacts = nullptr;
    RosterManager* roster = nullptr;
};

class TestRoster : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<XimssTest::XimssTestServer> m_server;
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;

    std::unique_ptr<Client> client(const QString& login = QStringLiteral("alice"))
    {
        return std::make_unique<Client>(*m_server, *m_accounts, login);
    }
    QStringList rows(const QString& sql, const QString& login = QStringLiteral("alice")) const
    {
        return ContactsTest::peekRows(
            AgentManager::instance()->databaseFolder() + QStringLiteral("/%1@example.test_contacts.db").arg(login),
            sql);
    }
    /// The "rosterSet" requests the server received, as "name=value" pairs and "<group>text".
    QStringList rosterSets() const { return AgentTest::requestForms(*m_server, QStringLiteral("rosterSet")); }
    /// @p login's roster on the server, as "peer subscription[ ask] group" lines.
    QStringList serverRoster(const QString& login)
    {
        QStringList lines;
        m_server->withState([&](XimssTest::ServerState& state) {
            const auto& roster = state.findAccount(login)->roster;
            for (auto it = roster.cbegin(); it != roster.cend(); ++it) {
                lines << QStringLiteral("%1 %2%3 %4")
                             .arg(it.key(), it->subscription, it->ask ? QStringLiteral(" ask") : QString(), it->group)
                             .trimmed();
            }
        });
        return lines;
    }
    bool push(const QString& login, const QString& xml)
    {
        return m_server->queueMessage(m_server->sessionIds(login).value(0), xml);
    }
    static bool runToEnd(AbstractCommand* command) { return ContactsTest::runToEnd(command); }

private Q_SLOTS:
    void initTestCase()
    {
        ContactsDatabase::registerAccountPreparation();
        AddressBook::registerBooks();
        RosterManager::registerRoster();
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("roster-accounts"));
        QVERIFY(m_accounts->ok);
    }
    void init()
    {
        m_server = std::make_unique<XimssTest::XimssTestServer>();
        QVERIFY(m_server->loadFixtureJson(Fixture));
        QVERIFY(m_server->listen());
        static int round = 0;
        QVERIFY(AgentManager::instance()->init(m_dir.filePath(QString::number(++round)), false));
    }
    void cleanup() { m_server.reset(); }

    void theRosterIsReadStoredAndFollowsTheServer()
    {
        auto alice = client();
        QVERIFY(alice->roster);
        QSignalSpy requests(alice->contacts, &ContactsManager::subscribeRequestBy);
        QVERIFY(alice->signInAndRead());
        QCOMPARE(alice->entries(), QStringLiteral("bob@example.test Work, dave@elsewhere.example"));
        QCOMPARE(alice->roster->getPeer(QStringLiteral("dave@elsewhere.example"))->getSubStatus(), RosterPeer::To);
        // Erin's request, waiting since before the sign-in, came with the roster: a fresh entry
        // that is not kept.
        QTRY_COMPARE_WITH_TIMEOUT(requests.count(), 1, 10000);
        const auto erin = requests.first().at(0).value<QSharedPointer<RosterPeer>>();
        QVERIFY(erin);
        QCOMPARE(erin->getDisplayName(), QStringLiteral("Erin Example"));
        QCOMPARE(erin->objectState(), ObjectState::osSynced);
        QVERIFY(!alice->roster->hasPeer(QStringLiteral("erin@example.test")));
        // Bob's card is asked for once and stored with his photo; dave's server does not answer.
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT Peer, DisplayName, RosterGroup, Avatar, ObjectState FROM RosterBook "
                                "ORDER BY Peer")),
            (QStringList { "bob@example.test|Bob|Work|iVBORw0KGgo=|5", "dave@elsewhere.example|Dave|||5" }), 10000);
        QVERIFY(alice->roster->getPeer(QStringLiteral("bob@example.test"))->hasVCard());

        // Presences change status and status message in memory only; a name with it renames.
        QVERIFY(push(QStringLiteral("alice"),
            QStringLiteral("<presence peer=\"bob@example.test\" name=\"Bobby\"><presence>busy</presence>"
                           "<status>In a call</status></presence>")));
        const auto bob = alice->roster->getPeer(QStringLiteral("bob@example.test"));
        QTRY_COMPARE_WITH_TIMEOUT(bob->getStatus(), XIMSS::PeerStatus::Busy, 10000);
        QCOMPARE(bob->getStatusMessage(), QStringLiteral("In a call"));
        QCOMPARE(bob->getDisplayName(), QStringLiteral("Bobby"));
        QCOMPARE(rows(QStringLiteral("SELECT DisplayName FROM RosterBook WHERE Peer = 'bob@example.test'")),
            QStringList { "Bob" });

        // Pushed items: a move to another group is written; a removal goes; an item without
        // subscription for somebody unknown, and a removal of somebody unknown, change nothing.
        QSignalSpy removed(alice->roster, &RosterManager::removedPeer);
        QVERIFY(push(QStringLiteral("alice"),
            QStringLiteral("<rosterItem peer=\"bob@example.test\" subscription=\"both\"><group>Friends</group>"
                           "</rosterItem>")));
        QVERIFY(push(QStringLiteral("alice"),
            QStringLiteral("<rosterItem peer=\"dave@elsewhere.example\" subscription=\"remove\"/>")));
        QVERIFY(push(
            QStringLiteral("alice"), QStringLiteral("<rosterItem peer=\"x@example.test\" subscription=\"none\"/>")));
        QVERIFY(push(
            QStringLiteral("alice"), QStringLiteral("<rosterItem peer=\"y@example.test\" subscription=\"remove\"/>")));
        QTRY_COMPARE_WITH_TIMEOUT(removed.count(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(alice->entries(), QStringLiteral("bob@example.test Friends"), 10000);
        QCOMPARE(rows(QStringLiteral("SELECT Peer, RosterGroup FROM RosterBook")),
            QStringList { "bob@example.test|Friends" });

        // A lost connection shows everybody offline and keeps the status to restore.
        alice->roster->onDisconnected();
        QCOMPARE(bob->getStatus(), XIMSS::PeerStatus::Offline);
        QCOMPARE(bob->getStoredStatus(), XIMSS::PeerStatus::Busy);
        alice->roster->onRestored();
        QCOMPARE(bob->getStatus(), XIMSS::PeerStatus::Busy);

        // The next start shows the stored roster before any sign-in.
        alice.reset();
        auto again = client();
        QCOMPARE(again->entries(), QStringLiteral("bob@example.test Friends"));
        QCOMPARE(again->roster->getPeer(QStringLiteral("bob@example.test"))->getAvatar(), QByteArray("iVBORw0KGgo="));
    }

    void aContactOnlineBeforeTheSignInReadsOnlineAndEveryPresenceIsTold()
    {
        // Given bob online before alice signs in
        const QString bobSession = m_server->openSession(QStringLiteral("bob"));
        m_server->withState([&](XimssTest::ServerState& state) { state.sessions[bobSession].presence = "online"; });
        auto alice = client();
        QSignalSpy told(alice->roster, &RosterManager::presenceChanged);

        // When alice's roster is read, bob's entry has the presence that came with it, and it is told
        QVERIFY(alice->signInAndRead());
        const auto bob = alice->roster->getPeer(QStringLiteral("bob@example.test"));
        QTRY_COMPARE_WITH_TIMEOUT(bob->getStatus(), XIMSS::PeerStatus::Online, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(told.contains(QVariantList { QStringLiteral("bob@example.test") }), 10000);

        // A presence pushed later is told too
        told.clear();
        QVERIFY(push(QStringLiteral("alice"),
            QStringLiteral("<presence peer=\"bob@example.test\"><presence>away</presence></presence>")));
        QTRY_COMPARE_WITH_TIMEOUT(told.count(), 1, 10000);
        QCOMPARE(told.first().at(0).toString(), QStringLiteral("bob@example.test"));
        QCOMPARE(bob->getStatus(), XIMSS::PeerStatus::Away);
    }

    void aSessionBoundForPresenceIsSeenWithItsSavedPresenceUntilItEnds_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<int>("seen");
        QTest::newRow("nothing saved") << QString() << int(XIMSS::PeerStatus::Online);
        QTest::newRow("away saved") << QStringLiteral("away") << int(XIMSS::PeerStatus::Away);
        QTest::newRow("offline saved") << QStringLiteral("offline") << int(XIMSS::PeerStatus::Offline);
    }
    // A client publishes its presence only when its user changes it; a session that binds for
    // presence is seen with the presence saved in the account's preferences. Bound, it was seen
    // "unavailable" on both sides while the two exchanged notes.
    void aSessionBoundForPresenceIsSeenWithItsSavedPresenceUntilItEnds()
    {
        QFETCH(QString, saved);
        QFETCH(int, seen);
        if (!saved.isEmpty()) {
            m_server->withState([&](XimssTest::ServerState& state) {
                state.findAccount(QStringLiteral("bob"))
                    ->prefs.insert(QStringLiteral("presence"),
                        XimssTest::XmlElement(QStringLiteral("presence"))
                            .addChild(XimssTest::XmlElement(QStringLiteral("subKey"))
                                          .setAttribute(QStringLiteral("key"), QStringLiteral("presence"))
                                          .setText(saved)));
            });
        }
        // Given alice signed in with bob not yet there
        auto alice = client();
        QVERIFY(alice->signInAndRead());
        const auto bobEntry = alice->roster->getPeer(QStringLiteral("bob@example.test"));
        QCOMPARE(bobEntry->getStatus(), XIMSS::PeerStatus::Offline);
        QSignalSpy told(alice->roster, &RosterManager::presenceChanged);

        // When bob signs in and binds his session as the messenger does (his call plug-in binds
        // it too), alice sees him
        auto bob = client(QStringLiteral("bob"));
        QVERIFY(bob->signInAndRead());
        // (the binding ends on the agent's worker)
        std::atomic<bool> bound { false };
        bob->agent->startTransaction(new tran_SignalBind(
            QStringLiteral("test"), false, bob->agent.get(), [&bound](Transaction*) { bound = true; }));
        QTRY_VERIFY_WITH_TIMEOUT(bound.load(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(told.contains(QVariantList { QStringLiteral("bob@example.test") }), 10000);
        QCOMPARE(int(bobEntry->getStatus()), seen);
        // and bob's roster read finds alice, whose session her call plug-in bound at her sign-in
        QCOMPARE(bob->roster->getPeer(QStringLiteral("alice@example.test"))->getStatus(), XIMSS::PeerStatus::Online);

        // When bob's session ends, alice is told he is gone
        told.clear();
        QVERIFY(m_server->endSession(m_server->sessionIds(QStringLiteral("bob")).value(0)));
        QTRY_VERIFY_WITH_TIMEOUT(told.contains(QVariantList { QStringLiteral("bob@example.test") }), 10000);
        QCOMPARE(bobEntry->getStatus(), XIMSS::PeerStatus::Offline);
    }

    /// A card is the roster's whenever it comes: on the long poll after the answer to the
    /// request that asked for it, before that answer, or in the same reply (received while
    /// the request waits for its response, it must not be taken as the request's data).
    void aCardIsStoredWhicheverWayItComes_data()
    {
        QTest::addColumn<bool>("inTheRequestsReply");
        QTest::addColumn<bool>("requestAnsweredLate");
        QTest::newRow("poll after the answer") << false << false;
        QTest::newRow("poll before the answer") << false << true;
        QTest::newRow("in the answer, before its response") << true << false;
    }
    void aCardIsStoredWhicheverWayItComes()
    {
        QFETCH(bool, inTheRequestsReply);
        QFETCH(bool, requestAnsweredLate);
        if (requestAnsweredLate) {
            m_server->injectFault(
                XimssTest::Fault::delay(1500).on(XimssTest::Endpoint::Sync).forTag(QStringLiteral("iqSend")).always());
        }
        if (inTheRequestsReply) {
            const auto value = [](const QString& name, const QString& text) {
                return XimssTest::XmlElement(name).addChild(
                    XimssTest::XmlElement(QStringLiteral("VALUE")).setText(text));
            };
            XimssTest::XmlElement card(QStringLiteral("iqRead"));
            card.setAttribute(QStringLiteral("peer"), QStringLiteral("bob@example.test"))
                .setAttribute(QStringLiteral("iqid"), XimssTest::ScriptedReply::RequestId)
                .setAttribute(QStringLiteral("type"), QStringLiteral("result"))
                .addChild(
                    XimssTest::XmlElement(QStringLiteral("vCard"))
                        .addChild(value(QStringLiteral("FN"), QStringLiteral("Bob Example")))
                        .addChild(
                            XimssTest::XmlElement(QStringLiteral("PHOTO"))
                                .addChild(
                                    XimssTest::XmlElement(QStringLiteral("TYPE")).setText(QStringLiteral("image/png")))
                                .addChild(XimssTest::XmlElement(QStringLiteral("BINVAL"))
                                              .setText(QStringLiteral("iVBORw0KGgo=")))));
            m_server->scriptReply(QStringLiteral("iqSend"), XimssTest::ScriptedReply::success({ card }).always());
        }
        auto alice = client();
        QVERIFY(alice->signInAndRead());
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT Peer, Avatar FROM RosterBook WHERE Peer = 'bob@example.test'")),
            QStringList { "bob@example.test|iVBORw0KGgo=" }, 10000);
        QVERIFY(alice->roster->getPeer(QStringLiteral("bob@example.test"))->hasVCard());
    }

    void subscriptionRequestsGoBothWaysBetweenAccounts()
    {
        auto alice = client();
        auto carol = client(QStringLiteral("carol"));
        QVERIFY(alice->signInAndRead());
        QVERIFY(carol->signInAndRead());
        QSignalSpy carolAsked(carol->contacts, &ContactsManager::subscribeRequestBy);

        // Alice adds carol to her group "Team": carol is asked.
        auto entry = QSharedPointer<RosterPeer>::create(QStringLiteral("carol@example.test"), QStringLiteral("Carol"));
        QVERIFY(alice->roster->tryStoreLocal(entry));
        const auto stored = alice->roster->getPeer(QStringLiteral("carol@example.test"));
        auto* add = alice->contacts->createPeerCommand<RosterSubBoth>(stored);
        QVERIFY(add);
        add->setTargetGroup(QStringLiteral("Team"));
        QVERIFY(runToEnd(add));
        QCOMPARE(rosterSets(), QStringList { "peer=carol@example.test subscription=subBoth <group>Team" });
        QTRY_COMPARE_WITH_TIMEOUT(carolAsked.count(), 1, 10000);
        QVERIFY(carolAsked.first().at(0).value<QSharedPointer<RosterPeer>>().isNull());
        QCOMPARE(carolAsked.first().at(1).toString(), QStringLiteral("alice@example.test"));
        QCOMPARE(serverRoster(QStringLiteral("alice")).filter(QStringLiteral("carol")),
            QStringList { "carol@example.test from ask Team" });
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT ObjectState FROM RosterBook WHERE Peer = 'carol@example.test'")),
            QStringList { "5" }, 10000);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM RosterPeer_OfflineChanges")), QStringList { "0" });

        // Carol accepts: both rosters now hold each other, and alice sees carol's presence.
        carol->roster->acceptFriendRequest(QSharedPointer<Peer>::create(QStringLiteral("alice@example.test"), ""));
        QTRY_VERIFY_WITH_TIMEOUT(carol->roster->hasPeer(QStringLiteral("alice@example.test")), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(serverRoster(QStringLiteral("alice")).filter(QStringLiteral("carol")),
            QStringList { "carol@example.test both Team" }, 10000);
        QCOMPARE(serverRoster(QStringLiteral("carol")), QStringList { "alice@example.test both" });
        QTRY_COMPARE_WITH_TIMEOUT(stored->getSubStatus(), int(RosterPeer::Both), 10000);
        carol->agent->startTransaction(
            new tran_SetPresence(XIMSS::PeerStatus::Away, false, QString(), tran_SetPresence::StatusOnly));
        QTRY_COMPARE_WITH_TIMEOUT(stored->getStatus(), XIMSS::PeerStatus::Away, 10000);

        // Erin asks carol, who declines: erin's request is answered (she still lets carol see
        // her), and carol's roster gets no entry.
        auto erin = client(QStringLiteral("erin"));
        QVERIFY(erin->signInAndRead());
        auto* ask = erin->contacts->createPeerCommand<RosterSubBoth>(
            QSharedPointer<RosterPeer>::create(QStringLiteral("carol@example.test"), QString()));
        QVERIFY(runToEnd(ask));
        QTRY_COMPARE_WITH_TIMEOUT(carolAsked.count(), 2, 10000);
        carol->roster->declineFriendRequest(QSharedPointer<Peer>::create(QStringLiteral("erin@example.test"), ""));
        QTRY_COMPARE_WITH_TIMEOUT(
            serverRoster(QStringLiteral("erin")), QStringList { "carol@example.test from" }, 10000);
        QVERIFY(!carol->roster->hasPeer(QStringLiteral("erin@example.test")));
        QCOMPARE(serverRoster(QStringLiteral("carol")), QStringList { "alice@example.test both" });
    }

    // An entry added here and its queued add are kept together: when the journal row cannot be
    // written, the entry's row goes with it and nothing is announced or sent; once it can, both
    // are written and the add reaches the server once, also when a replay starts meanwhile.
    void aNewEntryWhoseJournalRowCannotBeWrittenIsNotKept()
    {
        auto alice = client();
        QVERIFY(alice->signInAndRead());
        m_server->clearRequests();
        const auto subBoth = [&](const QString& address) {
            auto* add = alice->contacts->createPeerCommand<RosterSubBoth>(
                QSharedPointer<RosterPeer>::create(address, QStringLiteral("Carol")));
            add->setTargetGroup(QStringLiteral("Team"));
            return add;
        };
        const auto carol = QSharedPointer<RosterPeer>::create(QStringLiteral("carol@example.test"), "Carol");
        QSignalSpy added(alice->roster, &RosterManager::addedPeer);
        auto full = std::make_unique<JournalTest::FailingJournal>(
            alice->contacts->getDbEngine(), QStringLiteral("RosterPeer_OfflineChanges"));
        QVERIFY(full->isArmed());
        QVERIFY(!alice->roster->tryStoreLocalFor(carol, {}, subBoth(carol->getPeer())));
        QVERIFY(!alice->roster->hasPeer(carol->getPeer()));
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM RosterBook WHERE Peer = 'carol@example.test'")),
            QStringList { "0" });
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM RosterPeer_OfflineChanges")), QStringList { "0" });
        full.reset();

        // An address the roster holds already keeps nothing either.
        const auto bob = QSharedPointer<RosterPeer>::create(QStringLiteral("bob@example.test"), "Bob");
        QVERIFY(!alice->roster->tryStoreLocalFor(bob, {}, subBoth(bob->getPeer())));
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM RosterPeer_OfflineChanges")), QStringList { "0" });

        auto* add = subBoth(carol->getPeer());
        QVERIFY(alice->roster->tryStoreLocalFor(carol, {}, add));
        const auto stored = alice->roster->getPeer(carol->getPeer());
        QVERIFY(stored);
        QCOMPARE(add->object(), stored.staticCast<Peer>());
        QCOMPARE(rows(QStringLiteral("SELECT ObjectState FROM RosterBook WHERE Peer = 'carol@example.test'")),
            QStringList { "1" });
        QCOMPARE(
            rows(QStringLiteral("SELECT IID = %1, Command, Param FROM RosterPeer_OfflineChanges").arg(stored->iid())),
            QStringList { "1|subBoth|Team" });
        QCOMPARE(added.count(), 1);
        // A replay that starts while the add is under way leaves the add's row to the add.
        alice->roster->syncActions();
        QVERIFY(runToEnd(add));
        QCOMPARE(rosterSets(), QStringList { "peer=carol@example.test subscription=subBoth <group>Team" });
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT ObjectState FROM RosterBook WHERE Peer = 'carol@example.test'")),
            QStringList { "5" }, 10000);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM RosterPeer_OfflineChanges")), QStringList { "0" });
        QCOMPARE(added.count(), 1);
    }

    void queuedCommandsAreReplayedOnceAtTheNextSignIn_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QStringList>("serverAfter");
        QTest::newRow("add with a group") << "subBoth"
                                          << "peer=carol@example.test subscription=subBoth <group>Team"
                                          << QStringList { "bob@example.test both Work",
                                                 "carol@example.test from ask Team", "dave@elsewhere.example to" };
        QTest::newRow("move to a group") << "RosterUpdateGroup"
                                         << "peer=bob@example.test subscription=update <group>Friends"
                                         << QStringList { "bob@example.test both Friends",
                                                "dave@elsewhere.example to" };
        QTest::newRow("remove") << "RosterRemove"
                                << "peer=dave@elsewhere.example subscription=remove"
                                << QStringList { "bob@example.test both Work" };
    }

    void queuedCommandsAreReplayedOnceAtTheNextSignIn()
    {
        QFETCH(QString, command);
        QFETCH(QString, sent);
        QFETCH(QStringList, serverAfter);
        {
            auto first = client();
            QVERIFY(first->signInAndRead());
        }
        // Offline: the command is journalled and fails at once, its row waiting.
        auto offline = client();
        AbstractCommand* queued = nullptr;
        QSharedPointer<RosterPeer> entry;
        if (command == QLatin1String("subBoth")) {
            QVERIFY(offline->roster->tryStoreLocal(
                QSharedPointer<RosterPeer>::create(QStringLiteral("carol@example.test"), QString())));
            entry = offline->roster->getPeer(QStringLiteral("carol@example.test"));
            auto* add = offline->contacts->createPeerCommand<RosterSubBoth>(entry);
            add->setTargetGroup(QStringLiteral("Team"));
            queued = add;
        } else if (command == QLatin1String("RosterUpdateGroup")) {
            entry = offline->roster->getPeer(QStringLiteral("bob@example.test"));
            auto* move = offline->contacts->createPeerCommand<RosterUpdateGroup>(entry);
            move->setGroup(QStringLiteral("Friends"));
            queued = move;
        } else {
            entry = offline->roster->getPeer(QStringLiteral("dave@elsewhere.example"));
            queued = offline->contacts->createPeerCommand<RosterRemove>(entry);
        }
        QVERIFY(entry);
        QSignalSpy failed(queued, &AbstractCommand::failed);
        QVERIFY(runToEnd(queued));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(rows(QStringLiteral("SELECT Command FROM RosterPeer_OfflineChanges")), QStringList { command });
        QCOMPARE(rows(QStringLiteral("SELECT ObjectState FROM RosterBook WHERE Peer = '%1'").arg(entry->getPeer())),
            QStringList { command == QLatin1String("subBoth") ? "1" : "3" });
        m_server->clearRequests();

        // The next sign-in replays it once; the server's push then changes the entry.
        QVERIFY(offline->signInAndRead());
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM RosterPeer_OfflineChanges")), QStringList { "0" }, 10000);
        QCOMPARE(rosterSets(), QStringList { sent });
        QTRY_COMPARE_WITH_TIMEOUT(serverRoster(QStringLiteral("alice")), serverAfter, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(offline->roster->getPeers().size(), serverAfter.size(), 10000);
        if (command != QLatin1String("RosterRemove")) {
            QTRY_COMPARE_WITH_TIMEOUT(
                rows(QStringLiteral("SELECT ObjectState FROM RosterBook WHERE Peer = '%1'").arg(entry->getPeer())),
                QStringList { "5" }, 10000);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(
                rows(QStringLiteral("SELECT COUNT(*) FROM RosterBook WHERE Peer = '%1'").arg(entry->getPeer())),
                QStringList { "0" }, 10000);
        }
        // A second sign-in sends nothing again.
        m_server->clearRequests();
        offline.reset();
        auto later = client();
        QVERIFY(later->signInAndRead());
        QCOMPARE(rosterSets(), QStringList());
    }

    // An offline change of the roster commits its entry's row and its journal row together:
    // at the kill point between the two writes another connection still sees the roster as it
    // was, afterwards both are there, once. The next sign-in sends the change once.
    void anOfflineChangeIsCommittedWithItsJournalRowAndSentOnce_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("journalled");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QStringList>("serverAfter");
        QTest::newRow("new entry") << "new"
                                   << QStringList { "bob@example.test|Work|5", "carol@example.test||1",
                                          "dave@elsewhere.example||5", "journal|subBoth|Team" }
                                   << "peer=carol@example.test subscription=subBoth <group>Team"
                                   << QStringList { "bob@example.test both Work", "carol@example.test from ask Team",
                                          "dave@elsewhere.example to" };
        QTest::newRow("entry moved to a group")
            << "update"
            << QStringList { "bob@example.test|Work|3", "dave@elsewhere.example||5",
                   "journal|RosterUpdateGroup|Friends" }
            << "peer=bob@example.test subscription=update <group>Friends"
            << QStringList { "bob@example.test both Friends", "dave@elsewhere.example to" };
        QTest::newRow("removed entry") << "remove"
                                       << QStringList { "bob@example.test|Work|5", "dave@elsewhere.example||3",
                                              "journal|RosterRemove|" }
                                       << "peer=dave@elsewhere.example subscription=remove"
                                       << QStringList { "bob@example.test both Work" };
    }
    void anOfflineChangeIsCommittedWithItsJournalRowAndSentOnce()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, journalled);
        QFETCH(QString, sent);
        QFETCH(QStringList, serverAfter);
        {
            auto first = client();
            QVERIFY(first->signInAndRead());
        }
        const auto committed = [this]() {
            return rows(QStringLiteral("SELECT Peer, RosterGroup, ObjectState FROM RosterBook ORDER BY Peer"))
                + rows(QStringLiteral("SELECT 'journal', Command, Param FROM RosterPeer_OfflineChanges ORDER BY ID"));
        };
        QTRY_COMPARE_WITH_TIMEOUT(
            committed(), (QStringList { "bob@example.test|Work|5", "dave@elsewhere.example||5" }), 10000);
        const QStringList before = committed();

        // Offline: the change is journalled and its command fails at once.
        auto offline = client();
        {
            JournalTest::KillPointProbe probe(committed);
            AbstractCommand* command = nullptr;
            if (change == QLatin1String("new")) {
                const auto carol = QSharedPointer<RosterPeer>::create(QStringLiteral("carol@example.test"), "Carol");
                auto* add = offline->contacts->createPeerCommand<RosterSubBoth>(carol);
                add->setTargetGroup(QStringLiteral("Team"));
                command = add;
                QVERIFY(offline->roster->tryStoreLocalFor(carol, {}, command));
            } else if (change == QLatin1String("update")) {
                auto* move = offline->contacts->createPeerCommand<RosterUpdateGroup>(
                    offline->roster->getPeer(QStringLiteral("bob@example.test")));
                move->setGroup(QStringLiteral("Friends"));
                command = move;
            } else {
                command = offline->contacts->createPeerCommand<RosterRemove>(
                    offline->roster->getPeer(QStringLiteral("dave@elsewhere.example")));
            }
            QCOMPARE(ContactsTest::failuresOffline(command), 1);
            QCOMPARE(probe.passed(), 1);
            QCOMPARE(probe.seen(), before);
        }
        QCOMPARE(committed(), journalled);
        m_server->clearRequests();

        // Signed in: the roster is read and the change replayed, once; the server's push then
        // brings the entry in step.
        QVERIFY(offline->signInAndRead());
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM RosterPeer_OfflineChanges")), QStringList { "0" }, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(serverRoster(QStringLiteral("alice")), serverAfter, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            rows(QStringLiteral("SELECT COUNT(*) FROM RosterBook WHERE ObjectState <> 5")), QStringList { "0" }, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(offline->roster->getPeers().size(), serverAfter.size(), 10000);
        QTest::qWait(200); // proves that nothing more is sent
        QCOMPARE(rosterSets(), QStringList { sent });
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM RosterBook")),
            QStringList { QString::number(serverAfter.size()) });
    }

    void theReplayKeepsRefusedRowsAndDropsRowsOfGoneEntries()
    {
        {
            auto first = client();
            QVERIFY(first->signInAndRead());
        }
        auto offline = client();
        const auto bob = offline->roster->getPeer(QStringLiteral("bob@example.test"));
        QVERIFY(bob);
        RosterPeerDbProviderOffline queue(offline->contacts->getDbEngine());
        const auto row = [](int iid, const QString& name, const TransactionErrorInfo& error) {
            auto change = QSharedPointer<OfflineChange>::create();
            change->setIid(iid);
            change->setCommand(name);
            change->setErrorInfo(error);
            return change;
        };
        // A refusal the server gave, a row of an entry that is gone, and a removal queued under
        // the address books' name for a roster entry.
        QVERIFY(queue.insert(row(bob->iid(), QStringLiteral("RosterUpdateGroup"),
            TransactionErrorInfo(5, QStringLiteral("not allowed"), QStringLiteral("rosterSet")))));
        QVERIFY(queue.insert(row(9999, QStringLiteral("subBoth"), TransactionErrorInfo())));
        const auto dave = offline->roster->getPeer(QStringLiteral("dave@elsewhere.example"));
        QVERIFY(queue.insert(row(dave->iid(), QStringLiteral("remove"), TransactionErrorInfo())));
        QVERIFY(offline->signInAndRead());
        QTRY_COMPARE_WITH_TIMEOUT(rows(QStringLiteral("SELECT IID, Command FROM RosterPeer_OfflineChanges")),
            QStringList { QStringLiteral("%1|RosterUpdateGroup").arg(bob->iid()) }, 10000);
        QCOMPARE(rosterSets(), QStringList { "peer=dave@elsewhere.example subscription=remove" });
        QTRY_VERIFY_WITH_TIMEOUT(!offline->roster->hasPeer(QStringLiteral("dave@elsewhere.example")), 10000);
    }

    void aFailedRosterReadIsReportedAndStillReplays()
    {
        m_server->scriptReply(QStringLiteral("rosterList"), XimssTest::ScriptedReply::error(5, QStringLiteral("busy")));
        auto alice = client();
        QSignalSpy errors(alice->roster, &RosterManager::error);
        QSignalSpy read(alice->roster, &RosterManager::finishingRead);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Transaction failed! ")));
        QVERIFY(alice->signInAndRead());
        QCOMPARE(errors.count(), 1);
        QCOMPARE(
            errors.first().at(0).value<NotificationError>().header(), QStringLiteral("Failed to read roster list"));
        QCOMPARE(read.count(), 1);
        QCOMPARE(alice->entries(), QString());
    }

    void aLocalEntryRemovedBeforeTheServerHadItIsGoneEverywhere()
    {
        auto alice = client();
        QVERIFY(alice->signInAndRead());
        QVERIFY(alice->roster->tryStoreLocal(
            QSharedPointer<RosterPeer>::create(QStringLiteral("frank@example.test"), QStringLiteral("Frank"))));
        QVERIFY(!alice->roster->tryStoreLocal(
            QSharedPointer<RosterPeer>::create(QStringLiteral("frank@example.test"), QString())));
        const auto frank = alice->roster->getPeer(QStringLiteral("frank@example.test"));
        QCOMPARE(frank->objectState(), ObjectState::osNew);
        QSignalSpy removed(alice->roster, &RosterManager::removedPeer);
        QVERIFY(alice->roster->tryRemoveLocal(frank));
        QCOMPARE(removed.count(), 1);
        QVERIFY(!alice->roster->hasPeer(QStringLiteral("frank@example.test")));
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM RosterBook WHERE Peer = 'frank@example.test'")),
            QStringList { "0" });

        // An entry the server has waits, marked, for the server's removal.
        const auto bob = alice->roster->getPeer(QStringLiteral("bob@example.test"));
        QVERIFY(!alice->roster->tryRemoveLocal(bob));
        QVERIFY(alice->roster->hasPeer(QStringLiteral("bob@example.test")));
        QCOMPARE(rows(QStringLiteral("SELECT ObjectState FROM RosterBook WHERE Peer = 'bob@example.test'")),
            QStringList { "2" });
    }
};

QTEST_MAIN(TestRoster)
#include "tst_roster.moc"
