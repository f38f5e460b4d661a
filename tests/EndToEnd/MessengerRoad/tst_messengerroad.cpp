// The first-generation messenger as alice meets it in the program's windows, against the
// loopback server over TLS: she signs in through the sign-in window; bob's message raises her
// new-message card, his markup shown as the text it is; his room invitation raises the
// invitation card, and its Accept joins her to the room, whose members are then alice, bob
// and carol. bob and carol are sessions of their own agents in this process.

#include "../../Management/Agent/Support/AgentTestSupport.h"
#include "../../Management/Chat/Support/MessengerTestClient.h"
#include "../../Support/WindowWaits.h"
#include "../Support/MailPageWalk.h"

#include "Application/Startup/StartupSteps.h"
#include "Forms/MainWindow/CoreForm.h"
#include "Forms/Notification/NotificationManager.h"
#include "Forms/Notification/Notifications.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Chat/Multichat.h"
#include "Chat/MultichatsManager.h"
#include "Mail/MailManager.h"
#include "Storage/StorageManager.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

using Kestrune::Environment::XIMSSAgent;
using MessengerTest::address;
using MessengerTest::Client;

namespace {

/// Generous: the machine that runs the suite may be busy with other builds.
constexpr int Patience = 30000;

const QByteArray Fixture = R"({
    "server": { "domain": "example.test" },
    "accounts": [
        { "login": "alice", "password": "alice-password", "realName": "Alice Example" },
        { "login": "bob", "password": "bob-password", "realName": "Bob Example" },
        { "login": "carol", "password": "carol-password", "realName": "Carol Example" }
    ]
})";

const QString Room = QStringLiteral("team@conference.example.test");

/// The first card of type @p Card among @p agent's that @p accept takes.
template <typename Card>
Card* findCard(NotificationManager* notifications, XIMSSAgent* agent, const std::function<bool(Card*)>& accept)
{
    for (NotificationBase* each : notifications->cardsOf(agent)) {
        auto* card = qobject_cast<Card*>(each);
        if (card && accept(card)) {
            return card;
        }
    }
    return nullptr;
}

QStringList members(const QSharedPointer<Kestrune::Messenger::Multichat>& room)
{
    QStringList peers;
    for (const auto& member : room ? room->participants() : decltype(room->participants())()) {
        peers << member->peerString();
    }
    peers.sort();
    return peers;
}

} // namespace

class tst_MessengerRoad : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QSharedPointer<QSettings> m_settings;
    AgentTest::Server m_server;
    std::unique_ptr<AgentTest::AccountsDb> m_others;
    std::unique_ptr<Client> m_bob;
    std::unique_ptr<Client> m_carol;
    XIMSSAgent* m_alice = nullptr;

    NotificationManager* notifications() const { return CoreForm::instance()->notificationManager(); }

