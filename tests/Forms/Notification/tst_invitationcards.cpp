// The group-chat invitation and friendship-offer cards with two accounts signed in to the
// loopback XIMSS server: what the cards show, what their buttons send, and how the
// notification window routes the requests of each account to them.

#include "../../Support/WindowWaits.h"
#include "Forms/Notification/NotificationBase.h"
#include "Forms/Notification/NotificationHost.h"
#include "Forms/Notification/NotificationManager.h"
#include "Forms/Notification/Notifications.h"

#include "Agent/AgentManager.h"
#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Chat/DialogsManager.h"
#include "Contacts/Books/AddressBook.h"
#include "Contacts/Books/RosterManager.h"
#include "Contacts/ContactsDatabase.h"
#include "Contacts/Tables/DomainPeerDbProvider.h"
#include "Types/Contacts/ContactPeerItem.h"
#include "Types/Contacts/DomainPeer.h"
#include "Types/Contacts/RosterPeer.h"

#include <XimssTestServer/XimssTestServer.h>

#include <QtTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include <memory>

using Kestrune::Environment::XIMSSAgent;

namespace {

/// Records what the cards ask of the main window.
class FakeHost : public NotificationHost
{
public:
    QStringList calls;
    // No peer counts as having its dialog on screen.
    bool isTalkDialogShown(const QString&) const override { return false; }
    void activateDialog(const QString& peer) override { calls << QStringLiteral("dialog ") + peer; }
    void activateCoreWindow() override { calls << QStringLiteral("core"); }
    void activateMail() override { calls << QStringLiteral("mail"); }
    void activateTalk() override { calls << QStringLiteral("talk"); }
    void activateChatV2() override { calls << QStringLiteral("chat"); }
    void openEmail(XIMSSAgent*, QSharedPointer<Kestrune::Mail::EMail>) override { calls << QStringLiteral("open"); }
};

// Builds the list that setSettingsFlags() takes: messages stand at index 1 and friends at index 2,
// and the other three entries stay empty. So flags(0, 1) switches on friendship cards alone.
QList<NotifyFlags> flags(int message, int friendFlags)
{
    return { NotifyFlags(), NotifyFlags(message), NotifyFlags(friendFlags), NotifyFlags(), NotifyFlags() };
}

// Gives null when the card has no label of that name; the callers use the result unchecked.
QLabel* label(NotificationBase* card, const char* name)
{
    return card->findChild<QLabel*>(QString::fromLatin1(name));
}

} // namespace

// Signs two accounts in to one server in this process and keeps them for the whole run, because a
// login goes over a real loopback connection. Alice is the current account at the start of each
// test and carol the other one, which shows whether a card acts for its own account or for the
// current one. Tests build cards directly to check looks and buttons, or let a NotificationManager
// make them to check routing. The outcome is read from the fake host, the requests the server
// recorded and the server's own roster.
class TestInvitationCards : public QObject
{
    Q_OBJECT

private:
    // Holds the account databases and removes them at the end. Declared before the server and the
    // host, so it is destroyed after them.
    QTemporaryDir m_dir;
    std::unique_ptr<XimssTest::XimssTestServer> m_server;
    // Both agents belong to AgentManager; they are borrowed here and valid from the end of
    // initTestCase() until cleanupTestCase() starts the manager anew.
    XIMSSAgent* m_alice = nullptr;
    XIMSSAgent* m_carol = nullptr;
    // Registered by its address, so it is taken out again in cleanupTestCase() before this object
    // goes.
    FakeHost m_host;

    /// The roster entry of @p peer on the server's account @p login; empty subscription
    /// when there is none.
    XimssTest::RosterEntry rosterEntry(const QString& login, const QString& peer)
    {
        XimssTest::RosterEntry entry;
        // The state is handed to the callback, so the entry is copied out of it. An unknown login
        // or peer gives a default entry and no error.
        m_server->withState(
            [&](XimssTest::ServerState& state) { entry = state.accounts.value(login).roster.value(peer); });
        return entry;
    }

