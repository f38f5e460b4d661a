// The conference's members panel with the real chat core of alice, signed in to the loopback
// server: the participant count, search with its empty page, Invite and close, and the member
// actions: the invitation link copied (made on the server when the group has none, then taken
// from the chat), the mail and the event for the members in list order.

#include "../../Management/Agent/Support/AgentTestSupport.h"
#include "../../Support/WindowWaits.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "ChatV2/ChatManager.h"
#include "Conference/Panels/ConferenceMemberView.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/ChatMemberItemModel.h"
#include "Forms/ChatV2/ChatViewMetaTypes.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/SectionButton.h"
#include "Forms/UtilityClasses/InfoPopup.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"

#include <ComposeSdk.h>
#include <LibFontAwesome/FontAwesome.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The group's member map names only bob and carol; alice comes in as its owner, which gives the
// three members the tests wait for. Neither chat carries an invitation link, so the link test
// starts from a group without one.
const QByteArray Fixture = R"({
    "server": { "domain": "example.test", "messengerTaskName": "messenger" },
    "accounts": [
        { "login": "alice", "password": "alice-password", "realName": "Alice Example" },
        { "login": "bob", "password": "bob-password", "realName": "Bob Example" },
        { "login": "carol", "password": "carol-password", "realName": "Carol Example" }
    ],
    "chats": [
        { "group": "project", "subject": "Project", "owner": "alice", "members": { "bob": "member", "carol": "admin" },
          "messages": [ { "from": "bob", "body": "Hello", "date": "2026-01-01T09:00:00Z" } ] },
        { "users": [ "alice", "bob" ], "messages": [
            { "from": "bob", "body": "Hi", "date": "2026-01-02T09:01:00Z" } ] }
    ]
})";

// Returns false when the future is still running after 15 seconds. True means only that it
// finished, so the caller reads the result itself.
template <typename T>
bool waitFor(const QFuture<T>& future)
{
    // The qualified name picks the polling helper and not this template of the same name.
    return MaerluneTest::waitFor([&future]() { return future.isFinished(); }, 15000);
}

// Stands in for a composer window: each payload handed over is kept in arrival order, so a test
// can count the compositions and look into them. One template serves both mail and event.
template <typename Payload>
class Capture : public ComposeSdk<Payload>::Factory
{
public:
    void compose(Payload payload) override { payloads.append(payload); }
    QList<Payload> payloads;
};

// Keeps the order of the collection, so comparing the result with an expected list checks the
// order as well as the content.
QStringList addresses(const Kestrune::Mail::AddressCollection& collection)
{
    QStringList result;
    for (const auto& address : collection) {
        result << address.getPeer();
    }
    return result;
}

} // namespace

class tst_ConferenceMemberView : public QObject
{
    Q_OBJECT

    XimssTest::XimssTestServer m_server;
    // The agent is built on this database, so it has to outlive the agent. Declaring it earlier
    // gives that order on destruction, and cleanupTestCase follows it too.
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    QTemporaryDir m_dir;
    std::unique_ptr<Kestrune::Environment::XIMSSAgent> m_agent;
    std::unique_ptr<ChatManagerBridge> m_bridge;