private Q_SLOTS:
    void initTestCase()
    {
        LibFontAwesome::InitializeResources();
        // The plug-ins the program registers at its start that this road meets.
        StorageManager::registerPlugin();
        MailManager::registerPlugin();
        DialogsManager::registerPlugin();
        ThemeManager::registerResources();
        m_settings = QSharedPointer<QSettings>::create(m_dir.filePath(QStringLiteral("gui.ini")), QSettings::IniFormat);
        GuiApplicationSettings::instance()->installApplicationSettings(m_settings);
        StartupSteps::applyTheme();

        QVERIFY(m_server.start(true));
        QVERIFY(m_server.server.loadFixtureJson(Fixture));
        QVERIFY(AgentManager::instance()->init(m_dir.filePath(QStringLiteral("data")), true));
        m_others = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("others-accounts"));
        QVERIFY(m_others->ok);
    }

    void cleanupTestCase()
    {
        m_bob.reset();
        m_carol.reset();
    }

    void aliceSignsInAndBobAndCarolAreOnline()
    {
        QVERIFY(MailPageWalk::signIn(
            m_server.server.port(), QStringLiteral("alice"), QStringLiteral("alice-password"), Patience));
        QTRY_VERIFY_WITH_TIMEOUT((m_alice = AgentManager::instance()->getCurrentAgent()) != nullptr, Patience);
        CoreForm* window = CoreForm::instance();
        QVERIFY(window);
        window->resize(1280, 800);
        window->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(window));
        QTRY_VERIFY_WITH_TIMEOUT(m_alice->state() == XIMSSAgent::Authorized, Patience);
        // A new account has the first-generation messenger switched off; alice switches it
        // on, as the settings' Modules tab does with "Chats (Old)".
        QTRY_VERIFY_WITH_TIMEOUT(m_alice->getConnectionInfo()->modules() != AgentModules::Modules(), Patience);
        QVERIFY(!m_alice->hasModule(AgentModules::Module::Chats));
        m_alice->getConnectionInfo()->setDisabledModules(AgentModules::Module::None);
        QVERIFY(m_alice->hasModule(AgentModules::Module::Chats));
        QVERIFY(MessengerTest::waitBound(m_server, m_alice->getConnectionInfo()->getSessionId()));

        m_bob = std::make_unique<Client>(m_server, *m_others, QStringLiteral("bob"));
        m_carol = std::make_unique<Client>(m_server, *m_others, QStringLiteral("carol"));
        QVERIFY(MessengerTest::signInAll(m_server, { m_bob.get(), m_carol.get() }));
    }

    // bob writes; alice's card names him and shows his text as he typed it.
    void bobsMessageRaisesTheNewMessageCard()
    {
        QVERIFY(m_bob);
        const auto toAlice = m_bob->dialogs->startDialog(address(QStringLiteral("alice")), QStringLiteral("Alice"));
        QVERIFY(m_bob->waitSynchronised(toAlice));
        const QString text = QStringLiteral("<b>Lunch</b> at <a href=\"http://x.test/\">noon</a>?");
        m_bob->dialogs->sendIM(toAlice, text);

        NotificationChatMessageWidget* card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = findCard<NotificationChatMessageWidget>(notifications(), m_alice,
                                      [&](NotificationChatMessageWidget* each) { return each->text() == text; }))
                != nullptr,
            Patience);
        QTRY_VERIFY_WITH_TIMEOUT(card->isVisible(), Patience);
        // Named as the talk feed names him (not the raw "Bob Example <bob@example.test>").
        QCOMPARE(card->title(), QStringLiteral("Bob Example"));
        // Shown as the text it is: the label draws plain text, so no tag is read as markup.
        bool shown = false;
        for (const QLabel* label : card->findChildren<QLabel*>()) {
            if (label->text() == text) {
                QCOMPARE(label->textFormat(), Qt::PlainText);
                shown = label->isVisible();
            }
        }
        QVERIFY(shown);
    }

    // bob opens a room with carol in it and invites alice: her card asks, Accept joins her.
    void theInvitationCardJoinsAliceToTheRoom()
    {
        using Kestrune::Messenger::ConnectionState;
        using Kestrune::Messenger::Multichat;
        QVERIFY(m_bob && m_carol);
        const auto bobRoom = m_bob->dialogs->startMultiChat(Room, QStringLiteral("Team")).dynamicCast<Multichat>();
        QVERIFY(bobRoom);
        QTRY_VERIFY_WITH_TIMEOUT(bobRoom->isConnected() == ConnectionState::Connected, Patience);
        const auto carolRoom = m_carol->dialogs->startMultiChat(Room, QString()).dynamicCast<Multichat>();
        QVERIFY(carolRoom);
        QTRY_VERIFY_WITH_TIMEOUT(carolRoom->isConnected() == ConnectionState::Connected, Patience);
        QTRY_COMPARE_WITH_TIMEOUT(members(bobRoom),
            (QStringList { address(QStringLiteral("bob")), address(QStringLiteral("carol")) }), Patience);

        auto* aliceDialogs = m_alice->getPlugin<DialogsManager>();
        QVERIFY(aliceDialogs);
        QVERIFY(!aliceDialogs->dialog(Room)); // an invitation alone makes no dialog
        m_bob->dialogs->multichatManager()->invite(bobRoom, address(QStringLiteral("alice")));

        NotificationGroupChatInvitationWidget* card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = findCard<NotificationGroupChatInvitationWidget>(notifications(), m_alice,
                                      [](NotificationGroupChatInvitationWidget*) { return true; }))
                != nullptr,
            Patience);
        QTRY_VERIFY_WITH_TIMEOUT(card->isVisible(), Patience);
        QCOMPARE(card->title(), address(QStringLiteral("bob")));
        QCOMPARE(card->text(), QStringLiteral("bob@example.test has invited you to join their chatroom."));
        QCOMPARE(card->topButton()->text(), QStringLiteral("Accept"));
        QVERIFY(aliceDialogs->dialog(Room).isNull()); // nothing joined before the click
        QPointer<NotificationGroupChatInvitationWidget> guard(card);
        QTest::mouseClick(card->topButton(), Qt::LeftButton);

        const auto aliceRoom = [&]() { return aliceDialogs->dialog(Room).dynamicCast<Multichat>(); };
        QTRY_VERIFY_WITH_TIMEOUT(aliceRoom() && aliceRoom()->isConnected() == ConnectionState::Connected, Patience);
        const QStringList everyone { address(QStringLiteral("alice")), address(QStringLiteral("bob")),
            address(QStringLiteral("carol")) };
        QTRY_COMPARE_WITH_TIMEOUT(members(aliceRoom()), everyone, Patience);
        QTRY_COMPARE_WITH_TIMEOUT(members(bobRoom), everyone, Patience);
        // The answered card goes.
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull() || !guard->isVisible(), Patience);
    }
};

QTEST_MAIN(tst_MessengerRoad)
#include "tst_messengerroad.moc"