    /// The "rosterSet" requests the server received, as "peer subscription".
    QStringList rosterChanges() const
    {
        QStringList changes;
        // init() clears the recorded requests, so this covers the current test or data row. One
        // request can carry several XIMSS elements, hence the inner loop.
        for (const auto& request : m_server->requests(XimssTest::Endpoint::Sync)) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == QLatin1String("rosterSet")) {
                    changes << element.attribute(QStringLiteral("peer")) + QLatin1Char(' ')
                            + element.attribute(QStringLiteral("subscription"));
                }
            }
        }
        return changes;
    }

    /// The roster changes sent so far: a marker change is sent after them and awaited, and
    /// requests go out in order, so a change still on its way cannot be missed.
    QStringList rosterChangesSent()
    {
        const QString marker = QStringLiteral("marker@example.test");
        // Declining sends an "unsubscribed" for the marker, an address that no test uses for
        // anything else.
        m_alice->getPlugin<ContactsManager>()->getRosterManager()->declineFriendRequest(
            QSharedPointer<Peer>::create(marker, QString()));
        // The QTRY macros contain a bare return, which a function returning a list cannot hold, so
        // the wait sits in a lambda without a result. After a timeout the lambda alone is left:
        // the failure is recorded and the lines below still run.
        [&]() { QTRY_VERIFY_WITH_TIMEOUT(rosterChanges().join(QLatin1Char(',')).contains(marker), 10000); }();
        QStringList changes = rosterChanges();
        // Without its own marker the list is empty when the test sent nothing.
        changes.removeAll(marker + QStringLiteral(" unsubscribed"));
        return changes;
    }

    /// Writes a colleague into the account's domain directory, where the card's name is found.
    static void storeInDomain(ContactsManager* contacts, const QString& address, const QString& name)
    {
        auto entry = QSharedPointer<DomainPeer>::create(address, name);
        entry->setFolderName(QStringLiteral("example.test"));
        // A failed check leaves this helper, not the test that called it; the failure is recorded
        // all the same.
        QVERIFY(DomainPeerDbProvider(contacts->getDbEngine()).insert(entry));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The accounts hold the real roster, which turns the server's requests into cards, and
        // the real books, where the requesters' names are found.
        ContactsDatabase::registerAccountPreparation();
        // All registrations come before the accounts are made by the second init() further down.
        RosterManager::registerRoster();
        AddressBook::registerBooks();
        m_server = std::make_unique<XimssTest::XimssTestServer>();
        // The passwords follow the pattern login plus "-password", which the loop below relies on
        // when it builds the sign-in data.
        QVERIFY(m_server->loadFixtureJson(R"({ "server": { "domain": "example.test" },
            "accounts": [ { "login": "alice", "password": "alice-password", "realName": "Alice Example" },
                          { "login": "carol", "password": "carol-password", "realName": "Carol Example" } ] })"));
        // The server has to listen before its port is read for the connection data.
        QVERIFY(m_server->listen());

        AgentManager* agents = AgentManager::instance();
        // The first init() provides the database that the two connections are written to. The
        // second one, on the same folder, is the one after which getAgent() finds them.
        QVERIFY(agents->init(m_dir.filePath(QStringLiteral("data")), false));
        for (const QString& login : { QStringLiteral("alice"), QStringLiteral("carol") }) {
            auto info = QSharedPointer<XIMSSConnectionInfo>::create();
            info->setAuthData(
                QStringLiteral("127.0.0.1"), login, login + QStringLiteral("-password"), m_server->port());
            // The test server is spoken to without encryption.
            info->setSSL(false);
            info->setUserName(login + QStringLiteral("@example.test"));
            QVERIFY(AgentConnectionDbProvider(agents->dbEngine()).insert(info));
        }
        QVERIFY(agents->init(agents->databaseFolder(), true));
        m_alice = agents->getAgent(QStringLiteral("alice@example.test"));
        m_carol = agents->getAgent(QStringLiteral("carol@example.test"));
        // A failure in initTestCase() makes QtTest skip all the tests, so none of them needs to
        // check these pointers again.
        QVERIFY(m_alice && m_carol);
        // Signing in runs over the network while the event loop turns, so the state is waited for,
        // up to ten seconds for each account.
        QTRY_COMPARE_WITH_TIMEOUT(m_alice->state(), XIMSSAgent::Authorized, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_carol->state(), XIMSSAgent::Authorized, 10000);
        QVERIFY(m_alice->getPlugin<ContactsManager>() && m_carol->getPlugin<DialogsManager>());
        NotificationHost::setInstance(&m_host);
    }

    void cleanupTestCase()
    {
        // Taken out first, so that nothing reaches the fake host while the accounts are shut down.
        NotificationHost::setInstance(nullptr);
        // The accounts end before their server does.
        AgentManager::instance()->init(m_dir.filePath(QStringLiteral("after")), false);
        m_server.reset();
    }

    void init()
    {
        m_host.calls.clear();
        // Drops what earlier tests and the sign-in sent, so that rosterChanges() can be compared
        // with an exact list.
        m_server->clearRequests();
        // A test that accepts carol's invitation leaves her as the current account; each test
        // starts from alice again.
        AgentManager::instance()->setCurrentAgentPeer(m_alice->peer());
    }

    // What the cards show

    void cardsShowTheirEvent_data()
    {
        QTest::addColumn<bool>("friendship");
        // The column has two meanings: for a group chat the address is passed and the card finds
        // the name, for a friendship the name is passed with the peer.
        QTest::addColumn<QString>("who"); // the inviting address, or the requester's display name
        QTest::addColumn<QString>("known"); // the inviter's name in alice's contacts, if any
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("group chat") << false << "dave@example.test" << QString() << "dave@example.test"
                                    << "dave@example.test has invited you to join their chatroom.";
        // An inviter alice knows is named as her contacts name him; a resource is no part of
        // the address looked up.
        QTest::newRow("group chat, known inviter") << false << "henry@example.test"
                                                   << "Henry Miller"
                                                   << "Henry Miller"
                                                   << "Henry Miller has invited you to join their chatroom.";
        QTest::newRow("group chat, known inviter with a resource")
            << false << "grace@example.test/desk"
            << "Grace Hopper"
            << "Grace Hopper"
            << "Grace Hopper has invited you to join their chatroom.";
        // The friendship text names nobody, so the requester appears in the title alone.
        QTest::newRow("friendship") << true << "Dave Example" << QString() << "Dave Example"
                                    << "Wants to be your friend";
        QTest::newRow("group chat, hostile address")
            << false << "<b>eve</b>@x<img src=http://x/>" << QString() << "<b>eve</b>@x<img src=http://x/>"
            << "<b>eve</b>@x<img src=http://x/> has invited you to join their chatroom.";
        QTest::newRow("group chat, hostile contact name")
            << false << "mallory@example.test"
            << "<a href='file:///etc'>M</a>"
            << "<a href='file:///etc'>M</a>"
            << "<a href='file:///etc'>M</a> has invited you to join their chatroom.";
        QTest::newRow("friendship, hostile name")
            << true << "<a href='file:///etc'>Eve</a>" << QString() << "<a href='file:///etc'>Eve</a>"
            << "Wants to be your friend";
    }

    void cardsShowTheirEvent()
    {
        QFETCH(bool, friendship);
        QFETCH(QString, who);
        QFETCH(QString, known);
        QFETCH(QString, title);
        QFETCH(QString, text);
        if (!known.isEmpty()) {
            storeInDomain(m_alice->getPlugin<ContactsManager>(), who.section(QLatin1Char('/'), 0, 0), known);
        }
        std::unique_ptr<NotificationBase> card;
        if (friendship) {
            card = std::make_unique<NotificationFriendshipOfferWidget>(m_alice->getPlugin<ContactsManager>(),
                QSharedPointer<Peer>::create(QStringLiteral("dave@example.test"), who));
        } else {
            card = std::make_unique<NotificationGroupChatInvitationWidget>(
                who, m_alice->getPlugin<DialogsManager>(), QStringLiteral("room@conference.example.test"));
        }
        // The isVisible() checks below hold only for a card that is shown.
        card->show();
        QCOMPARE(card->title(), title);
        QCOMPARE(card->text(), text);
        // Names and addresses come from other users: shown as they are, never as markup.
        QCOMPARE(label(card.get(), "titleLbl")->textFormat(), Qt::PlainText);
        QCOMPARE(label(card.get(), "textLbl")->textFormat(), Qt::PlainText);
        QVERIFY(label(card.get(), "imgLbl")->isVisible());
        QVERIFY(!label(card.get(), "imgLbl")->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(card->topButton()->text(), QStringLiteral("Accept"));
        QCOMPARE(card->bottomButton()->text(), QStringLiteral("Decline"));
        QVERIFY(card->topButton()->isVisible());
        QVERIFY(card->bottomButton()->isVisible());
        // The buttons answer; the card itself is not clickable.
        QVERIFY(!card->acceptClicks());
        QSignalSpy clicked(card.get(), &NotificationBase::clicked);
        // The event is sent to the card itself and not to a button. It must neither emit clicked
        // nor close the card.
        QTest::mouseClick(card.get(), Qt::LeftButton, {}, QPoint(50, 30));
        QCOMPARE(clicked.count(), 0);
        QVERIFY(card->isVisible());
    }

    // What the buttons do

    void friendshipAnswersReachTheServer_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("subscription");
        QTest::addColumn<QString>("entry"); // alice's entry on the server afterwards
        // The word sent and the word kept differ: after "subBoth" the server holds "from" with an
        // open ask, because the requester has not agreed to be seen yet.
        QTest::newRow("accept") << true << "subBoth"
                                << "from";
        QTest::newRow("decline") << false << "unsubscribed"
                                 << "none";
    }

    void friendshipAnswersReachTheServer()
    {
        QFETCH(bool, accept);
        QFETCH(QString, subscription);
        const QString requester = QStringLiteral("%1@example.test").arg(QTest::currentDataTag());
        NotificationFriendshipOfferWidget card(
            m_alice->getPlugin<ContactsManager>(), QSharedPointer<Peer>::create(requester, QStringLiteral("Req")));
        card.show();
        QSignalSpy finished(&card, &NotificationBase::finished);
        QTest::mouseClick(accept ? card.topButton() : card.bottomButton(), Qt::LeftButton);
        // The card ends within the click and does not wait for the server.
        QCOMPARE(finished.count(), 1);
        // The whole list is compared, so a second roster change would fail the test as well as a
        // wrong one.
        QTRY_COMPARE_WITH_TIMEOUT(rosterChanges(), QStringList { requester + QLatin1Char(' ') + subscription }, 10000);
        // Accepting lets the requester see alice and asks to see the requester back.
        QFETCH(QString, entry);
        QTRY_COMPARE(rosterEntry(QStringLiteral("alice"), requester).subscription, entry);
        // An ask stays open after accepting and there is none after declining, so the flag equals
        // the answer. It is read once the awaited subscription is in place.
        QCOMPARE(rosterEntry(QStringLiteral("alice"), requester).ask, accept);
        // Answering a friendship request opens no window.
        QCOMPARE(m_host.calls, QStringList());
    }

    void acceptingAGroupChatInvitationOpensTheRoom_data()
    {
        QTest::addColumn<bool>("otherAccount");
        QTest::newRow("invitation to the current account") << false;
        QTest::newRow("invitation to another account") << true;
    }

    void acceptingAGroupChatInvitationOpensTheRoom()
    {
        QFETCH(bool, otherAccount);
        XIMSSAgent* invited = otherAccount ? m_carol : m_alice;
        auto* dialogs = invited->getPlugin<DialogsManager>();
        // Created after init() has chosen alice, so that choice is not counted.
        QSignalSpy current(AgentManager::instance(), &AgentManager::currentAgentChanged);
        QSignalSpy chatErrors(dialogs, &DialogsManager::error);
        // Both rows use the same room, since each one looks into the DialogsManager of its own
        // account.
        const QString room = QStringLiteral("team@conference.example.test");
        NotificationGroupChatInvitationWidget card(QStringLiteral("dave@example.test"), dialogs, room);
        card.show();
        QSignalSpy finished(&card, &NotificationBase::finished);
        QTest::mouseClick(card.topButton(), Qt::LeftButton);

        QCOMPARE(AgentManager::instance()->getCurrentAgentPeer(), invited->peer());
        // Accepting for carol changes the current account once; for alice, who is current already,
        // no change may be announced.
        QCOMPARE(current.count(), otherAccount ? 1 : 0);
        // The order counts: the main window comes up first, then its messenger page, then the
        // room's dialog.
        QCOMPARE(m_host.calls,
            (QStringList { QStringLiteral("core"), QStringLiteral("talk"), QStringLiteral("dialog ") + room }));
        // The messenger makes the room's dialog, an active one.
        QCOMPARE(chatErrors.count(), 0);
        const auto dialog = dialogs->dialog(room);
        QVERIFY(dialog);
        QCOMPARE(dialog->getType(), ChatType::GroupChat);
        QVERIFY(dialogs->isDialogActive(dialog));
        QCOMPARE(finished.count(), 1);
        // Checked on the card itself, because no NotificationManager is there to take it away.
        QVERIFY(card.isHidden());
    }

    void decliningAGroupChatInvitationOnlyClosesIt()
    {
        // Carol is not the current account, so a wrong switch to the invited account would show in
        // the check of the current peer below.
        auto* dialogs = m_carol->getPlugin<DialogsManager>();
        QSignalSpy chatErrors(dialogs, &DialogsManager::error);
        NotificationGroupChatInvitationWidget card(
            QStringLiteral("dave@example.test"), dialogs, QStringLiteral("team@conference.example.test"));
        card.show();
        QSignalSpy finished(&card, &NotificationBase::finished);
        QTest::mouseClick(card.bottomButton(), Qt::LeftButton);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(m_host.calls, QStringList());
        QCOMPARE(chatErrors.count(), 0);
        QCOMPARE(AgentManager::instance()->getCurrentAgentPeer(), m_alice->peer());
        QCOMPARE(rosterChangesSent(), QStringList());
    }

    void aMissingManagerKeepsThePopUp_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("managerGone"); // the manager existed and was deleted
        QTest::addColumn<QString>("warning");
        QTest::newRow("friendship accept, no manager")
            << "friend" << true << false << "Invalid pointer to ContactsManager";
        // Declining a friendship needs the manager too, since the answer goes to the server.
        // Declining a group chat closes the card without sending anything, so it has no row here.
        QTest::newRow("friendship decline, no manager")
            << "friend" << false << false << "Invalid pointer to ContactsManager";
        QTest::newRow("friendship accept, manager gone")
            << "friend" << true << true << "Invalid pointer to ContactsManager";
        QTest::newRow("group chat accept, no manager")
            << "group" << true << false << "Invalid pointer to DialogsManager";
        QTest::newRow("group chat accept, manager gone")
            << "group" << true << true << "Invalid pointer to DialogsManager";
        // The manager exists in this row but was made without an account, so the card gets one
        // step further before it has to give up.
        QTest::newRow("group chat accept, manager without account")
            << "group" << true << false << "Invalid pointer to XIMSSAgent";
    }

    void aMissingManagerKeepsThePopUp()
    {
        QFETCH(QString, card);
        QFETCH(bool, accept);
        QFETCH(bool, managerGone);
        QFETCH(QString, warning);
        // The expected warning picks the case: a text ending in "XIMSSAgent" means a living
        // manager without an account. The managerGone flag is false there, so without this the
        // card would get a null pointer.
        const bool withoutAccount = warning.endsWith(QLatin1String("XIMSSAgent"));
        // Managers of no account: the account's own managers stay untouched.
        auto contacts = std::make_unique<ContactsManager>(nullptr);
        auto dialogs = std::make_unique<DialogsManager>(nullptr);
        std::unique_ptr<NotificationBase> popUp;
        if (card == QLatin1String("friend")) {
            // The manager is passed only when it is to be deleted before the click; the other
            // friendship rows start with a null pointer.
            popUp = std::make_unique<NotificationFriendshipOfferWidget>(managerGone ? contacts.get() : nullptr,
                QSharedPointer<Peer>::create(QStringLiteral("dave@example.test"), QString()));
        } else {
            popUp = std::make_unique<NotificationGroupChatInvitationWidget>(QStringLiteral("dave@example.test"),
                managerGone || withoutAccount ? dialogs.get() : nullptr,
                QStringLiteral("team@conference.example.test"));
        }
        // Deleted after the card was built and before the click: the card has to notice that its
        // manager is gone and give the same warning as for a null pointer.
        if (managerGone) {
            contacts.reset();
            dialogs.reset();
        }
        popUp->show();
        // Starts the card's time, so that the timer check after the click can tell a running timer
        // from one never started.
        popUp->displayWithDefaultTimer();
        QSignalSpy finished(popUp.get(), &NotificationBase::finished);
        QTest::ignoreMessage(QtWarningMsg, warning.toUtf8().constData());
        QTest::mouseClick(accept ? popUp->topButton() : popUp->bottomButton(), Qt::LeftButton);
        // An answer that could not be given must not end the card, so no finished signal may come.
        QCOMPARE(finished.count(), 0);
        QVERIFY(popUp->isVisible());
        QVERIFY(popUp->timer().isActive()); // it still ends at the end of its time
        QCOMPARE(m_host.calls, QStringList());
        QCOMPARE(AgentManager::instance()->getCurrentAgentPeer(), m_alice->peer());
        // Nothing may have reached the server either; the marker makes sure that a late request
        // would be seen.
        QCOMPARE(rosterChangesSent(), QStringList());
    }

    // Routing

    void aFriendshipRequestFromTheServerGetsACard_data()
    {
        QTest::addColumn<QString>("requester");
        QTest::addColumn<QString>("book"); // where the requester is known: "", "domain", "roster"
        QTest::addColumn<QString>("title");
        // A requester found in no book is titled with the plain address.
        QTest::newRow("unknown requester") << "frank@example.test"
                                           << ""
                                           << "frank@example.test";
        QTest::newRow("requester in the domain book") << "gus@example.test"
                                                      << "domain"
                                                      << "Gus from the domain";
        QTest::newRow("requester in the roster") << "hal@example.test"
                                                 << "roster"
                                                 << "Hal in my roster";
    }

    void aFriendshipRequestFromTheServerGetsACard()
    {
        QFETCH(QString, requester);
        QFETCH(QString, book);
        QFETCH(QString, title);
        auto* contacts = m_alice->getPlugin<ContactsManager>();
        if (book == QLatin1String("domain")) {
            // The title column doubles as the stored name, which is what the card has to show.
            storeInDomain(contacts, requester, title);
        } else if (book == QLatin1String("roster")) {
            // The domain book knows the requester too; the roster's entry (which the server's
            // roster item made) wins.
            storeInDomain(contacts, requester, QStringLiteral("other"));
            // Pushes a roster item down alice's open session, as a server does when the roster
            // changes, so the entry is made by the real receiving code.
            QVERIFY(m_server->queueMessage(m_server->sessionIds(QStringLiteral("alice")).value(0),
                QStringLiteral("<rosterItem peer=\"%1\" name=\"%2\" subscription=\"to\"/>").arg(requester, title)));
            // The request must not come before the roster knows the name, or the card could take
            // its title from the domain book.
            QTRY_VERIFY_WITH_TIMEOUT(contacts->getRosterManager()->hasPeer(requester), 10000);
        }
        NotificationManager manager;
        // Friends on and messages off, so the card cannot owe its existence to the messages flag.
        manager.setSettingsFlags(flags(0, 1));
        // With a queued connection the slot runs from the event loop, after the code that raised
        // the signal has returned. The card therefore appears while the wait below handles events.
        connect(contacts, &ContactsManager::subscribeRequestBy, &manager, &NotificationManager::onSubscribeRequest,
            Qt::QueuedConnection);
        const QString session = m_server->sessionIds(QStringLiteral("alice")).value(0);
        QVERIFY(m_server->queueMessage(
            session, QStringLiteral("<presence peer=\"%1\" type=\"subscribe\"/>").arg(requester)));
        // Comparing with exactly one card also guards the first() call below.
        QTRY_COMPARE_WITH_TIMEOUT(manager.cardsOf(m_alice).size(), 1, 10000);
        NotificationBase* card = manager.cardsOf(m_alice).first();
        QVERIFY(qobject_cast<NotificationFriendshipOfferWidget*>(card));
        QCOMPARE(card->title(), title);
        QVERIFY(card->isVisible());
        QVERIFY(card->timer().isActive());
        // Cards are kept by account: a request to alice must not show up under carol.
        QVERIFY(manager.cardsOf(m_carol).isEmpty());

        // Accepting answers the requester's address and takes the card away.
        QTest::mouseClick(card->topButton(), Qt::LeftButton);
        // The card leaves the manager within the click, before the server has the answer.
        QVERIFY(manager.cardsOf(m_alice).isEmpty());
        // The answer carries the requester's address, not the name shown in the title.
        QTRY_COMPARE_WITH_TIMEOUT(rosterChanges(), QStringList { requester + QStringLiteral(" subBoth") }, 10000);
    }

    /// A picture of a friendship card that the roster raised, for a look by eye, only when
    /// MAERLUNE_SCREENSHOT_DIR names a folder.
    void screenshotOfAFriendshipCard()
    {
        const QString dir = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        if (dir.isEmpty()) {
            // Reports the test as skipped and returns, so nothing below runs in an ordinary run.
            QSKIP("MAERLUNE_SCREENSHOT_DIR is not set");
        }
        auto* contacts = m_alice->getPlugin<ContactsManager>();
        const QString session = m_server->sessionIds(QStringLiteral("alice")).value(0);
        QVERIFY(m_server->queueMessage(session,
            QStringLiteral("<rosterItem peer=\"ivy@example.test\" name=\"Ivy Lindqvist\" subscription=\"to\"/>")));
        // Waits for the name to be in the roster, so that the card is titled "Ivy Lindqvist" and
        // not with the address.
        QTRY_VERIFY_WITH_TIMEOUT(contacts->getRosterManager()->hasPeer(QStringLiteral("ivy@example.test")), 10000);
        NotificationManager manager;
        manager.setSettingsFlags(flags(0, 1));
        connect(contacts, &ContactsManager::subscribeRequestBy, &manager, &NotificationManager::onSubscribeRequest,
            Qt::QueuedConnection);
        QVERIFY(m_server->queueMessage(
            session, QStringLiteral("<presence peer=\"ivy@example.test\" type=\"subscribe\"/>")));
        QTRY_COMPARE_WITH_TIMEOUT(manager.cardsOf(m_alice).size(), 1, 10000);
        NotificationBase* card = manager.cardsOf(m_alice).first();
        // A window that is not exposed yet may not be laid out and painted, so the picture waits
        // for it.
        QVERIFY(MaerluneTest::waitForWindowExposed(card));
        // save() makes no folders: a directory that does not exist fails the test here.
        QVERIFY(card->grab().save(dir + QStringLiteral("/friendship-card.png")));
    }

    void friendshipRequestsNeedTheirFlag()
    {
        NotificationManager manager;
        auto* contacts = m_carol->getPlugin<ContactsManager>();
        // Sender and receiver live in one thread, so this default connection is direct: the slot
        // has run when the emit returns, and cards can be counted without waiting.
        connect(contacts, &ContactsManager::subscribeRequestBy, &manager, &NotificationManager::onSubscribeRequest);
        // Emitted by hand, without the server. A new manager has no flags set, so the request must
        // be dropped.
        Q_EMIT contacts->subscribeRequestBy({}, QStringLiteral("gina@example.test"));
        QVERIFY(manager.cardsOf(m_carol).isEmpty());
        manager.setSettingsFlags(flags(1, 0)); // messages on, friends off
        Q_EMIT contacts->subscribeRequestBy({}, QStringLiteral("gina@example.test"));
        QVERIFY(manager.cardsOf(m_carol).isEmpty());
        manager.setSettingsFlags(flags(0, 1));
        // The friends flag is on by now, so it is the empty address that stops the card.
        QTest::ignoreMessage(QtWarningMsg, "Input argument 'peer' is empty!");
        Q_EMIT contacts->subscribeRequestBy({}, QString());
        QVERIFY(manager.cardsOf(m_carol).isEmpty());
        Q_EMIT contacts->subscribeRequestBy({}, QStringLiteral("gina@example.test"));
        // The count of one also shows that the requests refused earlier were dropped, not kept for
        // later.
        QCOMPARE(manager.cardsOf(m_carol).size(), 1);
    }

    void groupChatInvitationsGoToTheirAccount()
    {
        NotificationManager manager;
        auto* dialogs = m_carol->getPlugin<DialogsManager>();
        // onChatInvite() receives just the room and the inviter, so the account comes from the
        // object that emitted the signal. The signal therefore has to be sent by carol's own
        // DialogsManager.
        connect(dialogs, &DialogsManager::chatInvite, &manager, &NotificationManager::onChatInvite);
        const QString room = QStringLiteral("team@conference.example.test");
        Q_EMIT dialogs->chatInvite(room, QStringLiteral("dave@example.test"));
        QVERIFY(manager.cardsOf(m_carol).isEmpty()); // no flags

        // Group-chat invitations follow the messages flag; the friends flag stays off.
        manager.setSettingsFlags(flags(1, 0));
        Q_EMIT dialogs->chatInvite(room, QStringLiteral("dave@example.test"));
        // The same room with another inviter: invitations are not merged by room.
        Q_EMIT dialogs->chatInvite(room, QStringLiteral("erin@example.test"));
        QVERIFY(manager.cardsOf(m_alice).isEmpty());
        // A list taken while both cards are there; its first entry is the older invitation, from
        // dave.
        const auto cards = manager.cardsOf(m_carol);
        QCOMPARE(cards.size(), 2); // one card per invitation
        auto* first = qobject_cast<NotificationGroupChatInvitationWidget*>(cards.first());
        QVERIFY(first);
        QCOMPARE(first->title(), QStringLiteral("dave@example.test"));
        QCOMPARE(first->room(), room);
        QVERIFY(first->isVisible());
        QVERIFY(manager.isVisible());

        // A sender that is no messenger is refused.
        QTest::ignoreMessage(QtWarningMsg, "Invalid pointer to DialogsManager");
        // A direct call has no sending object, so there is no account to file the card under: it
        // logs the warning and adds nothing.
        manager.onChatInvite(room, QStringLiteral("dave@example.test"));
        QCOMPARE(manager.cardsOf(m_carol).size(), 2);

        QTest::mouseClick(first->bottomButton(), Qt::LeftButton);
        // Declining takes away the clicked card alone; the invitation from erin stays.
        QCOMPARE(manager.cardsOf(m_carol).size(), 1);
    }
};

// The class is declared in a source file, so the generated moc code has to be included after it
// for the signals and test slots to be known.
QTEST_MAIN(TestInvitationCards)
#include "tst_invitationcards.moc"