    // Counts requests whose text contains the command; a request naming it twice still counts
    // once. The server's log keeps growing, so a test clears it just before the action it wants to
    // measure.
    int chatRequests(const QString& command) const
    {
        int count = 0;
        for (const QString& form : AgentTest::requestForms(m_server, QStringLiteral("taskSendEvent"))) {
            count += form.contains(command) ? 1 : 0;
        }
        return count;
    }
    // Hands out the bridge's own item by reference, so a signal emitted on it in a test reaches a
    // panel bound to the same chat.
    ChatItem& chat(const QString& name) { return m_bridge->chatModel()->chatItem(name); }

private Q_SLOTS:
    void initTestCase()
    {
        LibFontAwesome::InitializeResources();
        ChatViewModels::registerMetaTypes();
        QVERIFY(m_server.loadFixtureJson(Fixture));
        // Must come before the connection data is filled in, because the port is asked from the
        // listening server.
        QVERIFY(m_server.listen());
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("members-accounts"));
        QVERIFY(m_accounts->ok);
        QVERIFY(AgentManager::instance()->init(m_dir.path(), false));
        // Registered before the agent is created, since the bridge below is built from the agent's
        // ChatManager plugin. The check on manager() ends the setup if the plugin is absent.
        ChatV2::ChatManager::registerPlugin();
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(
            QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QStringLiteral("alice-password"), m_server.port());
        info->setSSL(false);
        info->setUserName(QStringLiteral("alice@example.test"));
        m_agent = std::make_unique<Kestrune::Environment::XIMSSAgent>(m_accounts->db, info);
        m_agent->initializeAccountData(info);
        m_bridge
            = std::make_unique<ChatManagerBridge>(m_agent->getPlugin<ChatV2::ChatManager>(), QSqlDatabase(), nullptr);
        QVERIFY(m_bridge->manager());
        // Signing in runs in the background. The session is handed to the bridge's context only
        // once the manager reports Online, and the chat list is requested after that.
        m_agent->prepareState();
        QTRY_VERIFY_WITH_TIMEOUT(
            m_bridge->manager()->sessionStatus() == ChatV2::ChatManager::MessengerSessionStatus::Online, 15000);
        m_bridge->context().setSession(m_bridge->manager()->session());
        const auto list = m_bridge->manager()->listChats();
        QVERIFY(waitFor(list));
        // Each listed chat gets its context first and then its item in the model; the tests look
        // chats up in that model by full address.
        for (const auto& data : list.result()) {
            m_bridge->context().createChatContext(data.chat);
            m_bridge->chatModel()->createItem(data.chat);
        }
        QCOMPARE(m_bridge->chatModel()->chatItem(QStringLiteral("project@example.test")).chatName(),
            QStringLiteral("project@example.test"));
    }
    // Takes things down in the reverse of the order they were built: the bridge uses the agent's
    // chat manager, and the agent uses the database.
    void cleanupTestCase()
    {
        m_bridge.reset();
        m_agent.reset();
        m_accounts.reset();
    }

    void theHeaderSearchAndButtonsFollowTheChat();
    void linkInvitesMakesALinkOnceThenCopiesTheChatsLink();
    void mailAndEventGoToEveryMemberInListOrder();
};

