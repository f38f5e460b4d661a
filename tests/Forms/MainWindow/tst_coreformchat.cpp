// The main window's chat module against the loopback server: the chat page is made when first
// shown, yet a new message notifies and counts on the sidebar badge from the start, and the
// page made later shows it.

#include "MainWindowTestSupport.h"

#include "ChatV2/ChatManager.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/ChatViewMetaTypes.h"
#include "Forms/ChatV2/Widgets/ChatListWidget/ChatListWidget.h"
#include "Forms/ChatV2/Widgets/ChatV2Bridges.h"
#include "Forms/ChatV2/Widgets/ChatV2Widget.h"
#include "Forms/ChatV2/Widgets/Ui_ChatV2Widget.h"
#include "Forms/MainWindow/CoreForm.h"
#include "Forms/Notification/NotificationBase.h"
#include "Forms/Notification/NotificationManager.h"

#include <QtTest/QtTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStackedWidget>
#include <XimssTestServer/XimssTestServer.h>

using namespace MainWindowTest;
using Type = MainSidebar::WidgetType;
using Kestrune::Environment::XIMSSAgent;

namespace {

// A chat with bob that holds nothing yet, so that his first message makes it unread.
const QByteArray Fixture = R"({
    "server": { "domain": "example.test", "messengerTaskName": "messenger",
                "chatService": { "version": "v1.0.5", "conferences": true } },
    "accounts": [ { "login": "alice", "password": "alice-password", "realName": "Alice Example" },
                  { "login": "bob", "password": "bob-password", "realName": "Bob Example" } ],
    "chats": [ { "users": [ "alice", "bob" ] } ] })";

const QString Bob = QStringLiteral("bob@example.test");

} // namespace

class CoreFormChatTest : public QObject
{
    Q_OBJECT

private:
    Environment* m_env = nullptr;
    XimssTest::XimssTestServer m_server;

private Q_SLOTS:
    void initTestCase()
    {
        m_env = new Environment;
        ChatV2::ChatManager::registerPlugin();
        ChatViewModels::registerMetaTypes();
        QVERIFY(m_server.loadFixtureJson(Fixture));
        QVERIFY(m_server.listen());
    }
    void cleanupTestCase() { delete m_env; }

    // Bob writes before alice has opened Chats: the card and the badge come without the page;
    // opening Chats makes the page, which lists the message, and the card's click opens the chat.
    void aMessageNotifiesAndCountsBeforeThePageIsOpened()
    {
        m_env->reset();
        XIMSSAgent* alice = Environment::startWithStoredAccount(m_server.port());
        QVERIFY(alice);
        m_env->settings->setValue(QStringLiteral("MainSidebar/LastToggledButton"), QStringLiteral("Mails"));

        CoreForm window;
        NotificationManager* notifications = window.notificationManager();
        notifications->setSettingsFlags(QList<QVariant> { 0, 1, 1, 0, 0 });
        QTRY_COMPARE_WITH_TIMEOUT(alice->state(), XIMSSAgent::Authorized, 10000);
        ChatV2Bridges* bridges = window.chatBridges();
        QVERIFY(bridges);
        QTRY_VERIFY_WITH_TIMEOUT(bridges->currentBridge()
                && bridges->currentBridge()->syncState().testFlag(ChatManagerBridge::SyncStateFlag::Remote)
                && bridges->currentBridge()->chatModel()->hasChatItem(Bob),
            20000);
        QCOMPARE(bridges->unreadCount(), 0);

        // Bob names the chat by its other member.
        QVERIFY(m_server.postChatMessage(
                    QStringLiteral("bob"), QStringLiteral("alice@example.test"), QStringLiteral("Lunch?"))
            > 0);
        QTRY_COMPARE_WITH_TIMEOUT(notifications->cardsOf(alice).size(), 1, 10000);
        NotificationBase* card = notifications->cardsOf(alice).first();
        QCOMPARE(card->title(), QStringLiteral("Bob Example"));
        QCOMPARE(card->text(), QStringLiteral("Lunch?"));
        QLabel* badge = window.sidebar()->buttonBy(Type::ChatsV2)->findChild<QLabel*>(QStringLiteral("unreadCounter"));
        QVERIFY(badge);
        QTRY_COMPARE(badge->text(), QStringLiteral("1"));
        QVERIFY(badge->isVisible());
        // All of it without the page.
        QVERIFY(!window.findChild<ChatV2Widget*>());

        // Opening Chats makes the page over the same bridges: the chat is listed with the message.
        QTest::mouseClick(window.sidebar()->buttonBy(Type::ChatsV2), Qt::LeftButton);
        auto* page = window.findChild<ChatV2Widget*>();
        QVERIFY(page);
        QCOMPARE(window.stackedWidget()->currentWidget(), static_cast<QWidget*>(page));
        QCOMPARE(page->currentBridge(), bridges->currentBridge());
        ChatItem& chat = page->currentBridge()->chatModel()->chatItem(Bob);
        QCOMPARE(chat.lastMessage().text(), QStringLiteral("Lunch?"));
        QVERIFY(chat.hasUnread());
        QCOMPARE(page->unreadCount(), 1);
        // Made over bridges that have synchronised: no conference bar or button without a chat.
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("frameJoinConference"))->isVisibleTo(page));
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("tbCreateConference"))->isVisibleTo(page));

        // The card opens bob's chat in the page (there is one page, made once).
        QTest::mouseClick(window.sidebar()->buttonBy(Type::Home), Qt::LeftButton);
        QVERIFY(QMetaObject::invokeMethod(card, "clicked"));
        QCOMPARE(window.stackedWidget()->currentWidget(), static_cast<QWidget*>(page));
        QTRY_COMPARE(page->ui()->chatListWidget->currentChatName(), Bob);
        QCOMPARE(window.findChildren<ChatV2Widget*>().size(), 1);
        AgentManager::instance()->init(AgentManager::instance()->databaseFolder() + QStringLiteral("-after"), false);
    }
};

QTEST_MAIN(CoreFormChatTest)
#include "tst_coreformchat.moc"
