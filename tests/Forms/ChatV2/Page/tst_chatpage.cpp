// The chats page against the loopback server, with the accounts' real chat database files: one
// bridge per account and its removal, the counters, the invitation tab and the tab rules, the
// notification rules and texts, muting, drafts, opening chats for other modules, and the
// one-page-at-a-time rules of the panels.

#include "../../../Support/ThemeTestSupport.h"
#include "../../../Support/WindowWaits.h"
#include "../ChatModelsTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Application/ShellUi/QmlRegistration.h"
#include "ChatV2/ChatManager.h"
#include "ChatV2/ServiceOperation.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/ChatViewMetaTypes.h"
#include "Forms/ChatV2/MaerluneSdk/InviteLinkViewWidget.h"
#include "Forms/ChatV2/MessageDescription.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatFeedWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatHeaderWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/ChatViewController.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/ChatV2TextEdit.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/InputWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/PinListWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/SearchResultsWidget.h"
#include "Forms/ChatV2/Widgets/ChatListWidget/ChatListWidget.h"
#include "Forms/ChatV2/Widgets/ChatV2Widget.h"
#include "Forms/ChatV2/Widgets/CreateChatWidget/CreateGroupController.h"
#include "Forms/ChatV2/Widgets/DraftController.h"
#include "Forms/ChatV2/Widgets/InvitationTabWidget.h"
#include "Forms/ChatV2/Widgets/Ui_ChatV2Widget.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"
#include "SDK/GlobalUrlHandler.h"
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWidget>

#include <XimssTestServer/XimssTestServer.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>

#include <memory>

using Kestrune::Environment::XIMSSAgent;

namespace {

QString user(const QString& login)
{
    return login + QStringLiteral("@example.test");
}

/// One raised notification.
struct Raised
{
    XIMSSAgent* agent = nullptr;
    QString title;
    QString subtitle;
    std::function<void()> callback;
};

} // namespace

class ChatPageTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    XimssTest::XimssTestServer m_server;
    std::unique_ptr<ChatV2Widget> m_page;
    QList<Raised> m_raised;

    XIMSSAgent* addAgent(const QString& login)
    {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("127.0.0.1"), login, login + QStringLiteral("-password"), m_server.port());
        info->setUserName(user(login));
        info->setSSL(false);
        XIMSSAgent* agent = AgentManager::instance()->createNewAgent(info);
        if (!agent) {
            return nullptr;
        }
        QSignalSpy authorized(agent, &XIMSSAgent::authorized);
        agent->prepareState();
        if (!authorized.wait(10000)) {
            return nullptr;
        }
        return agent;
    }
    void removeAgent(const QString& login)
    {
        QSignalSpy removed(AgentManager::instance(), &AgentManager::agentRemoved);
        AgentManager::instance()->removeAgent(user(login));
        QVERIFY(removed.count() > 0 || removed.wait(10000));
    }
    /// A page over alice's signed-in account, its first chat list synchronisation done.
    bool openAlicesPage()
    {
        XIMSSAgent* alice = addAgent(QStringLiteral("alice"));
        if (!alice) {
            return false;
        }
        AgentManager::instance()->setCurrentAgentPeer(alice->peer());
        makePage();
        return MaerluneTest::waitFor([this]() { return synced(); }, 20000);
    }
    void makePage()
    {
        m_page = std::make_unique<ChatV2Widget>();
        m_page->resize(1200, 700);
        m_raised.clear();
        connect(m_page.get(), &ChatV2Widget::notification, this,
            [this](XIMSSAgent* agent, const QString& title, const QString& subtitle, const QPixmap&,
                std::function<void()> callback) {
                m_raised << Raised { agent, title, subtitle, std::move(callback) };
            });
    }
    bool synced() const
    {
        ChatManagerBridge* bridge = m_page ? m_page->currentBridge() : nullptr;
        return bridge && bridge->syncState().testFlag(ChatManagerBridge::SyncStateFlag::Remote)
            && bridge->chatModel()->hasChatItem(user(QStringLiteral("team")));
    }
    ChatListWidget* list() const { return m_page->ui()->chatListWidget; }
    ChatItem& chat(const QString& name) { return m_page->currentBridge()->chatModel()->chatItem(user(name)); }
    int counter(ChatListWidget::Tab tab) const
    {
        for (auto* button : list()->findChildren<UnderlinedCounterButton*>()) {
            if (button->property("TabFilter").value<ChatListWidget::Tab>() == tab) {
                return button->count();
            }
        }
        return -1;
    }
    /// The JSON of every chat command @p event the server received, in order.
    QList<QJsonObject> commands(const QString& event) const
    {
        QList<QJsonObject> found;
        for (const auto& request : m_server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == QLatin1String("taskSendEvent")
                    && element.attribute(QStringLiteral("eventName")) == event) {
                    found << QJsonDocument::fromJson(element.text().toUtf8()).object();
                }
            }
        }
        return found;
    }
    /// Opens @p name through the list and waits until the page has taken it.
    bool open(const QString& name)
    {
        if (!list()->setCurrentChat(user(name))) {
            return false;
        }
        return MaerluneTest::waitFor([this, name]() {
            ChatManagerBridge* bridge = m_page->currentBridge();
            const ChatItem* open = bridge ? bridge->context().chat() : nullptr;
            return (open && open->chatName() == user(name)) || m_page->ui()->pageInvitation->chat();
        });
    }
    /// Selects @p name by its row on the list's current tab (invitations are only on their own tab).
    bool selectRow(const QString& name)
    {
        auto* view = list()->findChild<QListView*>();
        if (!view || !view->model()) {
            return false;
        }
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QModelIndex index = view->model()->index(row, 0);
            if (index.data(Qt::UserRole + 3).toString() == user(name)) {
                view->setCurrentIndex(index);
                return MaerluneTest::waitFor([this]() { return m_page->ui()->pageInvitation->chat() != nullptr; });
            }
        }
        return false;
    }
    /// The chat names and bodies of the drafts sent so far, "name:body" each.
    QStringList sentDrafts() const
    {
        QStringList drafts;
        for (const QJsonObject& command : commands(QStringLiteral("editDraft"))) {
            drafts << command.value(QStringLiteral("chatName")).toString().section(QLatin1Char('@'), 0, 0)
                    + QLatin1Char(':')
                    + command.value(QStringLiteral("draft")).toObject().value(QStringLiteral("body")).toString();
        }
        return drafts;
    }

    InputWidget* composer() const { return m_page->ui()->pageFeed->findChild<InputWidget*>(); }

    /// Answers the next modal message box with @p button as soon as it shows; its text goes to
    /// @p asked.
    void answerNextBox(QMessageBox::StandardButton button, QString* asked)
    {
        auto* poll = new QTimer(this);
        poll->setInterval(10);
        connect(poll, &QTimer::timeout, this, [poll, button, asked]() {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->button(button)) {
                return;
            }
            poll->stop();
            poll->deleteLater();
            *asked = box->text();
            box->button(button)->click();
        });
        poll->start();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The conversation is a QML view: drawn in software, offscreen.
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
        // The QML types the feed imports, registered as the program does at its start.
        qmlRegistration();
        GuiApplicationSettings::instance()->installApplicationSettings(
            QSharedPointer<QSettings>::create(m_dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat));
        QVERIFY(AgentManager::instance()->init(m_dir.path(), false));
        ChatV2::ChatManager::registerPlugin();
        ChatViewModels::registerMetaTypes();
        QString error;
        QVERIFY2(
            m_server.loadFixture(QStringLiteral(MAERLUNE_TEST_DATA_DIR "/fixture.json"), &error), qPrintable(error));
        QVERIFY(m_server.listen());
    }
    void cleanup()
    {
        m_page.reset();
        for (const QString& peer : AgentManager::instance()->getAgentPeers()) {
            QSignalSpy removed(AgentManager::instance(), &AgentManager::agentRemoved);
            AgentManager::instance()->removeAgent(peer);
            QVERIFY(removed.count() > 0 || removed.wait(10000));
        }
        m_server.clearRequests();
    }

    // Accounts present when the page is built start from their database; later ones from the
    // server; a repeated announcement of an account makes no second bridge, and removing an
    // account ends its bridge's work and deletes its chat database file for good.
    void oneBridgePerAccountAndItsRemovalWithTheAccount()
    {
        XIMSSAgent* alice = addAgent(QStringLiteral("alice"));
        QVERIFY(alice);
        AgentManager::instance()->setCurrentAgentPeer(alice->peer());
        makePage();
        QCOMPARE(m_page->bridgeCount(), 1);
        ChatManagerBridge* aliceBridge = m_page->bridge(alice->peer());
        QVERIFY(aliceBridge);
        QTRY_VERIFY(aliceBridge->syncState().testFlag(ChatManagerBridge::SyncStateFlag::Database));
        QCOMPARE(m_page->threadPool()->maxThreadCount(), 1);
        QCOMPARE(m_page->threadPool()->expiryTimeout(), -1);

        XIMSSAgent* bob = addAgent(QStringLiteral("bob"));
        QVERIFY(bob);
        QCOMPARE(m_page->bridgeCount(), 2);
        ChatManagerBridge* bobBridge = m_page->bridge(bob->peer());
        QVERIFY(bobBridge);
        QTRY_VERIFY_WITH_TIMEOUT(bobBridge->syncState().testFlag(ChatManagerBridge::SyncStateFlag::Remote), 20000);
        QVERIFY(!bobBridge->syncState().testFlag(ChatManagerBridge::SyncStateFlag::Database));
        Q_EMIT AgentManager::instance()->agentAdded(bob);
        QCOMPARE(m_page->bridgeCount(), 2);
        QCOMPARE(m_page->bridge(bob->peer()), bobBridge);

        // Bob's chats are stored in his own file, which goes with his account.
        const QString bobFile = QDir(AgentManager::instance()->databaseFolder())
                                    .filePath(bob->peer() + QStringLiteral("_messenger_v2.db"));
        m_page->threadPool()->waitForDone();
        QVERIFY(QFile::exists(bobFile));
        QPointer<ChatManagerBridge> gone(bobBridge);
        removeAgent(QStringLiteral("bob"));
        QVERIFY(!gone);
        QCOMPARE(m_page->bridgeCount(), 1);
        QVERIFY(!m_page->bridge(user(QStringLiteral("bob"))));
        m_page->threadPool()->waitForDone();
        QVERIFY(!QFile::exists(bobFile));
        // A message for bob now reaches nobody, and nothing writes the file again.
        QVERIFY(m_server.postChatMessage(QStringLiteral("carol"), user(QStringLiteral("team")), QStringLiteral("late"))
            > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!m_raised.isEmpty(), 10000);
        m_page->threadPool()->waitForDone();
        QVERIFY(!QFile::exists(bobFile));
        QCOMPARE(m_page->currentBridge(), aliceBridge);
    }

    // The page's conversation, pinned and search views share one QML engine (its feed types
    // compiled once); the engine outlives the views while the page is torn down, then goes.
    // A page made while its account's chat session is already up (the main window made again
    // over the same account) lists the server's chats itself: the page that saw the session open
    // may have gone before its chat list was in, and left nothing stored.
    void aPageMadeWhileTheChatSessionIsUpListsTheServersChats()
    {
        XIMSSAgent* alice = addAgent(QStringLiteral("alice"));
        QVERIFY(alice);
        AgentManager::instance()->setCurrentAgentPeer(alice->peer());
        auto* manager = alice->getPlugin<ChatV2::ChatManager>();
        QVERIFY(manager);
        // Given the page that saw the session open, gone as soon as it asked for the chat list,
        makePage();
        QVERIFY(MaerluneTest::waitFor([this]() { return !commands(QStringLiteral("listChats")).isEmpty(); }, 20000));
        m_page.reset();
        QCOMPARE(manager->sessionStatus(), ChatV2::ChatManager::MessengerSessionStatus::Online);
        QVERIFY(m_server.waitSettled(MaerluneTest::scaledTimeout(10000)));
        // when the next page is made,
        makePage();
        // then it asks for the list again and its chat list shows the server's chats.
        QVERIFY(MaerluneTest::waitFor([this]() { return synced(); }, 20000));
        QCOMPARE(commands(QStringLiteral("listChats")).size(), 2);
        auto* view = list()->findChild<QListView*>(QStringLiteral("listViewChats"));
        QVERIFY(view);
        const auto shows = [view](const QString& name) {
            QAbstractItemModel* model = view->model();
            for (int row = 0; model && row < model->rowCount(); ++row) {
                if (model->index(row, 0).data(Qt::UserRole + 3).toString() == name) {
                    return true;
                }
            }
            return false;
        };
        QVERIFY(MaerluneTest::waitFor([&]() { return shows(user(QStringLiteral("team"))); }));
        QVERIFY(shows(user(QStringLiteral("bob"))));
    }

    void theFeedViewsOfThePageShareOneEngineThatGoesWithThePage()
    {
        makePage();
        QList<QQuickWidget*> views;
        for (QQuickWidget* view : m_page->findChildren<QQuickWidget*>()) {
            for (QObject* up = view->parent(); up; up = up->parent()) {
                if (qobject_cast<ChatFeedWidget*>(up) || qobject_cast<PinListWidget*>(up)
                    || qobject_cast<SearchResultsWidget*>(up)) {
                    views << view;
                    break;
                }
            }
        }
        QCOMPARE(views.size(), 3);
        QPointer<QQmlEngine> engine = views.first()->engine();
        for (QQuickWidget* view : views) {
            QCOMPARE(view->engine(), engine.data());
        }
        m_page.reset();
        QVERIFY(engine);
        QTRY_VERIFY(!engine);
    }

    void withoutAnAccountNothingIsSentAndNothingCounts()
    {
        makePage();
        QVERIFY(!m_page->currentBridge());
        QCOMPARE(m_page->unreadCount(), 0);
        QVERIFY(!m_page->startChat(QStringLiteral("bob")));
        m_page->startGroup({ { user(QStringLiteral("bob")), QStringLiteral("Bob") } });
        QVERIFY(!m_page->createGroupController());
        QVERIFY(m_server.requests().isEmpty() || commands(QStringLiteral("createChat")).isEmpty());
    }

    // The sidebar counts unread chats that are neither hidden nor muted; the Groups tab unread
    // groups that are not hidden (muted ones too); the Hidden tab unread hidden chats.
    void theCountersTable()
    {
        QVERIFY(openAlicesPage());
        QSignalSpy counted(m_page.get(), &ChatV2Widget::unreadCountChanged);
        QVERIFY(chat(QStringLiteral("bob")).hasUnread());
        QVERIFY(chat(QStringLiteral("news")).isMuted() && chat(QStringLiteral("news")).hasUnread());
        QVERIFY(chat(QStringLiteral("archive")).isHidden() && chat(QStringLiteral("archive")).hasUnread());
        QVERIFY(chat(QStringLiteral("carol")).isHidden());
        // bob, team and the invitation into review (it holds an unread message); news is muted,
        // archive and carol are hidden.
        QVERIFY(chat(QStringLiteral("review")).hasUnread() && !chat(QStringLiteral("party")).hasUnread());
        QCOMPARE(m_page->unreadCount(), 3);
        // team, review and news (muted groups count here).
        QCOMPARE(counter(ChatListWidget::Tab::Groups), 3);
        // archive and carol.
        QCOMPARE(counter(ChatListWidget::Tab::Hidden), 2);
        QCOMPARE(counter(ChatListWidget::Tab::Invitations), 2);

        // A new message in a read chat raises the count and tells the sidebar.
        QVERIFY(open(QStringLiteral("team")));
        m_server.postChatMessage(QStringLiteral("bob"), user(QStringLiteral("alice")), QStringLiteral("One more"));
        QTRY_VERIFY(!counted.isEmpty() && counted.last().first().toInt() == m_page->unreadCount());
    }

    // A page that starts from the database counts what the database holds, before the server
    // answers anything.
    void theCountersOfAStartFromTheDatabase()
    {
        QVERIFY(openAlicesPage());
        m_page->threadPool()->waitForDone();
        m_page.reset();
        makePage();
        QTRY_VERIFY_WITH_TIMEOUT(
            m_page->currentBridge()->syncState().testFlag(ChatManagerBridge::SyncStateFlag::Database), 10000);
        QTRY_COMPARE(counter(ChatListWidget::Tab::Invitations), 2);
        QCOMPARE(counter(ChatListWidget::Tab::Hidden), 2);
        QCOMPARE(m_page->unreadCount(), 3);
    }

    // (Before the invitations test, which answers the fixture's invitations.)
    // A changed draft is stored under the chat being left, when the page hides, when the
    // application becomes inactive and after the idle time; an unchanged one never.
    void draftsOnSwitchHideInactiveAndIdle()
    {
        QVERIFY(openAlicesPage());
        DraftController* drafts = m_page->draftController();
        QCOMPARE(drafts->idleTimeout(), 60000);
        QVERIFY(open(QStringLiteral("bob")));
        composer()->setText(QStringLiteral("for bob"));
        QVERIFY(drafts->isIdleTimerActive());
        QVERIFY(open(QStringLiteral("team")));
        QTRY_COMPARE_WITH_TIMEOUT(sentDrafts(), QStringList { QStringLiteral("bob:for bob") }, 10000);

        // Leaving a chat whose text did not change sends nothing.
        QVERIFY(open(QStringLiteral("news")));
        QVERIFY(open(QStringLiteral("team")));

        m_page->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(m_page.get()));
        composer()->setText(QStringLiteral("hidden page"));
        m_page->hide();
        QTRY_COMPARE_WITH_TIMEOUT(sentDrafts().size(), 2, 10000);
        QCOMPARE(sentDrafts().last(), QStringLiteral("team:hidden page"));

        composer()->setText(QStringLiteral("other application"));
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        QTRY_COMPARE_WITH_TIMEOUT(sentDrafts().size(), 3, 10000);
        QCOMPARE(sentDrafts().last(), QStringLiteral("team:other application"));

        // The idle time restarts with every change and stores the text once.
        drafts->setIdleTimeout(300);
        composer()->setText(QStringLiteral("idle"));
        composer()->setText(QStringLiteral("idle again"));
        QTRY_COMPARE_WITH_TIMEOUT(sentDrafts().size(), 4, 10000);
        QCOMPARE(sentDrafts().last(), QStringLiteral("team:idle again"));
        QVERIFY(!drafts->isIdleTimerActive());

        // Selecting an invitation stores the draft; selecting no chat stores nothing.
        composer()->setText(QStringLiteral("before the invitation"));
        list()->setTabActive(ChatListWidget::Tab::Invitations);
        QVERIFY(selectRow(QStringLiteral("review")));
        QTRY_COMPARE_WITH_TIMEOUT(sentDrafts().size(), 5, 10000);
        QCOMPARE(sentDrafts().last(), QStringLiteral("team:before the invitation"));
        QVERIFY(!drafts->chat());
        list()->setTabActive(ChatListWidget::Tab::All);
        QVERIFY(open(QStringLiteral("news")));
        composer()->setText(QStringLiteral("dropped"));
        list()->clearCurrentChat();
        QTRY_VERIFY(!drafts->chat());
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        QCOMPARE(sentDrafts().size(), 5);
    }

    // A chat item that went away is skipped, and a draft that differs in its date only is
    // the same draft.
    void draftsOfGoneChatsAndDatesOnly()
    {
        ChatModelsTest::Account account;
        ChatItem* item = &account.add(ChatModelsTest::chat(QStringLiteral("x@example.test")));
        ChatV2::ChatInfo info = item->info();
        ChatV2::Draft stored;
        stored.body = QStringLiteral("same");
        stored.date = ChatModelsTest::at(1);
        info.setDraft(stored);
        item->setChat(info);
        QWidget page;
        InputWidget input;
        // The composer reports text changes only with its account's context.
        input.setContext(const_cast<ChatGlobalContext*>(item->context()));
        DraftController drafts(&page, &input);
        drafts.setChat(*item);
        input.setText(QStringLiteral("same"));
        // Equal but for the date: no save runs (a save would stop the idle timer).
        drafts.saveDraft();
        QVERIFY(drafts.isIdleTimerActive());
        account.chats().removeAll();
        QTRY_VERIFY(!drafts.chat());
        input.setText(QStringLiteral("changed"));
        drafts.saveDraft();
        QVERIFY(drafts.isIdleTimerActive());
    }

    // An invitation shows the invitation tab; Join joins and opens the group on the tab All;
    // Decline declines; when the last invitation is gone the Invitations tab closes itself.
    void invitationsAcceptedAndDeclined()
    {
        QVERIFY(openAlicesPage());
        QCOMPARE(counter(ChatListWidget::Tab::Invitations), 2);
        list()->setTabActive(ChatListWidget::Tab::Invitations);
        QVERIFY(selectRow(QStringLiteral("review")));
        QStackedWidget* stack = m_page->ui()->stackedWidget;
        QTRY_COMPARE(stack->currentWidget(), static_cast<QWidget*>(m_page->ui()->pageInvitation));
        QCOMPARE(m_page->ui()->pageInvitation->chat()->chatName(), user(QStringLiteral("review")));

        QTest::mouseClick(
            m_page->ui()->pageInvitation->findChild<PrimaryButton*>(QStringLiteral("btnJoin")), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(commands(QStringLiteral("acceptInvitation")).size(), 1, 10000);
        QCOMPARE(commands(QStringLiteral("acceptInvitation")).first().value(QStringLiteral("chatName")).toString(),
            user(QStringLiteral("review")));
        QTRY_VERIFY_WITH_TIMEOUT(!chat(QStringLiteral("review")).hasInvitation(), 10000);
        QTRY_VERIFY(list()->isTabActive(ChatListWidget::Tab::All));
        QTRY_COMPARE(list()->currentChatName(), user(QStringLiteral("review")));
        QTRY_COMPARE(stack->currentWidget(), static_cast<QWidget*>(m_page->ui()->pageFeed));
        QTRY_COMPARE(counter(ChatListWidget::Tab::Invitations), 1);

        list()->setTabActive(ChatListWidget::Tab::Invitations);
        QVERIFY(selectRow(QStringLiteral("party")));
        QTRY_COMPARE(stack->currentWidget(), static_cast<QWidget*>(m_page->ui()->pageInvitation));
        QTest::mouseClick(
            m_page->ui()->pageInvitation->findChild<MainButton*>(QStringLiteral("btnDecline")), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(commands(QStringLiteral("declineInvitation")).size(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            !m_page->currentBridge()->chatModel()->hasChatItem(user(QStringLiteral("party"))), 10000);
        QTRY_COMPARE(counter(ChatListWidget::Tab::Invitations), 0);
        QVERIFY(list()->isTabActive(ChatListWidget::Tab::All));
    }

    // Who is told of a message: not of one's own, nor of muted, hidden or looked-at chats; of
    // people joining and leaving, but of no other service message.
    void notificationRulesAndTexts()
    {
        QVERIFY(openAlicesPage());
        ChatManagerBridge* bridge = m_page->currentBridge();

        m_server.postChatMessage(QStringLiteral("bob"), user(QStringLiteral("alice")), QStringLiteral("Lunch?"));
        QTRY_COMPARE_WITH_TIMEOUT(m_raised.size(), 1, 10000);
        QCOMPARE(m_raised.last().title, QStringLiteral("Bob Example"));
        QCOMPARE(m_raised.last().subtitle, QStringLiteral("Lunch?"));
        QCOMPARE(m_raised.last().agent, AgentManager::instance()->getCurrentAgent());

        m_server.postChatMessage(QStringLiteral("bob"), user(QStringLiteral("team")), QStringLiteral("<b>Ten</b>"));
        QTRY_COMPARE_WITH_TIMEOUT(m_raised.size(), 2, 10000);
        QCOMPARE(m_raised.last().title, QStringLiteral("Bob Example @ Team"));
        QCOMPARE(m_raised.last().subtitle, QStringLiteral("<b>Ten</b>"));

        // Muted and own messages stay silent; a later message proves they were seen.
        QSignalSpy added(bridge, &ChatManagerBridge::messageAddedV2);
        m_server.postChatMessage(QStringLiteral("bob"), user(QStringLiteral("news")), QStringLiteral("muted"));
        m_server.postChatMessage(QStringLiteral("alice"), user(QStringLiteral("team")), QStringLiteral("mine"));
        m_server.postChatMessage(QStringLiteral("carol"), user(QStringLiteral("team")), QStringLiteral("last"));
        QTRY_COMPARE_WITH_TIMEOUT(m_raised.size(), 3, 10000);
        QCOMPARE(m_raised.last().title, QStringLiteral("Carol Jensen @ Team"));
        QTRY_VERIFY(added.size() >= 3);
        QCOMPARE(m_raised.size(), 3);
        // The service shows a hidden chat again before its new message; a message of a chat
        // that is still hidden stays silent.
        ChatItem& hidden = chat(QStringLiteral("carol"));
        QVERIFY(hidden.isHidden());
        ChatV2::Message old = ChatModelsTest::message(hidden.chatName(), 9001, user(QStringLiteral("carol")));
        Q_EMIT bridge->messageAddedV2(MessageItem(hidden, old));
        QCOMPARE(m_raised.size(), 3);

        // The open chat of a visible page in the active application stays silent; the same
        // chat notifies while another application is active.
        m_page->show();
        m_page->activateWindow();
        QVERIFY(MaerluneTest::waitForWindowActive(m_page.get()));
        QVERIFY(open(QStringLiteral("team")));
        QTRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationActive);
        m_server.postChatMessage(QStringLiteral("bob"), user(QStringLiteral("team")), QStringLiteral("seen"));
        m_server.postChatMessage(QStringLiteral("bob"), user(QStringLiteral("alice")), QStringLiteral("elsewhere"));
        QTRY_COMPARE_WITH_TIMEOUT(m_raised.size(), 4, 10000);
        QCOMPARE(m_raised.last().subtitle, QStringLiteral("elsewhere"));

        // Clicking a notification opens its chat on the tab All.
        list()->setTabActive(ChatListWidget::Tab::Hidden);
        m_raised.last().callback();
        QVERIFY(list()->isTabActive(ChatListWidget::Tab::All));
        QTRY_COMPARE(list()->currentChatName(), user(QStringLiteral("bob")));
        m_page->hide();
    }

    void serviceMessagesNotifyOnlyOfPeopleComingAndGoing_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("removedBy");
        QTest::addColumn<QString>("title");
        QTest::newRow("userAdded") << "userAdded"
                                   << ""
                                   << "Dave Doe joined the group";
        QTest::newRow("userLeft") << "userLeft"
                                  << ""
                                  << "Dave Doe left the group";
        QTest::newRow("userRemoved by me")
            << "userRemoved" << user(QStringLiteral("alice")) << "You removed Dave Doe from the group";
        // Alice owns the group: she is told who removed whom.
        QTest::newRow("userRemoved by bob")
            << "userRemoved" << user(QStringLiteral("bob")) << "Bob Example removed Dave Doe from the group";
        // Joined by a link: allowed, but without a sentence it is dropped.
        QTest::newRow("userJoined") << "userJoined"
                                    << ""
                                    << "";
        for (const char* silent : { "groupCreated", "photoChanged", "subjectChanged", "messagePinned",
                 "messageUnpinned", "confCreated", "confRemoved" }) {
            QTest::newRow(silent) << silent << ""
                                  << "";
        }
    }
    void serviceMessagesNotifyOnlyOfPeopleComingAndGoing()
    {
        QFETCH(QString, type);
        QFETCH(QString, removedBy);
        QFETCH(QString, title);
        if (!m_page || !m_page->currentBridge()) {
            QVERIFY(openAlicesPage());
        }
        m_raised.clear();
        ChatManagerBridge* bridge = m_page->currentBridge();
        ChatItem& team = chat(QStringLiteral("team"));
        ChatV2::Message message = ChatModelsTest::message(team.chatName(), 9000, user(QStringLiteral("bob")));
        message.sender = ChatV2::User(user(QStringLiteral("bob")), QStringLiteral("Bob Example"));
        message.body.clear();
        message.serviceOperation.setRawAttribute(QStringLiteral("type"), type);
        message.serviceOperation.setRawAttribute(QStringLiteral("userName"), user(QStringLiteral("dave")));
        message.serviceOperation.setRawAttribute(QStringLiteral("realName"), QStringLiteral("Dave Doe"));
        if (!removedBy.isEmpty()) {
            message.serviceOperation.setRawAttribute(QStringLiteral("removedBy"), removedBy);
        }
        if (type == QLatin1String("userJoined")) {
            QTest::ignoreMessage(QtWarningMsg, "Notification requested with empty title or subtitle!");
        }
        Q_EMIT bridge->messageAddedV2(MessageItem(team, message));
        if (title.isEmpty()) {
            QCOMPARE(m_raised.size(), 0);
            return;
        }
        QCOMPARE(m_raised.size(), 1);
        QCOMPARE(m_raised.first().title, title);
        QCOMPARE(m_raised.first().subtitle, QStringLiteral("Team"));
    }

    // A message with files is told by its media description; one without text or files not at all.
    void filesAreDescribedAndEmptyMessagesDropped()
    {
        QVERIFY(openAlicesPage());
        m_raised.clear();
        ChatManagerBridge* bridge = m_page->currentBridge();
        ChatItem& dialog = chat(QStringLiteral("bob"));
        ChatV2::Message withFile = ChatModelsTest::message(dialog.chatName(), 9100, user(QStringLiteral("bob")));
        withFile.sender = ChatV2::User(user(QStringLiteral("bob")), QStringLiteral("Bob Example"));
        withFile.body.clear();
        ChatV2::Attachment picture;
        picture.name = QStringLiteral("photo.png");
        picture.type = QStringLiteral("image/png");
        picture.size = 2048;
        picture.fileId = QStringLiteral("f-1");
        withFile.files << picture;
        const MessageItem item(dialog, withFile);
        Q_EMIT bridge->messageAddedV2(item);
        QCOMPARE(m_raised.size(), 1);
        QCOMPARE(m_raised.first().title, QStringLiteral("Bob Example"));
        const auto described = MessageDescription(item).describeEmoji();
        QVERIFY(described);
        QCOMPARE(m_raised.first().subtitle, described->first + QLatin1Char(' ') + described->second);

        ChatV2::Message empty = ChatModelsTest::message(dialog.chatName(), 9101, user(QStringLiteral("bob")));
        empty.body.clear();
        QTest::ignoreMessage(QtWarningMsg, "Notification requested with empty title or subtitle!");
        Q_EMIT bridge->messageAddedV2(MessageItem(dialog, empty));
        QCOMPARE(m_raised.size(), 1);
    }

    // Muting asks the server for the current chat's opposite state, the duration unchanged.
    void muteDurations()
    {
        QVERIFY(openAlicesPage());
        QVERIFY(open(QStringLiteral("team")));
        Q_EMIT list()->toggleMute(3600);
        QTRY_COMPARE_WITH_TIMEOUT(commands(QStringLiteral("muteChat")).size(), 1, 10000);
        QJsonObject sent = commands(QStringLiteral("muteChat")).last();
        QCOMPARE(sent.value(QStringLiteral("chatName")).toString(), user(QStringLiteral("team")));
        QCOMPARE(sent.value(QStringLiteral("muted")).toBool(), true);
        QCOMPARE(sent.value(QStringLiteral("duration")).toInt(), 3600);

        QVERIFY(open(QStringLiteral("news")));
        Q_EMIT list()->toggleMute(86400);
        QTRY_COMPARE_WITH_TIMEOUT(commands(QStringLiteral("muteChat")).size(), 2, 10000);
        sent = commands(QStringLiteral("muteChat")).last();
        QCOMPARE(sent.value(QStringLiteral("muted")).toBool(), false);
        QCOMPARE(sent.value(QStringLiteral("duration")).toInt(), 86400);

        QVERIFY(open(QStringLiteral("bob")));
        Q_EMIT list()->toggleMute();
        QTRY_COMPARE_WITH_TIMEOUT(commands(QStringLiteral("muteChat")).size(), 3, 10000);
        QVERIFY(!commands(QStringLiteral("muteChat")).last().contains(QStringLiteral("duration")));
    }

    // A one-to-one chat for a bare user name is the user at the session's domain; an address
    // is taken as it is; the new chat opens once the server lists it.
    void startChatAddsTheDomainAndOpensTheChat()
    {
        QVERIFY(openAlicesPage());
        QVERIFY(m_page->startChat(QStringLiteral("dave")));
        QTRY_COMPARE_WITH_TIMEOUT(commands(QStringLiteral("createChat")).size(), 1, 10000);
        QCOMPARE(commands(QStringLiteral("createChat")).first().value(QStringLiteral("chatName")).toString(),
            user(QStringLiteral("dave")));
        QTRY_COMPARE_WITH_TIMEOUT(list()->currentChatName(), user(QStringLiteral("dave")), 10000);

        m_server.clearRequests();
        QVERIFY(m_page->startChat(user(QStringLiteral("bob"))));
        QTRY_COMPARE_WITH_TIMEOUT(list()->currentChatName(), user(QStringLiteral("bob")), 10000);
        QVERIFY(commands(QStringLiteral("createChat")).isEmpty());
    }

    // An invitation link opened anywhere (a mail, say) brings the chat page forward with its
    // group chosen.
    void anInvitationLinkOpenedElsewhereBringsThePageForward()
    {
        QVERIFY(openAlicesPage());
        QSignalSpy forward(m_page.get(), &ChatV2Widget::requestVisibility);
        QWidget elsewhere;
        elsewhere.resize(900, 700);
        elsewhere.show();
        QVERIFY(GlobalUrlHandler::OpenUrl(
            QUrl(QStringLiteral("http://127.0.0.1/sys/imserver.wtlx?join=teamcode")), &elsewhere));
        QPointer<InviteLinkViewWidget> card = elsewhere.findChildren<InviteLinkViewWidget*>().value(0);
        QVERIFY(card);
        QTRY_COMPARE_WITH_TIMEOUT(card->currentPage(), QStringLiteral("pageGoodLink"), 10000);
        QCOMPARE(card->acceptButton()->text(), QStringLiteral("Open Group"));
        card->acceptButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(list()->currentChatName(), user(QStringLiteral("team")), 10000);
        QCOMPARE(forward.count(), 1);
    }

    // Group creation and the information panel open once at a time and close with the account.
    void onePanelAtATimeAndAnAccountChangeClosesThem()
    {
        QVERIFY(openAlicesPage());
        XIMSSAgent* bob = addAgent(QStringLiteral("bob"));
        QVERIFY(bob);
        m_page->startGroup({ { user(QStringLiteral("bob")), QStringLiteral("Bob Example") } });
        QPointer<CreateGroupController> creation(m_page->createGroupController());
        QVERIFY(creation);
        m_page->startGroup({});
        QCOMPARE(m_page->createGroupController(), creation.data());

        QVERIFY(open(QStringLiteral("team")));
        QTRY_VERIFY(!m_page->createGroupController());
        Q_EMIT m_page->ui()->pageFeed->showChatInfo(&chat(QStringLiteral("team")));
        QPointer<ChatViewController> info(m_page->chatViewController());
        QVERIFY(info);
        Q_EMIT m_page->ui()->pageFeed->showChatInfo(&chat(QStringLiteral("bob")));
        QCOMPARE(m_page->chatViewController(), info.data());
        m_page->startGroup({});
        QVERIFY(m_page->createGroupController());

        AgentManager::instance()->setCurrentAgentPeer(bob->peer());
        QVERIFY(!m_page->chatViewController());
        QVERIFY(!m_page->createGroupController());
        QTRY_VERIFY(!info && !creation);
    }

    // A request for the chat already open is applied at once and nothing stays pending.
    void openingTheOpenChatAppliesTheRequestAtOnce()
    {
        QVERIFY(openAlicesPage());
        QVERIFY(open(QStringLiteral("bob")));
        QVERIFY(QMetaObject::invokeMethod(m_page.get(), "openChatAndSendText",
            Q_ARG(ChatV2::ChatName, user(QStringLiteral("bob"))), Q_ARG(QString, QStringLiteral("typed for bob"))));
        QCOMPARE(composer()->text(), QStringLiteral("typed for bob"));
    }

    // Typing anywhere on the page writes into the visible editor; Control, Return and Enter do not.
    void typeToCompose()
    {
        QVERIFY(openAlicesPage());
        m_page->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(m_page.get()));
        QVERIFY(open(QStringLiteral("bob")));
        // The conversation pane's editor (the conference window holds a composer of its own).
        ChatV2TextEdit* editor = m_page->ui()->pageFeed->findChild<ChatV2TextEdit*>();
        QVERIFY(editor);
        QTRY_VERIFY(editor->isVisible());
        editor->clear();
        QTest::keyClick(m_page.get(), Qt::Key_H, Qt::NoModifier);
        QTest::keyClicks(m_page.get(), QStringLiteral("i!"));
        QTest::keyClick(m_page.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_page.get(), Qt::Key_Return);
        QTest::keyClick(m_page.get(), Qt::Key_Enter);
        QCOMPARE(editor->toPlainText(), QStringLiteral("hi!"));
        m_page->hide();
    }

    // Pictures of the page (the list beside an open chat, and the invitation tab), light and
    // dark, when MAERLUNE_SCREENSHOT_DIR names a folder (scripts/screenshots-chat-page.sh).
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        if (folder.isEmpty()) {
            QSKIP("MAERLUNE_SCREENSHOT_DIR is not set");
        }
        XIMSSAgent* alice = addAgent(QStringLiteral("alice"));
        QVERIFY(alice);
        AgentManager::instance()->setCurrentAgentPeer(alice->peer());
        for (const QString& theme : { QStringLiteral("Light"), QStringLiteral("Space") }) {
            // The QML views take the theme's colours when they are made: the page comes after the theme.
            ThemeTest::apply(theme);
            m_page.reset();
            makePage();
            // The second page starts from the database the first one filled.
            QTRY_VERIFY_WITH_TIMEOUT(m_page->currentBridge()
                    && m_page->currentBridge()->chatModel()->hasChatItem(user(QStringLiteral("team"))),
                20000);
            m_page->resize(1200, 720);
            m_page->show();
            QVERIFY(MaerluneTest::waitForWindowExposed(m_page.get()));
            const QString prefix = QDir(folder).filePath(theme == QLatin1String("Light") ? "light-" : "dark-");
            list()->setTabActive(ChatListWidget::Tab::All);
            QVERIFY(open(QStringLiteral("bob")));
            QTest::qWait(500);
            QVERIFY(m_page->grab().save(prefix + QStringLiteral("page.png")));
            list()->setTabActive(ChatListWidget::Tab::Invitations);
            QVERIFY(selectRow(QStringLiteral("party")) || selectRow(QStringLiteral("review")));
            QTest::qWait(300);
            QVERIFY(m_page->grab().save(prefix + QStringLiteral("invitation.png")));
        }
    }

    void theCollapsedListIsRememberedAsTheCheckedCollapseButton()
    {
        QVERIFY(openAlicesPage());
        m_page->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(m_page.get()));
        QSplitter* splitter = m_page->ui()->splitter;
        Q_EMIT m_page->ui()->pageFeed->buttonCollapseToggled(true);
        QCOMPARE(splitter->sizes().first(), 0);
        Q_EMIT m_page->ui()->pageFeed->buttonCollapseToggled(false);
        QVERIFY(splitter->sizes().first() > 0);
        Q_EMIT m_page->ui()->pageFeed->buttonCollapseToggled(true);
        m_page.reset();
        // The next page starts collapsed, its collapse button checked.
        makePage();
        QCOMPARE(m_page->ui()->splitter->sizes().value(0, 0), 0);
    }

    void theSearchResultsNarrowTheListAndGiveItBack()
    {
        // Given a wide chat list beside a conversation at its least width
        QVERIFY(openAlicesPage());
        m_page->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(m_page.get()));
        QSplitter* splitter = m_page->ui()->splitter;
        const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
        splitter->setSizes({ total - 526, 526 });
        const QList<int> before = splitter->sizes();
        ChatFeedWidget* pane = m_page->ui()->pageFeed;
        auto* header = pane->findChild<ChatHeaderWidget*>();
        auto* results = pane->findChild<SearchResultsWidget*>(QStringLiteral("widgetSearchResults"));
        QVERIFY(header && results);

        // When the search results open
        Q_EMIT header->searchStart(QStringLiteral("message"));

        // Then the list narrows: the results stand whole inside the page, the feed keeps its width
        QTRY_VERIFY(results->isVisible());
        QTRY_VERIFY2(results->mapTo(m_page.get(), QPoint(results->width(), 0)).x() <= m_page->width(),
            qPrintable(QStringLiteral("%1 of %2")
                           .arg(results->mapTo(m_page.get(), QPoint(results->width(), 0)).x())
                           .arg(m_page->width())));
        QVERIFY(results->width() >= results->minimumWidth());
        QVERIFY(splitter->sizes().value(0) < before.value(0));
        QVERIFY(results->parentWidget()->width() - results->width() >= 320);

        // And when they close, the list gets its width back
        Q_EMIT header->searchClosed();
        QCOMPARE(splitter->sizes(), before);
    }

    // Leaving the open chat from its information panel asks first: No keeps it and sends
    // nothing, Yes deletes it from the list on the server. (Last: the chat is gone for the tests
    // after it.)
    void leavingTheChatAsksFirst()
    {
        QVERIFY(openAlicesPage());
        QVERIFY(open(QStringLiteral("archive")));
        Q_EMIT m_page->ui()->pageFeed->showChatInfo(&chat(QStringLiteral("archive")));
        QPointer<ChatViewController> info(m_page->chatViewController());
        QVERIFY(info);
        QString asked;
        answerNextBox(QMessageBox::No, &asked);
        Q_EMIT info->leave();
        QCOMPARE(asked, QStringLiteral("This chat will be deleted from your chat list. Proceed?"));
        QVERIFY(commands(QStringLiteral("deleteChat")).isEmpty());
        QVERIFY(m_page->currentBridge()->chatModel()->hasChatItem(user(QStringLiteral("archive"))));

        asked.clear();
        answerNextBox(QMessageBox::Yes, &asked);
        QVERIFY(info);
        Q_EMIT info->leave();
        QVERIFY(!asked.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(commands(QStringLiteral("deleteChat")).size(), 1, 10000);
        QCOMPARE(commands(QStringLiteral("deleteChat")).first().value(QStringLiteral("chatName")).toString(),
            user(QStringLiteral("archive")));
        QTRY_VERIFY_WITH_TIMEOUT(
            !m_page->currentBridge()->chatModel()->hasChatItem(user(QStringLiteral("archive"))), 10000);
    }

    // The cropped photo of a group is a private temporary file: when the server refuses the
    // group, the file goes all the same.
    void theGroupPhotoGoesWhenTheGroupIsRefused()
    {
        QVERIFY(openAlicesPage());
        m_page->startGroup({});
        QPointer<CreateGroupController> creation(m_page->createGroupController());
        QVERIFY(creation);
        const QString photo = m_dir.filePath(QStringLiteral("cropped-photo.png"));
        QImage picture(64, 64, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(photo));
        Q_EMIT creation->createGroup(
            QStringLiteral("Refused"), { user(QStringLiteral("nobody")) }, photo, std::optional<QString>());
        QTRY_COMPARE_WITH_TIMEOUT(commands(QStringLiteral("createGroup")).size(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(photo), 10000);
    }
};

QTEST_MAIN(ChatPageTest)
#include "tst_chatpage.moc"