void tst_ConferenceMemberView::theHeaderSearchAndButtonsFollowTheChat()
{
    ChatItem& project = chat(QStringLiteral("project@example.test"));
    ConferenceMemberView panel;
    panel.resize(336, 700);
    panel.show();
    QVERIFY(MaerluneTest::waitForWindowExposed(&panel));
    auto* stack = panel.findChild<QStackedWidget*>("stackedWidget");
    // Without a chat the panel rests on the placeholder page, the same page that an empty search
    // result shows later.
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("pgPlaceholder"));
    panel.setChat(project);
    auto* header = panel.findChild<QLabel*>("lbParticipants");
    QCOMPARE(header->text(), QStringLiteral("Participants: %1").arg(project.info().nPeers()));
    // The signal is emitted by hand, with no server involved. The plain compare after it does not
    // wait, so the header has to change before the emit returns.
    Q_EMIT project.nPeersChanged(4);
    QCOMPARE(header->text(), QStringLiteral("Participants: 4"));
    // A hidden panel must keep following the chat, or it would still say 4 when shown again.
    panel.hide();
    Q_EMIT project.nPeersChanged(2);
    QCOMPARE(header->text(), QStringLiteral("Participants: 2"));
    panel.show();

    // The members arrive from the server; the list shows them.
    Q_EMIT project.nMembersChanged(3);
    QTRY_COMPARE(project.memberModel()->rowCount(), 3);
    auto* list = panel.findChild<QListView*>("listView");
    QTRY_COMPARE(list->model()->rowCount(), 3);
    // The row count is read from the model set on the view, where the filter shows: 3 rows, then 1
    // for "carol", none for the unknown name, and 3 again once the field is cleared.
    QLineEdit* search = panel.findChild<SearchWidgetBase*>("widgetSearch")->getLineEdit();
    search->setText(QStringLiteral("carol"));
    QCOMPARE(list->model()->rowCount(), 1);
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("pgList"));
    search->setText(QStringLiteral("nobody-like-this"));
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("pgPlaceholder"));
    QCOMPARE(panel.findChild<QLabel*>("lbPlaceholder")->text(), QStringLiteral("There are no results for your search"));
    search->clear();
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("pgList"));
    QCOMPARE(list->model()->rowCount(), 3);
    panel.setMuteStatus({ { QStringLiteral("bob@example.test"), true } });

    // Invite for the owner; the invite and close requests go out as signals.
    auto* invite = panel.findChild<QAbstractButton*>("tbInvite");
    // Compared with the chat's capability and not with a fixed true, so the check follows the
    // rights the server granted.
    QCOMPARE(invite->isVisible(), project.capabilities().canInviteUsers());
    QSignalSpy invited(&panel, &ConferenceMemberView::inviteClicked);
    QSignalSpy closed(&panel, &ConferenceMemberView::closeClicked);
    invite->click();
    panel.findChild<QAbstractButton*>("tbClose")->click();
    QCOMPARE(invited.size(), 1);
    QCOMPARE(closed.size(), 1);
    // A default Capabilities object grants no inviting, so the button must vanish at once; passing
    // the chat's own capabilities brings back the earlier state.
    panel.onCapabilitiesChanged(Capabilities());
    QVERIFY(!invite->isVisible());
    panel.onCapabilitiesChanged(project.capabilities());
    QCOMPARE(invite->isVisible(), project.capabilities().canInviteUsers());

    // Rebound to another chat: only its signals move the header.
    ChatItem& bob = chat(QStringLiteral("bob@example.test"));
    // Binding a second chat must drop the connections to the first. If one stayed, the emit on
    // project below would turn the header into "Participants: 9".
    panel.setChat(bob);
    const QString text = header->text();
    Q_EMIT project.nPeersChanged(9);
    QCOMPARE(header->text(), text);
    Q_EMIT bob.nPeersChanged(1);
    QCOMPARE(header->text(), QStringLiteral("Participants: 1"));
}

void tst_ConferenceMemberView::linkInvitesMakesALinkOnceThenCopiesTheChatsLink()
{
    ChatItem& project = chat(QStringLiteral("project@example.test"));
    // Precondition for the first click: with a link already stored, no request would be sent and
    // the counts below would be 0.
    QVERIFY(project.settings().invites.isEmpty());
    ConferenceMemberView panel;
    panel.resize(336, 700);
    panel.show();
    panel.setChat(project);
    // A known marker, so the wait below can tell when the panel has written to the clipboard,
    // whatever it held before.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    m_server.clearRequests();
    panel.findChild<SectionButton*>("btnInviteLink")->clicked();
    QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::clipboard()->text() != QStringLiteral("before"), 10000);
    const QString link = QGuiApplication::clipboard()->text();
    QVERIFY(!link.isEmpty());
    // One request creates the link and one reads the settings. The counts rule out repeats but say
    // nothing about which went first.
    QCOMPARE(chatRequests(QStringLiteral("addGroupInvite")), 1);
    QCOMPARE(chatRequests(QStringLiteral("getSettings")), 1);
    // Stored in the chat: the next click copies it without asking.
    QCOMPARE(project.settings().invites.size(), 1);
    QCOMPARE(project.settings().invites.first().link(), link);
    QTRY_VERIFY(panel.linkPopup()->isVisible());

    // The clipboard still holds the link from the first click. Overwriting it makes the next
    // compare prove a fresh copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("again"));
    m_server.clearRequests();
    panel.onCopyLinkClicked();
    // No wait here: with the link stored in the chat, the copy must be done when the call returns.
    QCOMPARE(QGuiApplication::clipboard()->text(), link);
    // An absent request gives no condition to wait for, so a fixed pause lets a stray one reach
    // the server before the counts are read.
    QTest::qWait(200); // nothing is sent
    QCOMPARE(chatRequests(QStringLiteral("addGroupInvite")), 0);
    QCOMPARE(chatRequests(QStringLiteral("getSettings")), 0);
}

void tst_ConferenceMemberView::mailAndEventGoToEveryMemberInListOrder()
{
    // The test keeps its own pointers to both factories: it reads the payloads through them and
    // needs the same pointers to unregister them at the end.
    auto mails = QSharedPointer<Capture<EmailComposePayload>>::create();
    auto events = QSharedPointer<Capture<EventComposePayload>>::create();
    EmailComposeSdk::Register(mails);
    EventComposeSdk::Register(events);
    ChatItem& project = chat(QStringLiteral("project@example.test"));
    ConferenceMemberView panel;
    panel.setChat(project);
    // The members may still be loading, and the expected list is built from them, so it must not
    // be read before all three are there.
    QTRY_COMPARE(project.members().size(), 3);
    QStringList expected;
    for (const ChatV2::Member& member : project.members()) {
        expected << member.userName();
    }
    QVERIFY(expected.contains(QStringLiteral("alice@example.test"))); // the user's own entry too

    panel.findChild<QAbstractButton*>("tbMail")->click();
    QTRY_COMPARE(mails->payloads.size(), 1);
    QCOMPARE(addresses(mails->payloads.first().addresses), expected);
    QVERIFY(mails->payloads.first().subject.isEmpty());
    // The cast gives both sides the same type, as QCOMPARE needs.
    QCOMPARE(mails->payloads.first().uid, qint64(0));

    panel.findChild<QAbstractButton*>("tbEvent")->click();
    // The override cursor must be set as soon as the click returns, while the event is still being
    // prepared. It has to be gone again after the payload arrives; overrideCursor() returns null
    // once none is left.
    QVERIFY(QGuiApplication::overrideCursor());
    QTRY_COMPARE_WITH_TIMEOUT(events->payloads.size(), 1, 10000);
    const EventComposePayload& event = events->payloads.first();
    QCOMPARE(event.subject, project.displayName());
    QCOMPARE(addresses(event.addresses), expected);
    const Capabilities capabilities = project.capabilities();
    if (capabilities.canStartConference() && capabilities.canEditInviteLinks()) {
        // value(0) yields a default entry when the list is empty, where first() would be invalid,
        // so the compare also holds for a chat without a link.
        QCOMPARE(event.location, project.settings().invites.value(0).link());
    } else {
        QVERIFY(event.location.isEmpty());
    }
    QTRY_VERIFY(!QGuiApplication::overrideCursor());

    // A chat of one member: neither opens anything.
    ChatItem& bob = chat(QStringLiteral("bob@example.test"));
    // Runs only if the direct chat reports at most one member. The payload counts must then stay
    // at 1, left from the clicks on the group.
    if (bob.info().memberCount() <= 1) {
        panel.setChat(bob);
        panel.findChild<QAbstractButton*>("tbMail")->click();
        panel.findChild<QAbstractButton*>("tbEvent")->click();
        QVERIFY(!QGuiApplication::overrideCursor());
        QTest::qWait(200);
        QCOMPARE(mails->payloads.size(), 1);
        QCOMPARE(events->payloads.size(), 1);
    }
    EmailComposeSdk::Remove(mails);
    EventComposeSdk::Remove(events);
}

// The test class is declared in this source file, so its moc output has to be included below for
// the Q_OBJECT code to link.
QTEST_MAIN(tst_ConferenceMemberView)
#include "tst_conferencememberview.moc"
